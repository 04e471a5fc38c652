// Formats between the engine's palette and the file's colours, and header texts between the
// file's one string and the engine's three sections.
#include "office/files/header_footer.h"
#include "office/files/style_map.h"

#include <gtest/gtest.h>

namespace {

using namespace office;
using namespace office::calc;

TEST(StyleMap, ColoursOfOtherProgramsComeToTheNearestPaletteEntry)
{
    struct Case
    {
        ooxml::Color color;
        int colorIndex;
    };
    const Case cases[] = {
        {{ooxml::Color::Kind::Indexed, "", 10, 0}, 3}, // file index 10 is palette entry 3 (red)
        {{ooxml::Color::Kind::Indexed, "", 2, 0}, 3},  // the first eight repeat the basic colours
        {{ooxml::Color::Kind::Indexed, "", 64, 0}, kColorAutomatic},
        {{ooxml::Color::Kind::Rgb, "FFFF0000", 0, 0}, 3},
        {{ooxml::Color::Kind::Rgb, "FF0000FE", 0, 0}, 5}, // close to blue
        {{ooxml::Color::Kind::Rgb, "FFFFFF00", 0, 0}, 6}, // exact: the first entry of that colour
        {{ooxml::Color::Kind::Theme, "", 1, 0}, 1},       // dark 1: black
        {{ooxml::Color::Kind::Auto, "", 0, 0}, kColorAutomatic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color.rgb + "/" + std::to_string(c.color.index));
        ooxml::Styles file;
        file.fonts[0].color = c.color;
        StyleTable table;
        const auto ids = files::readStyles(file, table);
        EXPECT_EQ(table.get(ids[0]).font.colorIndex, c.colorIndex);
    }
}

// A colour the file gave shows as given while it holds: tints as the spreadsheet applies them
// (white darker 15% is the light grey of its palette, accent 1 darker 25% is 2F5597).
TEST(StyleMap, GivenColoursShowAsGivenWhileTheyHold)
{
    struct Case
    {
        ooxml::Color color;
        unsigned shown;
    };
    const Case cases[] = {
        {{ooxml::Color::Kind::Rgb, "FFD9D9D9", 0, 0}, 0xD9D9D9},
        {{ooxml::Color::Kind::Theme, "", 0, -0.1499984740745262}, 0xD9D9D9},
        {{ooxml::Color::Kind::Theme, "", 4, -0.249977111117893}, 0x2F5597},
        {{ooxml::Color::Kind::Indexed, "", 10, 0}, 0xFF0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color.rgb + "/" + std::to_string(c.color.index));
        ooxml::Styles file;
        file.fills.push_back({"solid", c.color, {}, {}});
        file.cellXfs[0].fillId = 2;
        StyleTable table;
        const Fill fill = table.get(files::readStyles(file, table)[0]).fill;
        EXPECT_EQ(files::shownRgb(fill.colorIndex, fill.given), c.shown);
        EXPECT_EQ(files::shownRgb(6, fill.given), 0xFFFF00u) << "another colour chosen";
    }
}

// A theme colour shows as the file's own theme makes it (accent 1 of an older theme, darker 25%),
// and is saved as the theme colour it is.
TEST(StyleMap, ThemeColoursShowAsTheFilesThemeMakesThem)
{
    const std::string themeXml =
        "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
        "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
        "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"
        "<a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
        "<a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3>"
        "<a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5>"
        "<a:accent6><a:srgbClr val=\"F79646\"/></a:accent6><a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink>"
        "<a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink></a:clrScheme></a:themeElements></a:theme>";
    const auto theme = files::themeColours(themeXml);
    ASSERT_EQ(theme.size(), 12u);
    EXPECT_EQ(theme[0], "FFFFFFFF");
    EXPECT_EQ(theme[3], "FF1F497D");
    EXPECT_TRUE(files::themeColours("<not a theme").empty());

    const ooxml::Color accent{ooxml::Color::Kind::Theme, "", 4, -0.249977111117893};
    ooxml::Styles file;
    file.fills.push_back({"solid", accent, {}, {}});
    file.cellXfs[0].fillId = 2;
    StyleTable table;
    const StyleId id = files::readStyles(file, table, false, theme)[0];
    const Fill fill = table.get(id).fill;
    EXPECT_EQ(files::shownRgb(fill.colorIndex, fill.given), 0x376092u); // 4F81BD, its lightness times 0.75
    ooxml::Styles saved;
    files::writeStyles(table, saved);
    EXPECT_EQ(saved.fills.at(static_cast<std::size_t>(saved.cellXfs.at(id).fillId)).fg, accent);
}

TEST(StyleMap, AFontWithoutFaceOrSizeHasTheNormalFonts)
{
    ooxml::Styles file;
    file.fonts[0].name = "Arial";
    file.fonts[0].size = 10;
    ooxml::Font bare;
    bare.name.clear();
    bare.size = 0;
    bare.bold = true;
    file.fonts.push_back(bare);
    file.cellXfs.push_back({});
    file.cellXfs.back().fontId = 1;
    StyleTable table;
    const Font font = table.get(files::readStyles(file, table)[1]).font;
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.size, 10);
    EXPECT_TRUE(font.bold);
}

// Every engine format survives the trip through the file's lists.
TEST(StyleMap, EngineFormatsComeBackEqual)
{
    StyleTable table;
    std::vector<Style> styles(1);
    auto add = [&](auto change) {
        Style s;
        change(s);
        styles.push_back(s);
        table.intern(s);
    };
    const LineStyle lines[] = {LineStyle::Continuous, LineStyle::Dash, LineStyle::DashDot,
                               LineStyle::DashDotDot};
    for (auto line : lines)
        for (auto weight : {BorderWeight::Thin, BorderWeight::Medium})
            add([&](Style& s) { s.borders.left = {line, weight, 10}; });
    add([](Style& s) { s.borders.top = {LineStyle::Continuous, BorderWeight::Hairline, kColorAutomatic}; });
    add([](Style& s) { s.borders.top = {LineStyle::Continuous, BorderWeight::Thick, 2}; });
    add([](Style& s) { s.borders.bottom = {LineStyle::Dot, BorderWeight::Thin, kColorAutomatic}; });
    add([](Style& s) {
        s.borders.bottom = {LineStyle::SlantDashDot, BorderWeight::Medium, kColorAutomatic};
    });
    add([](Style& s) { s.borders.diagonalUp = {LineStyle::Continuous, BorderWeight::Thin, 1}; });
    for (int r : {-90, -1, 1, 90, kRotationVertical})
        add([&](Style& s) { s.alignment.rotation = r; });
    for (auto h : {HAlign::Left, HAlign::Center, HAlign::Right, HAlign::Fill, HAlign::Justify,
                   HAlign::CenterAcrossSelection, HAlign::Distributed})
        add([&](Style& s) { s.alignment.horizontal = h; });
    for (auto v : {VAlign::Top, VAlign::Center, VAlign::Justify, VAlign::Distributed})
        add([&](Style& s) { s.alignment.vertical = v; });
    for (auto p : {Pattern::Solid, Pattern::Gray25, Pattern::Gray50, Pattern::Gray75})
        add([&](Style& s) {
            s.fill.pattern = p;
            s.fill.colorIndex = 36;
            if (p != Pattern::Solid) s.fill.patternColorIndex = 16;
        });
    for (auto u :
         {Underline::Single, Underline::Double, Underline::SingleAccounting, Underline::DoubleAccounting})
        add([&](Style& s) { s.font.underline = u; });
    for (const char* f : {"0.00", "@", "yyyy\"年\"m\"月\"d\"日\"", "#,##0", "0%"})
        add([&](Style& s) { s.numberFormat = f; });
    add([](Style& s) {
        s.font.subscript = true;
        s.locked = false;
        s.formulaHidden = true;
    });

    ooxml::Styles file;
    files::writeStyles(table, file);
    StyleTable back;
    const auto ids = files::readStyles(file, back);
    ASSERT_EQ(ids.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(back.get(ids[i]), table.get(static_cast<StyleId>(i))) << "format " << i;
}

// A built-in format id means the format the Chinese spreadsheet application shows for it; one that
// depends on the reader's language is saved with its code written out, so that every reader shows it.
TEST(StyleMap, BuiltInFormatIdsReadAsTheChineseApplicationShowsThem)
{
    struct Case
    {
        int id;
        const char* code;
        bool savedById;
    };
    const Case cases[] = {
        {14, "yyyy/m/d", true},
        {31, "yyyy\"年\"m\"月\"d\"日\"", false},
        {27, "yyyy\"年\"m\"月\"", false},
        {28, "m\"月\"d\"日\"", false},
        {32, "h\"时\"mm\"分\"", false},
        {33, "h\"时\"mm\"分\"ss\"秒\"", false},
        {55, "上午/下午h\"时\"mm\"分\"", false},
        {56, "上午/下午h\"时\"mm\"分\"ss\"秒\"", false},
        {57, "yyyy\"年\"m\"月\"", false},
        {58, "m\"月\"d\"日\"", false},
        {7, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00", false},
        {46, "[h]:mm:ss", true},
    };
    for (const auto& c : cases) {
        ooxml::Styles file;
        file.cellXfs.push_back({});
        file.cellXfs.back().numFmtId = c.id;
        StyleTable table;
        const auto ids = files::readStyles(file, table);
        EXPECT_EQ(table.get(ids[1]).numberFormat, c.code) << "id " << c.id;

        ooxml::Styles saved;
        files::writeStyles(table, saved);
        const int savedId = saved.cellXfs.at(ids[1]).numFmtId;
        if (c.savedById) {
            EXPECT_EQ(savedId, c.id) << "id " << c.id;
        } else {
            EXPECT_GE(savedId, 164) << "id " << c.id;
            EXPECT_EQ(saved.numFmts[savedId], c.code) << "id " << c.id;
        }
    }
}

TEST(HeaderFooter, SectionsSplitAtTheirCodesOnly)
{
    struct Case
    {
        const char* text;
        std::array<std::string, 3> sections;
    };
    const Case cases[] = {
        {"&L左&C中&R右", {"左", "中", "右"}},
        {"no code", {"", "no code", ""}},
        {"&C第&P页 共&N页", {"", "第&P页 共&N页", ""}},
        {"&L&\"宋体,加粗\"&12标题&&注", {"&\"宋体,加粗\"&12标题&&注", "", ""}},
        {"&R&D &T", {"", "", "&D &T"}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = files::splitSections(c.text);
        EXPECT_EQ(got, c.sections);
        EXPECT_EQ(files::splitSections(files::joinSections(got[0], got[1], got[2])), c.sections);
    }
}

} // namespace
