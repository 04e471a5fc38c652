/*
 * Tests paginate, which splits a sheet into printed pages from row heights, column widths,
 * margins, zoom, breaks, print area and title rows. Also tests the expansion of header and footer
 * codes. Pages are checked as their number and A1 area, with +T where title rows repeat.
 */
#include "office/calc/pagination.h"
#include "office/formula/formula.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace office::calc;

namespace {

// A sheet with a value in every row of `rows` rows and `cols` columns, each row `height` points.
Sheet filled(int rows, int cols, double height)
{
    Sheet s(1, "机器设备");
    s.setDefaultRowHeight(height);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            s.cells().put({r, c}, Cell{office::Variant(1.0), nullptr, kDefaultStyle});
    return s;
}

std::vector<std::string> areas(const PageLayout& layout)
{
    std::vector<std::string> out;
    for (const auto& p : layout.pages)
        out.push_back(std::to_string(p.number) + ":" + formatA1(p.area) + (p.titleRows ? "+T" : ""));
    return out;
}

} // namespace

TEST(Pagination, PagesFollowBreaksRoomTitlesAndScale)
{
    struct Case
    {
        const char* name;
        std::function<void(Sheet&, PageSetup&)> setup;
        std::vector<std::string> pages;
    };
    // 100 rows of 20 points: A4 portrait with 1-inch top and bottom margins holds 34 of them.
    const std::vector<Case> cases = {
        {"automatic breaks from row heights",
         [](Sheet&, PageSetup&) {},
         {"1:A1:D34", "2:A35:D68", "3:A69:D100"}},
        {"hidden rows take no room",
         [](Sheet& s, PageSetup&) {
             // Rows 10 to 29 are hidden, so the first page spans 34 visible rows plus the 20
             // hidden ones, ending at 54.
             for (int r = 10; r <= 29; ++r)
                 s.setRowProps(r, {std::nullopt, true, std::nullopt});
         },
         {"1:A1:D54", "2:A55:D88", "3:A89:D100"}},
        {"manual breaks and the print area with titles repeated below them",
         [](Sheet& s, PageSetup& ps) {
             // Range{4, 1, 90, 4} is rows 4 to 90 of columns A to D. Breaks at 30 and 60 start
             // pages at those rows, each with rows 1 to 3 printed above.
             ps.printArea = {Range{4, 1, 90, 4}};
             ps.titleRows = {{1, 3}};
             s.addRowBreak(30);
             s.addRowBreak(60);
         },
         {"1:A4:D29+T", "2:A30:D59+T", "3:A60:D90+T"}},
        {"titles at the top of the area are not repeated on its first page",
         [](Sheet& s, PageSetup& ps) {
             ps.printArea = {Range{1, 1, 50, 4}};
             ps.titleRows = {{1, 3}};
             s.addRowBreak(30);
         },
         {"1:A1:D29", "2:A30:D50+T"}},
        {"first page number",
         [](Sheet&, PageSetup& ps) { ps.firstPageNumber = 7; },
         {"7:A1:D34", "8:A35:D68", "9:A69:D100"}},
        {"landscape holds fewer rows",
         [](Sheet&, PageSetup& ps) { ps.orientation = Orientation::Landscape; },
         {"1:A1:D22", "2:A23:D44", "3:A45:D66", "4:A67:D88", "5:A89:D100"}},
        {"zoom 50 holds twice as many",
         [](Sheet&, PageSetup& ps) { ps.zoom = 50; },
         {"1:A1:D69", "2:A70:D100"}},
        {"fit to one page shrinks and ignores manual breaks",
         [](Sheet& s, PageSetup& ps) {
             // With zoom cleared the sheet is fitted to a page instead, and the break at row 50
             // then has no effect.
             ps.zoom.reset();
             s.addRowBreak(50);
         },
         {"1:A1:D100"}},
    };
    for (const auto& k : cases) {
        Sheet s = filled(100, 4, 20);
        PageSetup ps;
        k.setup(s, ps);
        EXPECT_EQ(areas(paginate(s, ps)), k.pages) << k.name;
    }
}

TEST(Pagination, WideAreasGoDownThenOverAndEmptySheetsHaveNoPages)
{
    // Four strips of nine, nine, nine and three columns, each two pages down, give eight pages,
    // numbered down a strip before the next.
    Sheet s = filled(40, 30, 20); // 30 columns of 72 pixels (54 points): 9 fit the 487-point width
    PageSetup ps;
    const PageLayout layout = paginate(s, ps);
    ASSERT_EQ(layout.pageCount(), 8);
    EXPECT_EQ(formatA1(layout.pages[0].area), "A1:I34");
    EXPECT_EQ(formatA1(layout.pages[1].area), "A35:I40");
    EXPECT_EQ(formatA1(layout.pages[2].area), "J1:R34");
    EXPECT_NEAR(layout.paperWidth, 595.3, 0.1);

    ps.zoom.reset();
    ps.fitToPagesWide = 1;
    ps.fitToPagesTall = 0; // as many pages down as needed
    const PageLayout fitted = paginate(s, ps);
    // 30 columns of 54 points are 1620 points, so one page wide needs about 487/1620, yet the test
    // expects exactly 0.30.
    EXPECT_NEAR(fitted.scale, 0.30, 1e-9);
    EXPECT_EQ(fitted.pageCount(), 1);

    EXPECT_EQ(paginate(Sheet(2, "空"), PageSetup{}).pageCount(), 0);
}

// A page on which no cell holds anything is not printed, however far the used range reaches; the
// pages left keep their cells and are numbered in turn.
TEST(Pagination, PagesThatShowNothingAreLeftOut)
{
    struct Case
    {
        const char* name;
        std::function<void(Sheet&, PageSetup&)> setup;
        std::vector<std::string> pages;
    };
    auto put = [](Sheet& s, const char* a1, office::Variant v, StyleId style = kDefaultStyle) {
        s.cells().put(parseA1(a1)->topLeft(), Cell{std::move(v), nullptr, style});
    };
    // A table in A1:H40 of 20-point rows: two pages of nine columns, 34 rows on the first.
    const std::vector<Case> cases = {
        {"the table alone", [](Sheet&, PageSetup&) {}, {"1:A1:H34", "2:A35:H40"}},
        {"a mark in the hidden column IV",
         [&](Sheet& s, PageSetup&) {
             // IV1 stretches the used range to column 256, but hidden it shows nothing, so only
             // the first nine-column strip, A to I, prints.
             put(s, "IV1", office::Variant(3.0));
             s.setColProps(256, ColProps{std::nullopt, true, std::nullopt});
         },
         {"1:A1:I34", "2:A35:I40"}},
        {"a stray value far below prints on its own page, the empty ones between do not",
         [&](Sheet& s, PageSetup&) { put(s, "A5000", office::Variant("备注")); },
         {"1:A1:H34", "2:A35:H68", "3:A4999:H5000"}},
        {"borders, fills and empty text print nothing; a formula prints whatever it shows",
         [&](Sheet& s, PageSetup&) {
             // Z100 is styled but empty and A300 holds empty text, so neither keeps its page,
             // though Z widens the strips to A:I. The formula at B330 keeps the page from row 307,
             // cut at row 330.
             put(s, "Z100", office::Variant(), 1);
             put(s, "A300", office::Variant(""), 1);
             s.cells().put({330, 2}, Cell{office::Variant(""),
                                          std::make_shared<const office::formula::Formula>(
                                              office::formula::parseR1C1("=\"\"").formula()),
                                          kDefaultStyle});
         },
         {"1:A1:I34", "2:A35:I68", "3:A307:I330"}},
        {"a value in a hidden row or column does not show",
         [&](Sheet& s, PageSetup&) {
             // Row 200 and column Z are hidden, so their values print nothing and no third page
             // appears.
             put(s, "A200", office::Variant(1.0));
             s.setRowProps(200, {std::nullopt, true, std::nullopt});
             put(s, "Z1", office::Variant(1.0));
             s.setColProps(26, ColProps{std::nullopt, true, std::nullopt});
         },
         {"1:A1:I34", "2:A35:I68"}},
        {"numbered from the first page number",
         [&](Sheet& s, PageSetup& ps) {
             // A400 lies on the page starting at row 375 (34*11+1). With numbering from 7 it
             // becomes page 9.
             put(s, "A400", office::Variant(1.0));
             ps.firstPageNumber = 7;
         },
         {"7:A1:H34", "8:A35:H68", "9:A375:H400"}},
    };
    // Pages keep a fixed grid of 34 rows. A5000 lies on the page starting at 34*147+1 = 4999,
    // printed third because the 145 pages between are empty.
    for (const auto& k : cases) {
        Sheet s = filled(40, 8, 20);
        PageSetup ps;
        k.setup(s, ps);
        EXPECT_EQ(areas(paginate(s, ps)), k.pages) << k.name;
    }
}

TEST(Pagination, HeaderAndFooterCodes)
{
    HeaderFooterContext cx{3, 12, "机器设备", "项目.xlsx", "2026/12/12", "9:05"};
    struct Case
    {
        const char* codes;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"第&P页 共&N页", "第3页 共12页"},
        {"第&P+10页", "第13页"},
        {"&P-1", "2"},
        {"&P+", "3+"},
        {"A&&B", "A&B"},
        {"&A - &F", "机器设备 - 项目.xlsx"},
        {"&D &T", "2026/12/12 9:05"},
        {"&\"黑体,加粗\"&14评估明细表", "评估明细表"},
        {"&B粗&B细&Z&G", "粗细"},
        {"末尾&", "末尾&"},
    };
    // &P+10 and &P-1 add to the page number, and &P+ without digits keeps the plus. && is one
    // ampersand. Font, size, &B, &Z and &G print nothing, and a trailing & stays.
    for (const auto& k : cases)
        EXPECT_EQ(headerFooterText(k.codes, cx), k.text) << k.codes;

    // The font code gives face 黑体 with style 加粗 (bold), and &14 sets the size. The second font
    // code, with "-" as face and style Regular, starts a new run with size 9.
    const auto runs = expandHeaderFooter("&\"黑体,加粗\"&14标题&\"-,Regular\"&9 小字", cx);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].fontName, "黑体");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].size, 14);
    EXPECT_EQ(runs[1].fontName, "黑体") << "\"-\" keeps the face";
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].size, 9);
    EXPECT_EQ(runs[1].text, " 小字");
}
