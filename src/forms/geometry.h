#pragma once
// Twip geometry. Dialogs are laid out in twips (1/1440 inch); at 96 dpi 15 twips make one pixel,
// and a renderer scales with the screen's resolution.

namespace forms {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

inline constexpr int TwipsPerInch = 1440;

// Pixels for a length in twips on a screen of the given logical dpi, rounded to the nearest pixel
// (halves away from zero), so that 1095 twips are 73 px at 96 dpi.
inline int twipsToPixels(int twips, double dpi)
{
    const double px = twips * dpi / TwipsPerInch;
    return static_cast<int>(px < 0 ? px - 0.5 : px + 0.5);
}

} // namespace forms
