#pragma once
// The engine's interned formats and the file's style lists, both ways. The engine names colours by
// the 56-entry palette (ColorIndex); the file by index, RGB or theme, which are brought to the
// nearest palette entry on loading and kept beside it as the file gave them (calc::GivenColor), so
// that a colour nobody changed is saved as it came.

#include "office/calc/style.h"
#include "office/ooxml/xlsx_model.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office::files {

// Fills `out` with every format of the table; format id N becomes cell format N of the file.
void writeStyles(const calc::StyleTable& table, ooxml::Styles& out);

// Interns each cell format of the file; the result maps the file's index to the engine's id. With
// `fileDefault`, the file's first format (its Normal font, what cells without a format show) becomes
// the table's default first.
// `theme`: the colours of the file's theme (themeColours), which its theme colours show as.
std::vector<calc::StyleId> readStyles(const ooxml::Styles& in, calc::StyleTable& table, bool fileDefault = false,
                                      const std::vector<std::string>& theme = {});

// The colours of a theme part as "FFRRGGBB", by the index cells give them (light 1, dark 1, light
// 2, dark 2, accents 1-6, hyperlinks); none when the part cannot be read.
std::vector<std::string> themeColours(std::string_view themeXml);

// A workbook's own colours of ColorIndex 1 … 56 (0xRRGGBB), when its file gave a palette.
using Palette = std::array<unsigned, 56>;

// The palette of a styles part's <colors> element (its indexed colours; those it leaves out keep
// the default); none when it has no indexed colours.
std::optional<Palette> readPalette(std::string_view colorsXml);

// The colour of a palette entry (ColorIndex 1 … 56) as 0xRRGGBB, of the workbook's own palette
// when it has one; black outside the palette.
unsigned paletteRgb(int colorIndex, const Palette* palette = nullptr);

// The colour shown as 0xRRGGBB: the one the file gave while it still holds (an RGB value, a theme
// colour of the default theme, with its tint; a system colour as white or black), else the palette
// entry's.
unsigned shownRgb(int colorIndex, const calc::GivenColor& given, const Palette* palette = nullptr);

// The desktop's colours a file can name: its text (foreground) and window (background) colours.
enum class SystemColor { None, Foreground, Background };
// The system colour a given colour names while it still holds.
SystemColor systemColorOf(int colorIndex, const calc::GivenColor& given);

// Exposed for tests: the palette entry nearest to an "RRGGBB" or "AARRGGBB" colour.
int nearestColorIndex(const std::string& rgb);

} // namespace office::files
