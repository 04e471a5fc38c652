#include "tables/pages.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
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

std::string pageCountStatus(long pages)
{
    return "共 " + std::to_string(pages) + " 页";
}

namespace {

// The cell holds data for the last-page question: not empty and not the number 0 (a text that
// reads as 0 is no data either; an error value is).
bool holdsData(const Variant& v)
{
    if (workbook::isBlank(v)) return false;
    if (v.isError()) return true;
    if (v.isString()) return !vb::IsNumeric(v) || vb::CDbl(v) != 0;
    return office::valueOr([&] { return vb::CDbl(v) != 0; }, true);
}

bool addPage(shell::Context& cx, bool protectAfter)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return false;
    TableShape shape = readShape(cx);
    skip([&] { app.setScreenUpdating(false); });
    xl::Worksheet sheet;
    if (!skip([&] { sheet = app.ActiveSheet(); })) return false;

    // The rows and the settings go together: refuse before the first edit what cannot be done whole.
    SheetGuard guard(sheet);
    auto refuse = [&] {
        skip([&] { app.setCutCopyMode(false); });
        guard.restore();
        skip([&] { app.setScreenUpdating(true); });
        return false;
    };
    if (shape.pages < 1 || workbook::SettingsRowForWrite(cx) == 0 || !gridHasRoom(sheet, shape.pageRows) ||
        !guard.open())
        return refuse();

    // The spare page, and with page subtotals its model row, so the new page ends with its own.
    const long from = shape.spareFirst();
    if (!skip([&] { rowsOf(sheet, from, from + shape.pageRows - 1).Copy(); })) return refuse();
    if (!skip([&] { rowOf(sheet, shape.totalRow()).Insert(xl::ShiftDown); })) return refuse();
    skip([&] { app.setCutCopyMode(false); });

    ++shape.pages;
    skip([&] { rowsOf(sheet, shape.lastPageFirst(), shape.totalRow() - 1).setHidden(false); });
    setPageHeights(sheet, shape);
    setPageBreaks(sheet, shape);
    skip([&] { workbook::SetTableSetting(cx, "I", shape.pages); });
    skip([&] { WriteTotalFormulas(cx, shape.totalRow()); });
    skip([&] { sheet.Range("B1").setFormula(workbook::GetTableSetting(cx, "I")); });
    skip([&] { WriteLastRowPointers(cx); });
    skip([&] { sheet.PageSetup().setPrintArea(printAreaOf(shape.lastColumn, shape.lastPrintedRow())); });
    if (protectAfter) {
        skip([&] { workbook::protectSheet(sheet); });
        skip([&] { app.setStatusBar(pageCountStatus(shape.pages)); });
    }
    skip([&] { app.setScreenUpdating(true); });
    return true;
}

// The three gates of the page commands; true when the command may go on.
bool pageCommandMayRun(shell::Context& cx, const xl::Application& app)
{
    if (notProjectOrLetters(app)) {
        workbook::ShowNonStandardProjectMsg(cx);
        return false;
    }
    if (incomeOrMarketProject(app)) return false;
    return !notPagedTable(cx);
}

double askPages(shell::Context& cx, std::string_view prompt, const char* title)
{
    const std::string answer = cx.ui().inputBox(prompt, std::string(title), "1");
    return office::valueOr([&] { return vb::Val(answer); }, 0.0);
}

} // namespace

bool AddPage(shell::Context& cx)
{
    return addPage(cx, true);
}

bool AddPageUnprotected(shell::Context& cx)
{
    return addPage(cx, false);
}

bool DeleteLastPage(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return false;
    xl::Worksheet sheet;
    if (!skip([&] { sheet = app.ActiveSheet(); })) return false;
    if (holds([&] {
            const Variant a1 = sheet.Range("A1").Value();
            return !a1.isNumber() || a1.number() < kFirstTotalRow;
        }))
        return false;
    TableShape shape = readShape(cx);
    if (shape.pages <= 1) return false;

    // Amounts count as much as names: the question covers the page up to the last column.
    const std::string last = lastColumnLetter(shape.lastColumn);
    const long lastData = office::valueOr([&] { return vb::CLng(sheet.Range("R1").Value()); }, 0L);
    const bool hasData = office::valueOr(
        [&] {
            const Variant block =
                sheet.Range("A" + std::to_string(lastData - 24) + ":" + last + std::to_string(lastData))
                    .Value();
            const auto& cells = block.array();
            for (long r = cells.lowerRow(); r <= cells.upperRow(); ++r)
                for (long c = cells.lowerCol(); c <= cells.upperCol(); ++c)
                    if (holdsData(cells(r, c))) return true;
            return false;
        },
        false);
    if (hasData && cx.ui().msgBox(kLastPageHasDataMsg, forms::vbOKCancel | forms::vbQuestion,
                                  std::string(workbook::kPromptTitle)) == forms::vbCancel)
        return false;

    SheetGuard guard(sheet);
    if (workbook::SettingsRowForWrite(cx) == 0 || !guard.open() ||
        !skip([&] { rowsOf(sheet, shape.lastPageFirst(), shape.totalRow() - 1).Delete(xl::ShiftUp); })) {
        guard.restore();
        return false;
    }
    // The totals' ranges shrink and A1 follows the total row up: neither is rewritten.
    --shape.pages;
    skip([&] { workbook::SetTableSetting(cx, "I", shape.pages); });
    setPageHeights(sheet, shape);
    setPageBreaks(sheet, shape);
    skip([&] { sheet.Range("B1").setFormula(workbook::GetTableSetting(cx, "I")); });
    skip([&] { sheet.PageSetup().setPrintArea(printAreaOf(last, shape.lastPrintedRow())); });
    skip([&] { workbook::protectSheet(sheet); });
    skip([&] { app.setStatusBar(pageCountStatus(shape.pages)); });
    return true;
}

void AddPages(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (!pageCommandMayRun(cx, app)) return;
    const double n = askPages(cx, kAddPagesPrompt, "增加页数");
    // No upper limit, but once a page cannot be added (the grid is full) the rest cannot either.
    for (long k = 1; k <= n; ++k)
        if (!AddPage(cx)) break;
    cx.releaseExcel();
}

void DeletePages(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (!pageCommandMayRun(cx, app)) return;
    if (holds([&] { return settingNumber(cx, "I") == 1; })) return;
    const double n = askPages(cx, kDeletePagesPrompt, "删除页数");
    if (holds([&] { return n >= vb::CDbl(app.ActiveSheet().Range("B1").Value()); })) {
        cx.ui().msgBox(kTooManyPagesMsg, forms::vbOKOnly | forms::vbInformation,
                       std::string(workbook::kPromptTitle));
        return;
    }
    for (long k = 1; k <= n; ++k)
        skip([&] { DeleteLastPage(cx); });
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { app.ActiveSheet().Range("B1").setFormula(workbook::GetTableSetting(cx, "I")); });
    skip([&] { app.setStatusBar(pageCountStatus(settingNumber(cx, "I"))); });
    cx.releaseExcel();
}

} // namespace tables
