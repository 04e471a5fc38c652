#pragma once
// Cell formats, interned per workbook. A cell, row or column holds a StyleId; equal formats share
// one id, so comparing two formats is comparing two integers, and changing one attribute of a range
// maps each old id to a new one (StyleTable::derive).
//
// Enumerations carry the object model's constant values, so that the automation layer passes them
// through unchanged.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace office::calc {

using StyleId = std::uint32_t;
inline constexpr StyleId kDefaultStyle = 0;

inline constexpr int kColorAutomatic = -4105; // xlColorIndexAutomatic
inline constexpr int kColorNone = -4142;      // xlColorIndexNone

// A colour as a file gave it (an RGB value, a theme colour with its tint, an index past the
// palette), which the palette entry beside it only approximates: a file saves it back as given
// while that entry is still the one it was brought to, so that a colour nobody changed is kept.
// The engine does not read `spec`; the file layer writes and reads it.
struct GivenColor
{
    std::string spec; // "" = none
    int shownAs = 0;  // the ColorIndex it was brought to
    bool holdsFor(int colorIndex) const { return !spec.empty() && shownAs == colorIndex; }
    friend bool operator==(const GivenColor&, const GivenColor&) = default;
};

enum class Underline : int {
    None = -4142,
    Single = 2,
    Double = -4119,
    SingleAccounting = 4,
    DoubleAccounting = 5
};

struct Font
{
    std::string name = "宋体";
    double size = 12;
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strikethrough = false;
    bool superscript = false;
    bool subscript = false;
    int colorIndex = kColorAutomatic;
    GivenColor given{};
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Pattern : int {
    None = -4142,
    Solid = 1,
    Gray50 = -4125,
    Gray75 = -4126,
    Gray25 = -4124,
    Gray16 = 17,
    Gray8 = 18,
    Horizontal = -4128,
    Vertical = -4166,
    Down = -4121,
    Up = -4162,
    Checker = 9,
    SemiGray75 = 10,
    LightHorizontal = 11,
    LightVertical = 12,
    LightDown = 13,
    LightUp = 14,
    Grid = 15,
    CrissCross = 16,
};
// Every pattern above, for those that take a number from outside.
inline constexpr Pattern kPatterns[] = {
    Pattern::None,
    Pattern::Solid,
    Pattern::Gray50,
    Pattern::Gray75,
    Pattern::Gray25,
    Pattern::Gray16,
    Pattern::Gray8,
    Pattern::Horizontal,
    Pattern::Vertical,
    Pattern::Down,
    Pattern::Up,
    Pattern::Checker,
    Pattern::SemiGray75,
    Pattern::LightHorizontal,
    Pattern::LightVertical,
    Pattern::LightDown,
    Pattern::LightUp,
    Pattern::Grid,
    Pattern::CrissCross,
};

struct Fill
{
    Pattern pattern = Pattern::None;
    int colorIndex = kColorNone;
    int patternColorIndex = kColorAutomatic;
    GivenColor given{}, givenPattern{};
    friend bool operator==(const Fill&, const Fill&) = default;
};

enum class LineStyle : int {
    None = -4142,
    Continuous = 1,
    Dash = -4115,
    DashDot = 4,
    DashDotDot = 5,
    Dot = -4118,
    Double = -4119,
    SlantDashDot = 13,
};
enum class BorderWeight : int { Hairline = 1, Thin = 2, Medium = -4138, Thick = 4 };

struct BorderLine
{
    LineStyle style = LineStyle::None;
    BorderWeight weight = BorderWeight::Thin;
    int colorIndex = kColorAutomatic;
    GivenColor given{};
    bool present() const { return style != LineStyle::None; }
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

// The object model's Borders(index): 5 diagonal down, 6 diagonal up, 7 left, 8 top, 9 bottom,
// 10 right; 11 and 12 (inside vertical and horizontal) exist only on a range.
enum class Edge : int { DiagonalDown = 5, DiagonalUp = 6, Left = 7, Top = 8, Bottom = 9, Right = 10 };

struct Borders
{
    BorderLine left, right, top, bottom, diagonalDown, diagonalUp;
    BorderLine& operator[](Edge e);
    const BorderLine& operator[](Edge e) const;
    friend bool operator==(const Borders&, const Borders&) = default;
};

enum class HAlign : int {
    General = 1,
    Left = -4131,
    Center = -4108,
    Right = -4152,
    Fill = 5,
    Justify = -4130,
    CenterAcrossSelection = 7,
    Distributed = -4117,
};
enum class VAlign : int { Top = -4160, Center = -4108, Bottom = -4107, Justify = -4130, Distributed = -4117 };

inline constexpr int kRotationVertical = 255; // stacked text (xlVertical as a rotation)

struct Alignment
{
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrapText = false;
    bool shrinkToFit = false;
    int indent = 0;
    int rotation = 0; // -90 … 90 degrees, or kRotationVertical
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

inline constexpr const char* kGeneralFormat = "General";
inline constexpr const char* kTextFormat = "@";

struct Style
{
    Font font;
    Fill fill;
    Borders borders;
    std::string numberFormat = kGeneralFormat;
    Alignment alignment;
    bool locked = true;
    bool formulaHidden = false;
    // The mark of a text entered behind an apostrophe in a cell that is not Text: the cell keeps
    // its text, and editing it shows the apostrophe again (Range.PrefixCharacter).
    bool quotePrefix = false;
    friend bool operator==(const Style&, const Style&) = default;
};

struct StyleHash
{
    std::size_t operator()(const Style& s) const noexcept;
};

// The workbook's formats. Id 0 is the default format and always exists. Ids stay valid for the
// life of the table (formats are never dropped while the workbook is open).
class StyleTable
{
  public:
    StyleTable();

    StyleId intern(const Style& s);
    // For a file loader, before any cell uses a format: the format of cells without one of their own
    // becomes the file's (its Normal font, …).
    void setDefault(const Style& s);
    const Style& get(StyleId id) const;
    std::size_t size() const { return styles_.size(); }

    // The id of `id`'s format with one change applied.
    StyleId derive(StyleId id, const std::function<void(Style&)>& change);

  private:
    std::vector<Style> styles_;
    std::unordered_map<Style, StyleId, StyleHash> index_;
};

// Applies one change to many cells: each distinct old id is derived once.
class StyleRewriter
{
  public:
    StyleRewriter(StyleTable& table, std::function<void(Style&)> change)
        : table_(table), change_(std::move(change))
    {
    }
    StyleId operator()(StyleId old);

  private:
    StyleTable& table_;
    std::function<void(Style&)> change_;
    std::unordered_map<StyleId, StyleId> done_;
};

// Whether a number format is the Text format ("@"), whose cells keep typed text as it is. (Date
// formats are told by numfmt::isDateFormat.)
bool isTextFormat(const std::string& code);

} // namespace office::calc
