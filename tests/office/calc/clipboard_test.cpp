#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/structure.h"

#include "office/automation/error.h"

#include "fixture.h"

#include <gtest/gtest.h>

using namespace office::calc;
using namespace calctest;
using office::Variant;

namespace {

// A one-page detail table: titles in rows 2–7, data rows 8–32 (unlocked), the total row 33, and a
// hidden spare page 34–58 below it; A1 points at the total row and another sheet at its D cell.
struct OnePageTable : Book
{
    OnePageTable() : Book({"机器设备", "汇总"})
    {
        Sheet& s = table();
        writeValue(wb, s, area("A1"), "=A33");
        writeValue(wb, (*this)["汇总"], area("C5"), "=机器设备!D33");
        setLocked(wb, s, area("A8:H32"), false);
        writeValue(wb, s, area("B8"), "车床");
        writeValue(wb, s, area("A33"), "合      计");
        merge(wb, s, area("A33:B33"));
        writeValue(wb, s, area("B34"), "备用");
        writeValue(wb, s, area("C40"), "=C34"); // a formula inside the spare page
        formatCells(wb, s, area("C34:E58"), [](Style& st) { st.numberFormat = "#,##0.00_ "; });
        setLocked(wb, s, area("A34:H58"), false);
        merge(wb, s, area("A40:B40"));
        setRowHeight(wb, s, 34, 58, 15.25);
        setRowsHidden(wb, s, 34, 58, true);
        wb.defineName("Print_Area", s.id(), "=机器设备!$A$8:$H$33");
    }
    Sheet& table() { return (*this)["机器设备"]; }
};

} // namespace

TEST(InsertCopiedRows, AddPageAtTheTotalRow)
{
    OnePageTable t;
    Sheet& s = t.table();
    const CopySnapshot spare = copyRange(t.wb, s, area("34:58"));
    insertCopiedRows(t.wb, s, 33, spare);

    // everything from the total row down moved by 25; references followed it
    EXPECT_EQ(s.value(at("A58")), Variant("合      计"));
    EXPECT_EQ(targetOf(t.wb, s, at("A1")), "机器设备!A58");
    EXPECT_EQ(targetOf(t.wb, t["汇总"], at("C5")), "机器设备!D58");
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$58");
    // the inserted rows are the spare page as copied, hidden, with its heights, formats and merges
    EXPECT_EQ(s.value(at("B33")), Variant("备用"));
    EXPECT_NE(s.cell(at("C39")), nullptr);
    EXPECT_EQ(targetOf(t.wb, s, at("C39")), "机器设备!C34");
    for (int r : {33, 45, 57}) {
        EXPECT_TRUE(s.rowHidden(r)) << r;
        EXPECT_EQ(s.rowHeight(r), 15.25) << r;
        EXPECT_EQ(t.wb.styles().get(s.styleAt({r, 4})).numberFormat, "#,##0.00_ ") << r;
        EXPECT_FALSE(t.wb.styles().get(s.styleAt({r, 4})).locked) << r;
    }
    EXPECT_FALSE(s.rowHidden(58));
    EXPECT_TRUE(s.rowHidden(59)); // the spare page itself, moved below the total row
    EXPECT_EQ(s.value(at("B59")), Variant("备用"));
    const std::vector<Range> merges = {area("A58:B58"), area("A65:B65"), area("A39:B39")};
    EXPECT_EQ(s.merges(), merges);
    // the pasted formula was re-based from its copied position to its new one
    ASSERT_EQ(t.hooks->rebases.size(), 1u);
    EXPECT_EQ(t.hooks->rebases[0].from, at("C40"));
    EXPECT_EQ(t.hooks->rebases[0].to, at("C39"));
}

TEST(InsertCopiedRows, TheSnapshotIsTheSourceAsCopied)
{
    OnePageTable t;
    Sheet& s = t.table();
    const CopySnapshot spare = copyRange(t.wb, s, area("34:58"));
    writeValue(t.wb, s, area("B34"), "changed after the copy");
    insertCopiedRows(t.wb, s, 33, spare);
    insertCopiedRows(t.wb, s, 58, spare); // the copy stays usable for a second page
    EXPECT_EQ(s.value(at("B33")), Variant("备用"));
    EXPECT_EQ(s.value(at("B58")), Variant("备用"));
    EXPECT_EQ(s.value(at("A83")), Variant("合      计"));
    EXPECT_EQ(s.value(at("B84")), Variant("changed after the copy"));
    EXPECT_EQ(targetOf(t.wb, s, at("A1")), "机器设备!A83");
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$83");
}

TEST(InsertCopiedRows, RefusedWhole)
{
    struct Case
    {
        const char* name;
        std::function<CopySnapshot(OnePageTable&)> prepare;
        int at;
    };
    const std::vector<Case> cases = {
        {"protected sheet",
         [](OnePageTable& t) {
             t.table().protection().protect("7747fcsl59lxp7nk", {});
             return copyRange(t.wb, t.table(), area("34:58"));
         },
         33},
        {"not whole rows", [](OnePageTable& t) { return copyRange(t.wb, t.table(), area("A34:H58")); }, 33},
        {"data pushed off the grid",
         [](OnePageTable& t) {
             writeValue(t.wb, t.table(), area("B65530"), "x");
             return copyRange(t.wb, t.table(), area("34:58"));
         },
         33},
        {"a merged area growing across the incoming merges",
         [](OnePageTable& t) {
             merge(t.wb, t.table(), area("A20:B35"));
             return copyRange(t.wb, t.table(), area("40:40"));
         },
         30},
    };
    for (const auto& k : cases) {
        OnePageTable t;
        const CopySnapshot snap = k.prepare(t);
        Sheet& s = t.table();
        const auto cells = s.cells().cellCount();
        const auto merges = s.merges();
        EXPECT_THROW(insertCopiedRows(t.wb, s, k.at, snap), office::Error) << k.name;
        EXPECT_EQ(s.cells().cellCount(), cells) << k.name;
        EXPECT_EQ(s.merges(), merges) << k.name;
        EXPECT_EQ(targetOf(t.wb, s, at("A1")), "机器设备!A33") << k.name;
        EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$33") << k.name;
    }
}

TEST(Paste, RangeCarriesContentFormatsMergesAndLockedButNotRowSizes)
{
    Book b;
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("A1"), "标题");
    writeValue(b.wb, s, area("C2"), 12.5);
    writeValue(b.wb, s, area("C3"), "=C2");
    formatCells(b.wb, s, area("A1:C3"), [](Style& st) { st.font.name = "隶书"; });
    setLocked(b.wb, s, area("C2"), false);
    merge(b.wb, s, area("A1:C1"));
    setRowHeight(b.wb, s, 1, 1, 23.25);
    // the destination has sizes of its own, formats and content that the paste replaces
    setRowHeight(b.wb, s, 11, 11, 40);
    setRowsHidden(b.wb, s, 12, 12, true);
    formatCells(b.wb, s, Range::rows(13, 13), [](Style& st) { st.font.bold = true; });
    writeValue(b.wb, s, area("B12"), "old");
    merge(b.wb, s, area("A12:B12"));

    paste(b.wb, s, at("A11"), copyRange(b.wb, s, area("A1:C3")));

    const auto& styles = b.wb.styles();
    EXPECT_EQ(s.value(at("A11")), Variant("标题"));
    EXPECT_EQ(s.value(at("C12")), Variant(12.5));
    EXPECT_TRUE(s.value(at("B12")).isEmpty());
    EXPECT_EQ(targetOf(b.wb, s, at("C13")), "Sheet1!C2"); // the stand-in formula is absolute
    EXPECT_EQ(styles.get(s.styleAt(at("B12"))).font.name, "隶书");
    EXPECT_FALSE(styles.get(s.styleAt(at("C12"))).locked);
    EXPECT_TRUE(styles.get(s.styleAt(at("C13"))).locked);
    // the row format of row 13 does not show through the pasted cells, but stays beside them
    EXPECT_FALSE(styles.get(s.styleAt(at("B13"))).font.bold);
    EXPECT_TRUE(styles.get(s.styleAt(at("D13"))).font.bold);
    EXPECT_EQ(s.merges(), (std::vector<Range>{area("A1:C1"), area("A11:C11")}));
    EXPECT_EQ(s.rowHeight(11), 40);
    EXPECT_TRUE(s.rowHidden(12));
}

TEST(Paste, WholeRowsCarryHeightsAndHiddenFlags)
{
    Book b;
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("A2"), "x");
    setRowHeight(b.wb, s, 2, 2, 14.5);
    setRowsHidden(b.wb, s, 3, 3, true);
    setRowHeight(b.wb, s, 21, 21, 40);
    paste(b.wb, s, at("A20"), copyRange(b.wb, s, area("2:3")));
    EXPECT_EQ(s.value(at("A20")), Variant("x"));
    EXPECT_EQ(s.rowHeight(20), 14.5);
    EXPECT_TRUE(s.rowHidden(21));
    EXPECT_EQ(s.rowHeight(21), s.defaultRowHeight());
}

TEST(Paste, RefusedWhole)
{
    struct Case
    {
        const char* name;
        std::function<void(Workbook&, Sheet&)> prepare;
        CellPos at;
    };
    const std::vector<Case> cases = {
        {"past the last row", [](Workbook&, Sheet&) {}, {kMaxRows - 1, 1}},
        {"past the last column", [](Workbook&, Sheet&) {}, {10, kMaxCols}},
        {"cutting a merged area", [](Workbook& wb, Sheet& s) { merge(wb, s, area("B21:D21")); }, at("A20")},
        {"locked cells of a protected sheet",
         [](Workbook& wb, Sheet& s) {
             setLocked(wb, s, area("A20:B21"), false);
             s.protection().protect("pw", {});
         },
         at("A20")}, // the destination reaches row 22, still locked
    };
    for (const auto& k : cases) {
        Book b;
        Sheet& s = b["Sheet1"];
        writeValue(b.wb, s, area("A1"), "a");
        writeValue(b.wb, s, area("B3"), "b");
        const CopySnapshot snap = copyRange(b.wb, s, area("A1:B3"));
        writeValue(b.wb, s, area("A20"), "keep");
        k.prepare(b.wb, s);
        const auto cells = s.cells().cellCount();
        EXPECT_THROW(paste(b.wb, s, k.at, snap), office::Error) << k.name;
        EXPECT_EQ(s.cells().cellCount(), cells) << k.name;
        EXPECT_EQ(s.value(at("A20")), Variant("keep")) << k.name;
    }
}

TEST(Paste, IntoAnotherWorkbookBringsItsFormats)
{
    Book source, target;
    Sheet& s = source["Sheet1"];
    // a format that the target's table does not have, and one id that means another format there
    formatCells(target.wb, target["Sheet1"], area("Z1"), [](Style& st) { st.font.italic = true; });
    formatCells(source.wb, s, area("A1"), [](Style& st) { st.font.bold = true; });
    writeValue(source.wb, s, area("A1"), "x");
    paste(target.wb, target["Sheet1"], at("B2"), copyRange(source.wb, s, area("A1")));
    const Style& got = target.wb.styles().get(target["Sheet1"].styleAt(at("B2")));
    EXPECT_TRUE(got.font.bold);
    EXPECT_FALSE(got.font.italic);
    EXPECT_EQ(target["Sheet1"].value(at("B2")), Variant("x"));
}
