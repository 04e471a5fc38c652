#include "tables/subtotals.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "office/excel/constants.h"
#include "tables/gates.h"
#include "tables/layout.h"
#include "tables/totals.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <string>

namespace tables {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;

namespace {

// The row right after page p of the 25-row layout, where its subtotal row goes.
long subtotalInsertRow(long p)
{
    return kPageRows * p + kFirstDataRow;
}

// Takes out the rows inserted for pages first…last (inserted from the last page down).
void removeInsertedRows(const xl::Worksheet& sheet, long first, long last)
{
    for (long q = first; q <= last; ++q)
        skip([&] { rowOf(sheet, subtotalInsertRow(q)).Delete(xl::ShiftUp); });
}

} // namespace

void AddPageSubtotals(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (notProjectOrLetters(app)) {
        workbook::ShowNonStandardProjectMsg(cx);
        return;
    }
    if (incomeOrMarketProject(app)) return;
    if (notPagedTable(cx)) return;
    TableShape shape = readShape(cx);
    const std::string last = lastColumnLetter(shape.lastColumn);
    if (settingIsTrue(cx, "K")) return;
    shape.pageRows = kPageRows;

    skip([&] { app.setScreenUpdating(false); });
    xl::Worksheet sheet;
    if (!skip([&] { sheet = app.ActiveSheet(); })) return;
    SheetGuard guard(sheet);
    auto refuse = [&] {
        guard.restore();
        skip([&] { app.setScreenUpdating(true); });
    };
    if (shape.pages < 1 || workbook::SettingsRowForWrite(cx) == 0 || !gridHasRoom(sheet, shape.pages) ||
        !guard.open())
        return refuse();

    setPageHeights(sheet, shape);
    // A pending copy would turn these plain insertions into insertions of the copied rows.
    skip([&] { app.setCutCopyMode(false); });
    for (long p = shape.pages; p >= 1; --p)
        if (!skip([&] { rowOf(sheet, subtotalInsertRow(p)).Insert(xl::ShiftDown); })) {
            removeInsertedRows(sheet, p + 1, shape.pages);
            return refuse();
        }
    skip([&] { app.setScreenUpdating(true); });
    if (!workbook::SetTableSetting(cx, "K", true)) {
        removeInsertedRows(sheet, 1, shape.pages);
        return refuse();
    }
    shape.pageRows = kPageRowsWithSubtotal;

    skip([&] { rowOf(sheet, shape.modelRow()).Copy(); });
    skip([&] { app.setScreenUpdating(false); });
    for (long p = 1; p <= shape.pages; ++p) {
        skip([&] { sheet.Paste(rowOf(sheet, pageSubtotalRow(p))); });
        skip([&] { rowOf(sheet, pageSubtotalRow(p)).setHidden(false); });
    }
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { app.setCutCopyMode(false); });
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { WriteTotalFormulas(cx, shape.totalRow()); });
    skip([&] { sheet.Range("Q1").setFormula("true"); });
    skip([&] { WriteLastRowPointers(cx); });
    skip([&] { sheet.PageSetup().setPrintArea(printAreaOf(last, shape.lastPrintedRow())); });
    setPageBreaks(sheet, shape);
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { workbook::protectSheet(sheet); });
}

void RemovePageSubtotals(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    auto end = [&] { skip([&] { app.setScreenUpdating(true); }); };
    if (notProjectOrLetters(app) || incomeOrMarketProject(app)) return end();
    xl::Worksheet sheet;
    if (!skip([&] { sheet = app.ActiveSheet(); })) return end();
    if (holds([&] { return vb::CDbl(sheet.Range("A1").Value()) < kFirstTotalRow; })) return end();
    if (!settingIsTrue(cx, "K")) return end();
    TableShape shape = readShape(cx);
    const std::string last = lastColumnLetter(shape.lastColumn);

    skip([&] { app.setScreenUpdating(false); });
    SheetGuard guard(sheet);
    if (shape.pages < 1 || workbook::SettingsRowForWrite(cx) == 0 || !guard.open()) {
        guard.restore();
        return end();
    }
    for (long p = shape.pages; p >= 1; --p)
        if (!skip([&] { rowOf(sheet, pageSubtotalRow(p)).Delete(xl::ShiftUp); })) {
            // Pages after p have lost their subtotal rows already; the settings stay as they are so
            // that nothing claims a layout the sheet does not have whole.
            guard.restore();
            return end();
        }
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { sheet.Range("Q1").setFormula(""); });
    skip([&] { workbook::SetTableSetting(cx, "K", false); });
    shape.pageRows = kPageRows;
    skip([&] { WriteTotalFormulas(cx, shape.totalRow()); });
    skip([&] { sheet.PageSetup().setPrintArea(printAreaOf(last, shape.lastPrintedRow())); });
    setPageBreaks(sheet, shape);
    skip([&] { workbook::protectSheet(sheet); });
    end();
}

namespace {

// Rows 9 to the end of the list: a table in use gets its sheet selected, then `treat`; `afterEach`
// ends every pass, whether the row was treated or not.
template <class Treat, class After>
void forEachTableInUse(const xl::Application& app, long lastRow, Treat treat, After afterEach)
{
    for (long r = 9; r <= lastRow; ++r) {
        const std::string row = std::to_string(r);
        if (holds([&] { return !workbook::isBlank(workbook::paramSheet(app).Range("F" + row).Value()); })) {
            skip([&] {
                const std::string name = vb::CStr(workbook::paramSheet(app).Range("B" + row).Value());
                app.ActiveWorkbook().Sheets(name).Select();
            });
            treat();
        }
        afterEach();
    }
}

} // namespace

void AddAllPageSubtotals(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (notProjectOrLetters(app)) return;
    if (holds([&] { return vb::CDbl(workbook::settingsCell(app, "A3")) == 0; })) return;
    if (incomeOrMarketProject(app)) return;
    const long lastRow = office::valueOr([&] { return vb::CLng(workbook::settingsCell(app, "B3")); }, 0L);
    forEachTableInUse(
        app, lastRow,
        [&] {
            if (!notPagedTable(cx)) AddPageSubtotals(cx);
        },
        [] {});
    skip([&] { app.setCalculation(xl::CalculationAutomatic); });
}

void RemoveAllPageSubtotals(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (notProjectOrLetters(app)) return;
    if (holds([&] { return vb::CDbl(workbook::settingsCell(app, "A3")) == 0; })) return;
    if (incomeOrMarketProject(app)) return;
    const long lastRow =
        office::valueOr([&] { return static_cast<long>(vb::CInt(workbook::settingsCell(app, "B3"))); }, 0L);
    forEachTableInUse(
        app, lastRow,
        [&] {
            if (holds([&] { return settingNumber(cx, "I") != 0; })) RemovePageSubtotals(cx);
        },
        [&] { skip([&] { app.setCalculation(xl::CalculationAutomatic); }); });
}

} // namespace tables
