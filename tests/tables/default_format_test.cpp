#include "support/project_world.h"

#include "tables/default_format.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace xl = office::xl;
using office::Variant;
using projtest::Guard;
using projtest::World;

// 现金: one page, last column I, total row 33 in a new project.
constexpr const char* kTable = "现金";
// Row of 现金 in the "cs" settings list; the cases poke its columns L (last column), K (page
// subtotals), I (page count) and J (paged).
constexpr const char* kSettingsRow = "9";

// Joins a column letter and a row number, so cell('A', 34) gives "A34".
std::string cell(char column, long row)
{
    return std::string(1, column) + std::to_string(row);
}

// Row 8 of columns A to I gets a look of its own; a value and a hand-drawn diagonal in the body.
void styleModelRow(World& w)
{
    auto ws = w.sheet(kTable);
    // The sheet is unprotected only for these edits and protected again at the end, so the command
    // under test meets a protected sheet.
    workbook::unprotectSheet(ws);
    auto model = ws.Range("A8:I8");
    model.Font().setName("黑体");
    model.Font().setBold(true);
    model.Font().setSize(14);
    model.setNumberFormat("0.00");
    model.setHorizontalAlignment(xl::HAlignRight);
    model.setVerticalAlignment(xl::VAlignTop);
    model.setLocked(true);
    ws.Range("E15").setValue(5.5);
    ws.Range("E15").Borders(xl::DiagonalDown).setLineStyle(xl::Continuous);
    workbook::protectSheet(ws);
}

// True when a cell has row 8's font, number format and alignment, plus shrink-to-fit on and
// unlocked; styleModelRow gives row 8 itself neither of these two.
bool looksLikeRowEight(const xl::Range& r)
{
    return r.Font().Name() == Variant("黑体") && r.Font().Bold() == Variant(true) &&
           r.Font().Size() == Variant(14.0) && r.NumberFormat() == Variant("0.00") &&
           r.HorizontalAlignment() == Variant(long{xl::HAlignRight}) &&
           r.VerticalAlignment() == Variant(long{xl::VAlignTop}) && r.ShrinkToFit() == Variant(true) &&
           r.Locked() == Variant(false);
}

// A continuous thin line, the style every checked grid edge must have.
bool thinLine(const xl::Border& b)
{
    return b.LineStyle() == Variant(long{xl::Continuous}) && b.Weight() == Variant(long{xl::Thin});
}

TEST(ApplyDefaultFormat, GivesTheBandTheLookOfRowEightAndDrawsTheGrid)
{
    struct Case
    {
        const char* what;
        const char* last;
        bool pageSubtotals;
        long pages;
        // Last body row of the band, 8 + 25 × pages: one page gives 33, two pages give 58.
        long bandEnd;
    };
    // The band follows 25-row pages even while the pages hold 26 rows.
    const std::vector<Case> cases{
        {"one page", "I", false, 1, 33},
        {"last column stored in lower case", "i", false, 1, 33},
        {"two pages with page subtotals", "I", true, 2, 58},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.poke("cs", std::string("L") + kSettingsRow, c.last);
        w.poke("cs", std::string("K") + kSettingsRow, c.pageSubtotals);
        w.poke("cs", std::string("I") + kSettingsRow, static_cast<double>(c.pages));
        styleModelRow(w);
        // Fonts of the first row below the band and of J9, just right of column I, are read before
        // the call so the test can show the command stopped at the band's bottom and its last
        // column.
        const auto belowFont = w.sheet(kTable).Range(cell('A', c.bandEnd + 1)).Font().Name();
        const auto rightFont = w.sheet(kTable).Range("J9").Font().Name();
        // The command acts on the active sheet; the refusal test relies on this with 参数 active.
        w.select(kTable);

        tables::ApplyDefaultFormat(w.cx);

        auto ws = w.sheet(kTable);
        // Samples the first, a middle and the last column at the band's first row, a middle row
        // and its last row.
        for (char col : {'A', 'E', 'I'})
            for (long row : {9L, 20L, c.bandEnd})
                EXPECT_TRUE(looksLikeRowEight(ws.Range(cell(col, row)))) << c.what << " " << cell(col, row);
        EXPECT_EQ(ws.Range(cell('A', c.bandEnd + 1)).Font().Name(), belowFont) << c.what;
        EXPECT_EQ(ws.Range("J9").Font().Name(), rightFont) << c.what;
        // A8 still locked shows row 8 is only read as the model, not rewritten.
        EXPECT_EQ(ws.Range("A8").Locked(), Variant(true)) << c.what;
        // E15 keeps its value, while its hand-drawn diagonal, checked below, is cleared.
        EXPECT_EQ(ws.Range("E15").Value(), Variant(5.5)) << c.what;

        // The grid starts at row 8's left and top edges, runs through the body, and closes on the
        // right and bottom of the band's last cell.
        EXPECT_TRUE(thinLine(ws.Range("A8").Borders(xl::EdgeLeft))) << c.what;
        EXPECT_TRUE(thinLine(ws.Range("E8").Borders(xl::EdgeTop))) << c.what;
        EXPECT_TRUE(thinLine(ws.Range("E20").Borders(xl::EdgeTop))) << c.what;
        EXPECT_TRUE(thinLine(ws.Range("E20").Borders(xl::EdgeLeft))) << c.what;
        EXPECT_TRUE(thinLine(ws.Range(cell('I', c.bandEnd)).Borders(xl::EdgeRight))) << c.what;
        EXPECT_TRUE(thinLine(ws.Range(cell('I', c.bandEnd)).Borders(xl::EdgeBottom))) << c.what;
        EXPECT_EQ(ws.Range("E15").Borders(xl::DiagonalDown).LineStyle(), Variant(long{xl::LineStyleNone}))
            << c.what;

        EXPECT_EQ(projtest::guardOf(w.protection(kTable)), Guard::Options) << c.what;
        EXPECT_TRUE(w.ui.messages().empty()) << c.what;
    }
}

TEST(ApplyDefaultFormat, RefusesSilentlyAndChangesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(World&)> setUp;
        const char* active;
    };
    // Builds a set-up step that writes one "cs" cell, so each case differs from a working project
    // by that single cell; address and value are captured by copy.
    const auto poke = [](std::string address, Variant v) {
        return [=](World& w) { w.poke("cs", address, v); };
    };
    const std::vector<Case> cases{
        {"no project marker", poke("D1", "其他"), kTable},
        {"letters workbook", poke("B1", "询证函"), kTable},
        {"declaration workbook", poke("B1", "申报表"), kTable},
        {"summary project", poke("A1", "汇总"), kTable},
        {"table not paged", poke(std::string("J") + kSettingsRow, false), kTable},
        {"a sheet that lists no table", [](World&) {}, "参数"},
        {"page count that is no number", poke(std::string("I") + kSettingsRow, "多页"), kTable},
    };
    // Each case styles row 8 before its blocking change, then records A9's font and the active
    // sheet's guard, so any partial work would show.
    for (const auto& c : cases) {
        World w;
        w.open();
        styleModelRow(w);
        c.setUp(w);
        const auto before = w.sheet(kTable).Range("A9").Font().Name();
        const auto guard = projtest::guardOf(w.protection(c.active));
        w.select(c.active);

        tables::ApplyDefaultFormat(w.cx);

        EXPECT_EQ(w.sheet(kTable).Range("A9").Font().Name(), before) << c.what;
        EXPECT_EQ(w.sheet(kTable).Range("A8").Locked(), Variant(true)) << c.what;
        // Compared with the guard read before the call, so a refused run must not leave protection
        // lifted or changed.
        EXPECT_EQ(projtest::guardOf(w.protection(c.active)), guard) << c.what;
        EXPECT_TRUE(w.ui.messages().empty()) << c.what;
    }
}

} // namespace
