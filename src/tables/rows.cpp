#include "tables/rows.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/gates.h"
#include "tables/layout.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "tables/totals.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>

namespace tables {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;

namespace {

// Columns A to G decide by the user's rule: any value counts, 0 included.
constexpr const char* kUseColumnsLast = "G";

// The cursor row, counted in the 26-row layout, after the subtotal rows are gone: a data row keeps
// its place in the list, and a page's subtotal row becomes that page's last row.
long withoutSubtotals(long row)
{
    return row - (row - 7) / kPageRowsWithSubtotal;
}

// The row that an insertion pushes out of the last page is in use: a value in A to G, or a
// constant typed after G up to the last column (the formulas there are the row's own).
bool rowInUse(const xl::Worksheet& sheet, long row, const std::string& lastColumn)
{
    const std::string r = std::to_string(row);
    const Variant first = sheet.Range("A" + r + ":" + kUseColumnsLast + r).Value();
    const auto& cells = first.array();
    for (long c = cells.lowerCol(); c <= cells.upperCol(); ++c)
        if (!workbook::isBlank(cells(cells.lowerRow(), c))) return true;
    if (lastColumn.empty() || (lastColumn.size() == 1 && vb::UCase(lastColumn) <= kUseColumnsLast))
        return false;
    // A typed constant reads back as itself, a formula as its "=" text.
    auto typed = [](const Variant& f) {
        const std::string text = vb::CStr(f);
        return !text.empty() && !text.starts_with("=");
    };
    const Variant rest = sheet.Range("H" + r + ":" + lastColumn + r).Formula();
    if (!rest.isArray()) return typed(rest);
    const auto& formulas = rest.array();
    for (long c = formulas.lowerCol(); c <= formulas.upperCol(); ++c)
        if (typed(formulas(formulas.lowerRow(), c))) return true;
    return false;
}

struct RowCommand
{
    xl::Application app;
    xl::Worksheet sheet;
    long row = 0;
    TableShape shape;
    bool needsPage = false; // the insertion pushes a row in use out of the last page
};

// Whether an insertion can be done whole, judged before its first change: the last row of the last
// page (above its subtotal row while subtotals are present) decides whether a page comes first, and
// the grid must take what is added less the subtotal rows the conversion removes. Otherwise the
// subtotals would be gone and the row still not inserted.
bool insertionFits(shell::Context& cx, RowCommand& rc)
{
    const bool subtotals = settingIsTrue(cx, "K");
    const long pages = rc.shape.pages;
    const long lastRow = subtotals ? 6 + kPageRowsWithSubtotal * pages : 7 + kPageRows * pages;
    rc.needsPage = holds([&] { return rowInUse(rc.sheet, lastRow, rc.shape.lastColumn); });
    const long added = (rc.needsPage ? kPageRows : 0) + 1 - (subtotals ? pages : 0);
    return gridHasRoom(rc.sheet, added);
}

// Steps 1 to the conversion, common to both commands: the gates, the cursor row and the 25-row
// layout. False when the command ends here, screen updating on and nothing changed.
bool prepare(shell::Context& cx, RowCommand& rc, bool inserting)
{
    rc.app = cx.attachExcel();
    if (notProjectOrLetters(rc.app)) return false;
    if (notPagedTable(cx)) return false;
    auto& app = rc.app;
    skip([&] { app.setScreenUpdating(false); });
    auto end = [&] {
        skip([&] { app.setScreenUpdating(true); });
        return false;
    };
    if (!skip([&] { rc.sheet = app.ActiveSheet(); })) return end();
    rc.row = office::valueOr([&] { return app.ActiveCell().Row(); }, 0L);
    rc.shape = readShape(cx);
    rc.shape.pageRows = kPageRows;
    const long lastRow = kPageRows * rc.shape.pages + 7;
    if (rc.row < kFirstDataRow || rc.row > lastRow) return end();
    if (inserting && !insertionFits(cx, rc)) return end();
    if (settingIsTrue(cx, "K")) {
        RemovePageSubtotals(cx);
        // Where the subtotals stay (income and market projects, A1 below 33), 25-row arithmetic on
        // 26-row pages would move the wrong rows.
        if (settingIsTrue(cx, "K")) return end();
        rc.row = withoutSubtotals(rc.row);
        skip([&] { app.setScreenUpdating(false); });
    }
    return true;
}

} // namespace

void InsertTableRow(shell::Context& cx)
{
    RowCommand rc;
    if (!prepare(cx, rc, true)) return;
    auto& app = rc.app;
    auto& sheet = rc.sheet;
    auto& shape = rc.shape;
    skip([&] { WriteLastRowPointers(cx); });

    if (rc.needsPage) {
        // Without the new page the row pushed out would take its data with it.
        if (!AddPage(cx)) {
            skip([&] { app.setScreenUpdating(true); });
            return;
        }
        ++shape.pages;
    }

    SheetGuard guard(sheet);
    auto refuse = [&] {
        skip([&] { app.setCutCopyMode(false); });
        guard.restore(true);
        skip([&] { app.setScreenUpdating(true); });
    };
    if (!gridHasRoom(sheet, 1) || !guard.open()) return refuse();
    const long outRow = shape.totalRow();
    if (!skip([&] { rowOf(sheet, shape.spareFirst()).Copy(); })) return refuse();
    if (!skip([&] { rowOf(sheet, rc.row).Insert(xl::ShiftDown); })) return refuse();
    skip([&] { app.setCutCopyMode(false); });
    skip([&] { rowOf(sheet, rc.row).setHidden(false); });
    if (!skip([&] { rowOf(sheet, outRow).Delete(xl::ShiftUp); })) {
        // Take the inserted row out again rather than leave the table a row longer.
        skip([&] { rowOf(sheet, rc.row).Delete(xl::ShiftUp); });
        return refuse();
    }
    skip([&] { sheet.PageSetup().setPrintArea(printAreaOf(shape.lastColumn, shape.lastPrintedRow())); });
    skip([&] { WriteTotalFormulas(cx, shape.totalRow()); });
    // The rows keep their heights as they move; the breaks follow the page ends instead.
    setPageBreaks(sheet, shape);
    skip([&] { workbook::protectSheetPasswordOnly(sheet); });
    skip([&] { app.setScreenUpdating(true); });
    cx.releaseExcel();
}

void DeleteTableRow(shell::Context& cx)
{
    RowCommand rc;
    if (!prepare(cx, rc, false)) return;
    auto& app = rc.app;
    auto& sheet = rc.sheet;
    auto& shape = rc.shape;

    SheetGuard guard(sheet);
    if (!guard.open() || !skip([&] { rowOf(sheet, rc.row).Delete(xl::ShiftUp); })) {
        guard.restore(true);
        skip([&] { app.setScreenUpdating(true); });
        return;
    }
    const long lastRow = shape.totalRow() - 1;
    // The spare page moved up by the deleted row.
    const long spare = shape.spareFirst() - 1;
    const bool copied = skip([&] { rowOf(sheet, spare).Copy(); }) &&
                        skip([&] { rowOf(sheet, lastRow).Insert(xl::ShiftDown); });
    skip([&] { app.setCutCopyMode(false); });
    // Without the spare row's copy a plain row still keeps the page length.
    if (!copied) skip([&] { rowOf(sheet, lastRow).Insert(xl::ShiftDown); });
    skip([&] { rowOf(sheet, lastRow).setHidden(false); });
    skip([&] { WriteTotalFormulas(cx, shape.totalRow()); });
    // The rows keep their heights as they move; the breaks follow the page ends instead.
    setPageBreaks(sheet, shape);
    skip([&] { workbook::protectSheetPasswordOnly(sheet); });
    skip([&] { app.setScreenUpdating(true); });
    cx.releaseExcel();
}

} // namespace tables
