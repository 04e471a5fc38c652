/*
 * Converts cell styles between the engine's StyleTable and the file's style records, and works out
 * the colours shown on screen. writeStyles turns each engine style into one cell format, sharing
 * equal fonts, fills and borders and numbering new number formats from 164. readStyles goes the
 * other way: it first resolves theme colours when themeColours produced a list, then interns each
 * format, so position i of its result is the style for the file's format i. A colour travels as a
 * palette ColorIndex 1–56 plus a GivenColor text that keeps the file's own colour (rgb, theme,
 * system index, tint) for as long as that index still holds. shownRgb, systemColorOf and
 * paletteRgb read that pair back for display, and readPalette supplies a file's own palette.
 */
#include "office/files/style_map.h"

#include "office/automation/error.h"
#include "office/ooxml/xml.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace office::files {
namespace {

using namespace office::calc;

// The default palette, ColorIndex 1 … 56.
constexpr std::array<unsigned, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The file's indices of the system's foreground and background colours.
constexpr int kSystemForeground = 64;
constexpr int kSystemBackground = 65;

// The colours of the default office theme, by theme index (light 1, dark 1, light 2, dark 2,
// accents 1-6, hyperlinks).
constexpr std::array<unsigned, 12> kTheme = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                                             0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};

// Returns the 1-based ColorIndex of the palette entry closest to rgb by squared distance over the
// red, green and blue bytes. On a tie the lower index wins, because only a strictly smaller
// distance replaces the best. A bestDist of -1 marks that nothing has been measured yet.
int nearest(unsigned rgb)
{
    int best = 1;
    long bestDist = -1;
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        const unsigned p = kPalette[i];
        long d = 0;
        // The shifts 16, 8 and 0 pick out the red, green and blue bytes. For example, 0x102030
        // against 0x000000 gives 16²+32²+48² = 3584.
        for (int shift : {16, 8, 0}) {
            const long a = (rgb >> shift) & 0xFF, b = (p >> shift) & 0xFF;
            d += (a - b) * (a - b);
        }
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

// ColorIndex of a file colour; `automatic` when the file gives none.
int colorIndexOf(const ooxml::Color& c, int automatic)
{
    // Only Indexed, Rgb and Theme can yield a palette index. Every other kind, and any indexed or
    // theme value out of range, returns the caller's automatic value.
    switch (c.kind) {
    case ooxml::Color::Kind::Indexed:
        // File indices 0–7 land on ColorIndex 1–8 and indices 8–63 land on 1–56: index 3 gives 4,
        // and index 10 gives 3. Index 64, the system foreground, falls through to automatic.
        if (c.index >= 0 && c.index < 8) return c.index + 1;
        if (c.index >= 8 && c.index < 64) return c.index - 7;
        // the system's background shows as white; its foreground is what the colour falls back on
        if (c.index == kSystemBackground) return 2;
        return automatic;
    case ooxml::Color::Kind::Rgb:
        return nearestColorIndex(c.rgb);
    case ooxml::Color::Kind::Theme:
        if (!c.rgb.empty()) return nearestColorIndex(c.rgb); // the file's theme gave it
        // A theme colour without a resolved rgb is matched by its index against kTheme, the
        // default theme.
        if (c.index >= 0 && c.index < static_cast<int>(kTheme.size()))
            return nearest(kTheme[static_cast<std::size_t>(c.index)]);
        return automatic;
    default:
        return automatic;
    }
}

// A file colour other than a plain palette index, as a GivenColor's text: "rgb:FFD9D9D9",
// "theme:4", "indexed:10", with ":tint" after any of them.
GivenColor givenColor(const ooxml::Color& c, int shownAs)
{
    // The callers get an empty spec for a plain palette index with no tint and for any kind not
    // handled here. shownAs is filled only when spec is.
    GivenColor g;
    switch (c.kind) {
    case ooxml::Color::Kind::Rgb:
        g.spec = "rgb:" + c.rgb;
        break;
    case ooxml::Color::Kind::Theme:
        g.spec = "theme:" + std::to_string(c.index);
        break;
    case ooxml::Color::Kind::Indexed:
        // the palette entry says it all, but not for a system colour
        if (c.tint == 0 && c.index != kSystemForeground && c.index != kSystemBackground) return g;
        g.spec = "indexed:" + std::to_string(c.index);
        break;
    default:
        return g;
    }
    if (c.tint != 0) {
        char tint[32];
        // %.17g prints enough significant digits that strtod in colorOf reads back the same
        // double. A tint of -0.25, for example, appends ":-0.25".
        std::snprintf(tint, sizeof tint, ":%.17g", c.tint);
        g.spec += tint;
    }
    // what the file's own theme makes of a theme colour, for the screen
    if (c.kind == ooxml::Color::Kind::Theme && !c.rgb.empty()) g.spec += "@" + c.rgb;
    g.shownAs = shownAs;
    return g;
}

// The colour a GivenColor's text names; a theme colour's rgb, when the text has it, is what the
// file's theme made of it (not written to a file: the theme is).
ooxml::Color colorOf(const GivenColor& g, std::string* themeRgb = nullptr)
{
    ooxml::Color c;
    // The text has the shape "kind:value[:tint][@rgb]". For example, "theme:4:-0.25@FF112233"
    // gives themeRgb "FF112233", kind Theme, index 4 and tint -0.25. Only the text before '@' is
    // parsed, so the theme rgb never reaches c.
    const auto at = g.spec.find('@');
    if (themeRgb && at != std::string::npos) *themeRgb = g.spec.substr(at + 1);
    const std::string spec = g.spec.substr(0, at);
    const auto colon = spec.find(':');
    const auto second = spec.find(':', colon + 1);
    const std::string kind = spec.substr(0, colon);
    const std::string value = spec.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    if (kind == "rgb") {
        c.kind = ooxml::Color::Kind::Rgb;
        c.rgb = value;
    } else {
        // Any kind other than "rgb" or "theme" is read as Indexed. atoi gives 0 for a value that
        // is not a number.
        c.kind = kind == "theme" ? ooxml::Color::Kind::Theme : ooxml::Color::Kind::Indexed;
        c.index = std::atoi(value.c_str());
    }
    // The tint is everything after the second colon, so "rgb:FFD9D9D9:0.5" keeps the value
    // FFD9D9D9 and a tint of 0.5.
    if (second != std::string::npos) c.tint = std::strtod(spec.c_str() + second + 1, nullptr);
    return c;
}

// The file colour of a palette entry, or the colour the file gave when that is still the one shown.
ooxml::Color fileColor(int colorIndex, const GivenColor& given = {})
{
    // The colour the file gave wins only while given holds for this index; otherwise the palette
    // index is written.
    if (given.holdsFor(colorIndex)) return colorOf(given);
    ooxml::Color c;
    if (colorIndex >= 1 && colorIndex <= 56) {
        c.kind = ooxml::Color::Kind::Indexed;
        // ColorIndex n is written as file index n + 7, so ColorIndex 1 becomes 8, which reverses
        // colorIndexOf's second range. Indices outside 1–56 leave c as constructed.
        c.index = colorIndex + 7;
    }
    return c;
}

// Underline kinds without a name here, None among them, give an empty name. underlineOf maps any
// unknown name back to None.
std::string underlineName(Underline u)
{
    switch (u) {
    case Underline::Single:
        return "single";
    case Underline::Double:
        return "double";
    case Underline::SingleAccounting:
        return "singleAccounting";
    case Underline::DoubleAccounting:
        return "doubleAccounting";
    default:
        return "";
    }
}

Underline underlineOf(const std::string& s)
{
    if (s == "single") return Underline::Single;
    if (s == "double") return Underline::Double;
    if (s == "singleAccounting") return Underline::SingleAccounting;
    if (s == "doubleAccounting") return Underline::DoubleAccounting;
    return Underline::None;
}

ooxml::Font fileFont(const Font& f)
{
    ooxml::Font out;
    out.name = f.name;
    out.size = f.size;
    out.bold = f.bold;
    out.italic = f.italic;
    out.strike = f.strikethrough;
    out.underline = underlineName(f.underline);
    // When both flags are set, superscript wins and subscript is dropped.
    out.vertAlign = f.superscript ? "superscript" : f.subscript ? "subscript" : "";
    out.color = fileColor(f.colorIndex, f.given);
    // The scheme is always written empty, whatever the default file font carries.
    out.scheme.clear();
    return out;
}

// A font that leaves out its face or size (some writers do) has those of the file's Normal font, as
// spreadsheet applications show it.
Font engineFont(const ooxml::Font& f, const ooxml::Font& normal)
{
    Font out;
    const ooxml::Font fallback;
    // Face and size fall back independently. A font with a name but size 0 keeps its name and
    // takes the Normal font's size; if Normal lacks a size too, it takes the size of a
    // default-constructed file font.
    out.name = !f.name.empty() ? f.name : !normal.name.empty() ? normal.name : fallback.name;
    out.size = f.size > 0 ? f.size : normal.size > 0 ? normal.size : fallback.size;
    out.bold = f.bold;
    out.italic = f.italic;
    out.strikethrough = f.strike;
    out.underline = underlineOf(f.underline);
    out.superscript = f.vertAlign == "superscript";
    out.subscript = f.vertAlign == "subscript";
    // The given colour is built against the index just chosen, so the two start out paired.
    out.colorIndex = colorIndexOf(f.color, kColorAutomatic);
    out.given = givenColor(f.color, out.colorIndex);
    return out;
}

// Pairs an engine pattern with its file name. kPatternNames holds each name and each pattern once,
// so a lookup in either direction has one answer.
struct PatternName
{
    Pattern pattern;
    const char* name;
};
// The shaded patterns (all but none and solid) by their names in the file.
constexpr PatternName kPatternNames[] = {
    {Pattern::Gray50, "mediumGray"},
    {Pattern::Gray75, "darkGray"},
    {Pattern::Gray25, "lightGray"},
    {Pattern::Gray16, "gray125"},
    {Pattern::Gray8, "gray0625"},
    {Pattern::Horizontal, "darkHorizontal"},
    {Pattern::Vertical, "darkVertical"},
    {Pattern::Down, "darkDown"},
    {Pattern::Up, "darkUp"},
    {Pattern::Checker, "darkGrid"},
    {Pattern::SemiGray75, "darkTrellis"},
    {Pattern::LightHorizontal, "lightHorizontal"},
    {Pattern::LightVertical, "lightVertical"},
    {Pattern::LightDown, "lightDown"},
    {Pattern::LightUp, "lightUp"},
    {Pattern::Grid, "lightGrid"},
    {Pattern::CrissCross, "lightTrellis"},
};

// Solid fills carry the interior in the foreground colour; shaded patterns put the pattern colour
// in the foreground and the interior behind it.
ooxml::Fill fileFill(const Fill& f)
{
    ooxml::Fill out;
    // Pattern::None writes a default-constructed fill, with no pattern name and no colours.
    if (f.pattern == Pattern::None) return out;
    if (f.pattern == Pattern::Solid) {
        out.pattern = "solid";
        out.fg = fileColor(f.colorIndex, f.given);
        return out;
    }
    // A pattern missing from kPatternNames is written as lightGray, which engineFill reads back as
    // Gray25.
    out.pattern = "lightGray";
    for (const auto& p : kPatternNames)
        if (p.pattern == f.pattern) out.pattern = p.name;
    out.fg = fileColor(f.patternColorIndex, f.givenPattern);
    out.bg = fileColor(f.colorIndex, f.given);
    return out;
}

Fill engineFill(const ooxml::Fill& f)
{
    Fill out;
    if (!f.gradientXml.empty()) {
        // a gradient has no equal here: its first colour as a plain fill keeps the cell shaded
        out.pattern = Pattern::Solid;
        // An automatic or unreadable first colour falls back to ColorIndex 2.
        out.colorIndex = colorIndexOf(f.fg, 2);
        out.given = givenColor(f.fg, out.colorIndex);
        return out;
    }
    if (f.pattern == "none" || f.pattern.empty()) return out;
    if (f.pattern == "solid") {
        out.pattern = Pattern::Solid;
        // The colour kept as given is fg, unless fg is unset or automatic, in which case bg is
        // kept. The index tries fg, then bg, then 1. So an Auto fg takes both its index and its
        // given colour from bg.
        const ooxml::Color& shown = f.fg.isSet() && f.fg.kind != ooxml::Color::Kind::Auto ? f.fg : f.bg;
        out.colorIndex = colorIndexOf(f.fg, colorIndexOf(f.bg, 1));
        out.given = givenColor(shown, out.colorIndex);
        return out;
    }
    // Any pattern name not in kPatternNames is read as Gray25.
    out.pattern = Pattern::Gray25;
    for (const auto& p : kPatternNames)
        if (f.pattern == p.name) out.pattern = p.pattern;
    // When the file gives no usable colour, the pattern colour defaults to automatic and the
    // interior to none.
    out.patternColorIndex = colorIndexOf(f.fg, kColorAutomatic);
    out.colorIndex = colorIndexOf(f.bg, kColorNone);
    out.givenPattern = givenColor(f.fg, out.patternColorIndex);
    out.given = givenColor(f.bg, out.colorIndex);
    return out;
}

// Ties a line style and weight to the file's name for them. kLines holds each name once but may
// list a style under several weights.
struct LineName
{
    LineStyle style;
    BorderWeight weight;
    const char* name;
};
// The first entry of a name is what loading gives back.
constexpr LineName kLines[] = {
    {LineStyle::Continuous, BorderWeight::Thin, "thin"},
    {LineStyle::Continuous, BorderWeight::Hairline, "hair"},
    {LineStyle::Continuous, BorderWeight::Medium, "medium"},
    {LineStyle::Continuous, BorderWeight::Thick, "thick"},
    {LineStyle::Dash, BorderWeight::Thin, "dashed"},
    {LineStyle::Dash, BorderWeight::Medium, "mediumDashed"},
    {LineStyle::DashDot, BorderWeight::Thin, "dashDot"},
    {LineStyle::DashDot, BorderWeight::Medium, "mediumDashDot"},
    {LineStyle::DashDotDot, BorderWeight::Thin, "dashDotDot"},
    {LineStyle::DashDotDot, BorderWeight::Medium, "mediumDashDotDot"},
    {LineStyle::Dot, BorderWeight::Thin, "dotted"},
    {LineStyle::Double, BorderWeight::Thick, "double"},
    {LineStyle::SlantDashDot, BorderWeight::Medium, "slantDashDot"},
};

// An absent line writes a default-constructed line, with no style and no colour.
ooxml::BorderLine fileLine(const BorderLine& l)
{
    ooxml::BorderLine out;
    if (!l.present()) return out;
    // "thin" is both the default and the sign that no exact style-and-weight entry was found,
    // which the fallback below tests. A Continuous line with an unnamed weight therefore stays
    // thin, while Dot at Medium falls back to "dotted", Dot's first entry.
    out.style = "thin";
    for (const auto& n : kLines)
        if (n.style == l.style && n.weight == l.weight) {
            out.style = n.name;
            break;
        }
    if (out.style == "thin" && l.style != LineStyle::Continuous) // a weight the style has no name for
        for (const auto& n : kLines)
            if (n.style == l.style) {
                out.style = n.name;
                break;
            }
    out.color = fileColor(l.colorIndex, l.given);
    return out;
}

BorderLine engineLine(const ooxml::BorderLine& l)
{
    BorderLine out;
    // An empty style or "none" leaves the line absent.
    if (l.style.empty() || l.style == "none") return out;
    out.style = LineStyle::Continuous;
    // A name not in kLines reads as a Continuous line with the weight a default BorderLine has.
    for (const auto& n : kLines)
        if (l.style == n.name) {
            out.style = n.style;
            out.weight = n.weight;
            break;
        }
    out.colorIndex = colorIndexOf(l.color, kColorAutomatic);
    out.given = givenColor(l.color, out.colorIndex);
    return out;
}

ooxml::Border fileBorder(const Borders& b)
{
    ooxml::Border out;
    out.left = fileLine(b.left);
    out.right = fileLine(b.right);
    out.top = fileLine(b.top);
    out.bottom = fileLine(b.bottom);
    // one diagonal line in the file: both diagonals share it
    out.diagonalDown = b.diagonalDown.present();
    out.diagonalUp = b.diagonalUp.present();
    // When both diagonals are present, the down line supplies the style and colour written for
    // both.
    out.diagonal = fileLine(b.diagonalDown.present() ? b.diagonalDown : b.diagonalUp);
    return out;
}

Borders engineBorder(const ooxml::Border& b)
{
    Borders out;
    out.left = engineLine(b.left);
    out.right = engineLine(b.right);
    out.top = engineLine(b.top);
    out.bottom = engineLine(b.bottom);
    // Each flagged diagonal gets a copy of the one file line, so after loading both diagonals look
    // the same.
    if (b.diagonalDown) out.diagonalDown = engineLine(b.diagonal);
    if (b.diagonalUp) out.diagonalUp = engineLine(b.diagonal);
    return out;
}

struct AlignName
{
    int value;
    const char* name;
};
// These tables pair the engine's alignment values with the file's names and are searched in order.
// HAlign::General and VAlign::Bottom have no entry, so saving them writes an empty name, and
// loading an empty or unknown name gives them back through the fallbacks in engineAlignment.
constexpr AlignName kHAlign[] = {{static_cast<int>(HAlign::Left), "left"},
                                 {static_cast<int>(HAlign::Center), "center"},
                                 {static_cast<int>(HAlign::Right), "right"},
                                 {static_cast<int>(HAlign::Fill), "fill"},
                                 {static_cast<int>(HAlign::Justify), "justify"},
                                 {static_cast<int>(HAlign::CenterAcrossSelection), "centerContinuous"},
                                 {static_cast<int>(HAlign::Distributed), "distributed"}};
constexpr AlignName kVAlign[] = {{static_cast<int>(VAlign::Top), "top"},
                                 {static_cast<int>(VAlign::Center), "center"},
                                 {static_cast<int>(VAlign::Justify), "justify"},
                                 {static_cast<int>(VAlign::Distributed), "distributed"}};

// Returns the first name whose value matches, or an empty name.
template <std::size_t N> std::string nameOf(const AlignName (&table)[N], int v)
{
    for (const auto& a : table)
        if (a.value == v) return a.name;
    return "";
}
// Returns the value of the first entry whose name equals s, or fallback.
template <std::size_t N> int valueOf(const AlignName (&table)[N], const std::string& s, int fallback)
{
    for (const auto& a : table)
        if (s == a.name) return a.value;
    return fallback;
}

ooxml::Alignment fileAlignment(const Alignment& a)
{
    ooxml::Alignment out;
    out.horizontal = nameOf(kHAlign, static_cast<int>(a.horizontal));
    out.vertical = nameOf(kVAlign, static_cast<int>(a.vertical));
    out.wrapText = a.wrapText;
    out.shrinkToFit = a.shrinkToFit;
    out.indent = a.indent;
    // the file counts downward angles from 91 to 180
    out.textRotation = a.rotation < 0 ? 90 - a.rotation : a.rotation;
    return out;
}

Alignment engineAlignment(const ooxml::Alignment& a)
{
    Alignment out;
    out.horizontal = static_cast<HAlign>(valueOf(kHAlign, a.horizontal, static_cast<int>(HAlign::General)));
    out.vertical = static_cast<VAlign>(valueOf(kVAlign, a.vertical, static_cast<int>(VAlign::Bottom)));
    out.wrapText = a.wrapText;
    out.shrinkToFit = a.shrinkToFit;
    out.indent = a.indent;
    // Only 91–180 are read as downward: 135 becomes 90 - 135 = -45. Any other value, including
    // those above 180, is kept as it stands.
    out.rotation = a.textRotation > 90 && a.textRotation <= 180 ? 90 - a.textRotation : a.textRotation;
    return out;
}

// The number formats every reader knows by id: saved by their id.
const std::map<int, std::string>& builtinFormats()
{
    static const std::map<int, std::string> formats = {{0, "General"},
                                                       {1, "0"},
                                                       {2, "0.00"},
                                                       {3, "#,##0"},
                                                       {4, "#,##0.00"},
                                                       {9, "0%"},
                                                       {10, "0.00%"},
                                                       {11, "0.00E+00"},
                                                       {12, "# ?/?"},
                                                       {13, "# ??"
                                                            "/??"},
                                                       {14, "yyyy/m/d"},
                                                       {15, "d-mmm-yy"},
                                                       {16, "d-mmm"},
                                                       {17, "mmm-yy"},
                                                       {18, "h:mm AM/PM"},
                                                       {19, "h:mm:ss AM/PM"},
                                                       {20, "h:mm"},
                                                       {21, "h:mm:ss"},
                                                       {22, "yyyy/m/d h:mm"},
                                                       {37, "#,##0 ;(#,##0)"},
                                                       {38, "#,##0 ;[Red](#,##0)"},
                                                       {39, "#,##0.00;(#,##0.00)"},
                                                       {40, "#,##0.00;[Red](#,##0.00)"},
                                                       {45, "mm:ss"},
                                                       {46, "[h]:mm:ss"},
                                                       {47, "mmss.0"},
                                                       {48, "##0.0E+0"},
                                                       {49, "@"}};
    return formats;
}

// The ids whose format depends on the reader's language, as the Chinese spreadsheet application
// shows them (currency, accounting, and the 年/月/日 dates and 时/分/秒 times). Read by id, saved
// with their code written out: a reader in another language would show something else.
const std::map<int, std::string>& chineseFormats()
{
    // None of these codes is entered into writeStyles' formatIds. A style that uses one is
    // therefore saved as a custom format numbered from 164.
    static const std::map<int, std::string> formats = {
        {5, "\"¥\"#,##0;\"¥\"\\-#,##0"},
        {6, "\"¥\"#,##0;[Red]\"¥\"\\-#,##0"},
        {7, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00"},
        {8, "\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"},
        {27, "yyyy\"年\"m\"月\""},
        {28, "m\"月\"d\"日\""},
        {29, "m\"月\"d\"日\""},
        {30, "m-d-yy"},
        {31, "yyyy\"年\"m\"月\"d\"日\""},
        {32, "h\"时\"mm\"分\""},
        {33, "h\"时\"mm\"分\"ss\"秒\""},
        {34, "上午/下午h\"时\"mm\"分\""},
        {35, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
        {36, "yyyy\"年\"m\"月\""},
        {41, "_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ "},
        {42, "_ \"¥\"* #,##0_ ;_ \"¥\"* \\-#,##0_ ;_ \"¥\"* \"-\"_ ;_ @_ "},
        {43, "_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
        {44, "_ \"¥\"* #,##0.00_ ;_ \"¥\"* \\-#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ "},
        {50, "yyyy\"年\"m\"月\""},
        {51, "m\"月\"d\"日\""},
        {52, "yyyy\"年\"m\"月\""},
        {53, "m\"月\"d\"日\""},
        {54, "m\"月\"d\"日\""},
        {55, "上午/下午h\"时\"mm\"分\""},
        {56, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
        {57, "yyyy\"年\"m\"月\""},
        {58, "m\"月\"d\"日\""}};
    return formats;
}

// Returns item's position in list by equality, appending item first if it is absent, so equal
// fonts, fills or borders share one entry. The search is linear in the list's length.
template <class T> int indexIn(std::vector<T>& list, const T& item)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    list.push_back(item);
    return static_cast<int>(list.size()) - 1;
}

} // namespace

int nearestColorIndex(const std::string& rgb)
{
    // An eight-character value drops its first two (alpha) characters, so "FF00FF00" parses as
    // 0x00FF00.
    const std::string hex = rgb.size() == 8 ? rgb.substr(2) : rgb;
    char* end = nullptr;
    const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    // The empty check is needed because strtoul stops at once on empty text, leaving end at the
    // terminator. Empty or non-hex text gives 1.
    if (hex.empty() || *end != '\0') return 1;
    for (std::size_t i = 0; i < kPalette.size(); ++i) // exact entries keep their first index
        if (kPalette[i] == v) return static_cast<int>(i) + 1;
    return nearest(static_cast<unsigned>(v));
}

void writeStyles(const calc::StyleTable& table, ooxml::Styles& out)
{
    out.fonts.clear();
    out.borders.clear();
    out.cellXfs.clear();
    out.numFmts.clear();
    out.fills = ooxml::Styles{}.fills; // the two fills every file starts with
    // Font 0 and border 0 are the default style's font and an empty border, in place before any
    // cell format is added. indexIn reuses them for every style equal to them.
    out.fonts.push_back(fileFont(table.get(kDefaultStyle).font));
    out.borders.push_back(ooxml::Border{});
    std::map<std::string, int> formatIds;
    // Each builtin code maps to its id, so a style whose code is "0.00" is saved as id 2 with no
    // numFmt entry.
    for (const auto& [id, code] : builtinFormats())
        formatIds.emplace(code, id);
    // There is one cell format per StyleId, in order, so format i in the file is style i.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Style& s = table.get(static_cast<StyleId>(i));
        ooxml::CellFormat xf;
        xf.fontId = indexIn(out.fonts, fileFont(s.font));
        xf.fillId = indexIn(out.fills, fileFill(s.fill));
        xf.borderId = indexIn(out.borders, fileBorder(s.borders));
        // A code not seen before takes the next id from 164: the first two new codes become 164
        // and 165. For a repeated code, emplace returns the id it already has, and the code is not
        // written again.
        auto [it, added] = formatIds.emplace(s.numberFormat, 164 + static_cast<int>(out.numFmts.size()));
        if (added) out.numFmts[it->second] = s.numberFormat;
        xf.numFmtId = it->second;
        xf.alignment = fileAlignment(s.alignment);
        xf.locked = s.locked;
        xf.hidden = s.formulaHidden;
        xf.quotePrefix = s.quotePrefix;
        out.cellXfs.push_back(xf);
    }
}

namespace {

// The styles with each theme colour's rgb set to what the theme makes of it.
ooxml::Styles withThemeColours(ooxml::Styles in, const std::vector<std::string>& theme)
{
    // Only theme colours whose index falls inside the list get an rgb. The rest keep whatever rgb
    // they had, so colorIndexOf still falls back to kTheme for them.
    const auto resolve = [&](ooxml::Color& c) {
        if (c.kind == ooxml::Color::Kind::Theme && c.index >= 0 && c.index < static_cast<int>(theme.size()))
            c.rgb = theme[static_cast<std::size_t>(c.index)];
    };
    for (auto& f : in.fonts)
        resolve(f.color);
    for (auto& f : in.fills) {
        resolve(f.fg);
        resolve(f.bg);
    }
    for (auto& b : in.borders)
        for (auto* line : {&b.left, &b.right, &b.top, &b.bottom, &b.diagonal})
            resolve(line->color);
    return in;
}

} // namespace

std::vector<std::string> themeColours(std::string_view themeXml)
{
    // The list is filled in the cells' order, with light 1 first, so a theme colour's index picks
    // its entry directly.
    std::vector<std::string> byName(12);
    // the scheme lists dark 1, light 1, dark 2, light 2, …; cells count light 1, dark 1, light 2, dark 2, …
    constexpr std::array<std::string_view, 12> kOrder = {"lt1",     "dk1",     "lt2",     "dk2",
                                                         "accent1", "accent2", "accent3", "accent4",
                                                         "accent5", "accent6", "hlink",   "folHlink"};
    try {
        const auto doc = ooxml::parseXml(themeXml, "theme");
        const auto scheme =
            ooxml::child(ooxml::child(doc.document_element(), "themeElements"), "clrScheme");
        for (std::size_t i = 0; i < kOrder.size(); ++i) {
            const auto entry = ooxml::child(scheme, kOrder[i]);
            // An entry gives its colour as srgbClr's val or, failing that, sysClr's lastClr. Any
            // value not six characters long makes the whole list empty, and readStyles then leaves
            // theme colours unresolved.
            std::string rgb = ooxml::textAttr(ooxml::child(entry, "srgbClr"), "val");
            if (rgb.empty()) rgb = ooxml::textAttr(ooxml::child(entry, "sysClr"), "lastClr");
            if (rgb.size() != 6) return {};
            // The "FF" alpha prefix makes each entry eight characters long, like the file's rgb
            // colours; nearestColorIndex and shownRgb strip it again.
            byName[i] = "FF" + rgb;
        }
    } catch (const office::Error&) {
        return {}; // a theme that cannot be read: the default one stands
    }
    return byName;
}

std::vector<calc::StyleId> readStyles(const ooxml::Styles& file, calc::StyleTable& table, bool fileDefault,
                                      const std::vector<std::string>& theme)
{
    // An empty theme skips resolving and reads the file's styles as they are.
    const ooxml::Styles in = theme.empty() ? file : withThemeColours(file, theme);
    std::vector<StyleId> ids;
    ids.reserve(in.cellXfs.size());
    const auto& builtin = builtinFormats();
    for (const auto& xf : in.cellXfs) {
        Style s;
        // An id out of range leaves that part as a default Style has it. Font 0 serves as the
        // Normal font for faces and sizes the chosen font leaves out.
        if (xf.fontId >= 0 && xf.fontId < static_cast<int>(in.fonts.size()))
            s.font = engineFont(in.fonts[static_cast<std::size_t>(xf.fontId)], in.fonts.front());
        if (xf.fillId >= 0 && xf.fillId < static_cast<int>(in.fills.size()))
            s.fill = engineFill(in.fills[static_cast<std::size_t>(xf.fillId)]);
        if (xf.borderId >= 0 && xf.borderId < static_cast<int>(in.borders.size()))
            s.borders = engineBorder(in.borders[static_cast<std::size_t>(xf.borderId)]);
        // A number format is looked up first in the file's own formats, then among the builtin
        // ids, then among the language-dependent ones. An id found nowhere keeps the Style's
        // default format.
        if (auto it = in.numFmts.find(xf.numFmtId); it != in.numFmts.end())
            s.numberFormat = it->second;
        else if (auto b = builtin.find(xf.numFmtId); b != builtin.end())
            s.numberFormat = b->second;
        else if (auto c = chineseFormats().find(xf.numFmtId); c != chineseFormats().end())
            s.numberFormat = c->second;
        s.alignment = engineAlignment(xf.alignment);
        s.locked = xf.locked;
        s.formulaHidden = xf.hidden;
        s.quotePrefix = xf.quotePrefix;
        // With fileDefault set, the first format becomes the table's default before it is
        // interned.
        if (fileDefault && ids.empty()) table.setDefault(s);
        ids.push_back(table.intern(s));
    }
    // A file without cell formats still maps format index 0 to the default style.
    if (ids.empty()) ids.push_back(kDefaultStyle);
    return ids;
}

namespace {

// A tint as the spreadsheet applies it: the colour's lightness moved toward black (below 0) or
// white (above 0) by that fraction.
unsigned tinted(unsigned rgb, double tint)
{
    // Converts the colour to hue, saturation and lightness, moves only the lightness, and converts
    // back. A zero tint returns the colour untouched.
    if (tint == 0) return rgb;
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    double l = (hi + lo) / 2, sat = 0, hue = 0;
    // For a grey, where hi equals lo, saturation and hue stay 0, so the result is still grey.
    if (hi != lo) {
        const double d = hi - lo;
        sat = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        // The hue is found in sixths of the circle and then divided by 6, which brings it into
        // 0–1.
        hue = hi == r ? (g - b) / d + (g < b ? 6 : 0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
        hue /= 6;
    }
    // For example, a tint of 0.4 moves lightness 0.5 to 0.5·0.6+0.4 = 0.7, and a tint of -0.25
    // moves it to 0.5·0.75 = 0.375.
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    // This is the usual HSL-to-RGB step. The offsets +1/3, 0 and -1/3 around the hue give red,
    // green and blue, and t is wrapped back into 0–1.
    const auto channel = [&](double t) {
        const double q = l < 0.5 ? l * (1 + sat) : l + sat - l * sat, p = 2 * l - q;
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // Each channel is clamped to 0–1 before rounding, so the result always fits in a byte.
    const auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(channel(hue + 1.0 / 3)) << 16) | (byte(channel(hue)) << 8) | byte(channel(hue - 1.0 / 3));
}

} // namespace

unsigned shownRgb(int colorIndex, const calc::GivenColor& given, const Palette* palette)
{
    // When given no longer holds for colorIndex, the palette entry is what is shown.
    if (!given.holdsFor(colorIndex)) return paletteRgb(colorIndex, palette);
    std::string themeRgb;
    const ooxml::Color c = colorOf(given, &themeRgb);
    const auto hex = [](const std::string& argb) {
        // Reads six or eight hex characters and keeps the low 24 bits, which drops any alpha.
        return static_cast<unsigned>(std::strtoul(argb.substr(argb.size() == 8 ? 2 : 0).c_str(), nullptr, 16)) & 0xFFFFFF;
    };
    // The checks run in order: a plain rgb colour, the theme rgb the file resolved, the default
    // theme, then the system foreground and background as black and white. If none applies, the
    // palette entry stays. The tint is applied to whichever wins.
    unsigned rgb = paletteRgb(colorIndex, palette);
    if (c.kind == ooxml::Color::Kind::Rgb)
        rgb = hex(c.rgb);
    else if (c.kind == ooxml::Color::Kind::Theme && !themeRgb.empty())
        rgb = hex(themeRgb);
    else if (c.kind == ooxml::Color::Kind::Theme && c.index >= 0 && c.index < static_cast<int>(kTheme.size()))
        rgb = kTheme[static_cast<std::size_t>(c.index)]; // a file without a theme: the default one
    else if (c.kind == ooxml::Color::Kind::Indexed && c.index == kSystemForeground)
        rgb = 0x000000;
    else if (c.kind == ooxml::Color::Kind::Indexed && c.index == kSystemBackground)
        rgb = 0xFFFFFF;
    return tinted(rgb, c.tint);
}

SystemColor systemColorOf(int colorIndex, const calc::GivenColor& given)
{
    // A system colour is reported only while given holds for colorIndex and names file index 64 or
    // 65.
    if (!given.holdsFor(colorIndex)) return SystemColor::None;
    const ooxml::Color c = colorOf(given);
    if (c.kind != ooxml::Color::Kind::Indexed) return SystemColor::None;
    return c.index == kSystemForeground   ? SystemColor::Foreground
           : c.index == kSystemBackground ? SystemColor::Background
                                          : SystemColor::None;
}

unsigned paletteRgb(int colorIndex, const Palette* palette)
{
    // Indices outside 1–56, such as automatic or none, give 0. A non-null palette replaces the
    // default.
    if (colorIndex < 1 || colorIndex > 56) return 0;
    return (palette ? *palette : kPalette)[static_cast<std::size_t>(colorIndex - 1)];
}

std::optional<Palette> readPalette(std::string_view colorsXml)
{
    // An empty text, or one without indexedColors, gives nullopt, and the default palette stands.
    if (colorsXml.empty()) return std::nullopt;
    try {
        const auto doc = ooxml::parseXml(colorsXml, "styles");
        const auto indexed = ooxml::child(doc.document_element(), "indexedColors");
        if (!indexed) return std::nullopt;
        Palette out = kPalette;
        int index = 0; // the file's index; ColorIndex 1 is its 8
        for (pugi::xml_node n = indexed.first_child(); n; n = n.next_sibling()) {
            // Only rgbColor elements count toward the index, so other children neither take a slot
            // nor shift later ones.
            if (n.type() != pugi::node_element || ooxml::localName(n.name()) != "rgbColor") continue;
            // The first eight entries (indices 0–7) and any past index 63 are skipped, so the
            // ninth rgbColor sets ColorIndex 1.
            const int colorIndex = index++ - 7;
            if (colorIndex < 1 || colorIndex > 56) continue;
            const std::string rgb = ooxml::textAttr(n, "rgb");
            char* end = nullptr;
            const unsigned long v = std::strtoul(rgb.c_str(), &end, 16);
            // Text that isn't all hex leaves the default entry in place, and the mask drops any
            // alpha from an eight-character value.
            if (!rgb.empty() && *end == '\0') out[static_cast<std::size_t>(colorIndex - 1)] = v & 0xFFFFFF;
        }
        return out;
    } catch (const office::Error&) {
        return std::nullopt; // a palette that cannot be read: the default one stands
    }
}

} // namespace office::files
