#include "tables/columns.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/excel/constants.h"
#include "tables/form3.h"
#include "tables/layout.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using namespace workbook;

namespace {

constexpr long kFirstFreeColumn = 4; // D: A to C identify a row

struct ColumnEdit
{
    std::string_view confirmation;
    int confirmationStyle;
    std::string_view confirmationTitle;
    std::string_view refusal;
    bool insert;
};

constexpr ColumnEdit kInsert{
    "您即将在当前明细表的光标所在处插入列进行自定义明细表，这对适应不同的评估项目提供了极大的灵活性。\n\n"
    "注意：系统仅允许您在Ｃ列后进行插入，插入后将不可恢复！确定继续插入列吗？  ",
    forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton1, "提示",
    "对不起！光标所在列系统不允许插入列，系统只允许在Ｃ列之后进行插入。请重新定位插入点。", true};

constexpr ColumnEdit kDelete{
    "警告:\n\n您即将在当前明细表的光标所在处删除该列，删除后将不可恢复！\n\n继续删除吗？  ",
    forms::vbOKCancel | forms::vbExclamation | forms::vbDefaultButton1, "警告",
    "对不起！光标所在列系统不允许删除，系统只允许在Ｃ列之后进行删除。请重新定位删除点。", false};

// The system cells of row 1 that the page commands and the sheet generators read at their
// addresses: total row, pages, the building sheet's choice, subtotals, last-row pointers and the
// count of generation marks. A column edit right of C would move those right of the selection (and
// push IV1 off the grid), so they are put back once the columns have moved.
constexpr std::string_view kSystemCells[] = {"A1", "B1", "D1", "Q1", "R1", "S1", "IV1"};

struct SystemCell
{
    long column = 0;
    Variant formula; // as it stood before the edit: the value or formula the page commands expect
};

std::vector<SystemCell> readSystemCells(const xl::Worksheet& sheet)
{
    std::vector<SystemCell> cells;
    for (std::string_view address : kSystemCells)
        skip([&] {
            auto cell = sheet.Range(std::string(address));
            Variant f = cell.Formula();
            if (!workbook::isBlank(f)) cells.push_back({cell.Column(), std::move(f)});
        });
    return cells;
}

// After `count` columns were inserted (or deleted) from `first` on: the copies that moved are
// cleared, then each system cell is written back at its own address (count 0: nothing moved).
void restoreSystemCells(const xl::Worksheet& sheet, const std::vector<SystemCell>& cells, long first,
                        long count, bool inserted)
{
    constexpr long kLastColumn = 256;
    for (const auto& c : cells) {
        long moved = 0;
        if (inserted && c.column >= first)
            moved = c.column + count;
        else if (!inserted && c.column >= first + count)
            moved = c.column - count;
        if (count > 0 && moved >= 1 && moved <= kLastColumn)
            skip([&] { sheet.Cells(1, moved).ClearContents(); });
    }
    for (const auto& c : cells)
        skip([&] { sheet.Cells(1, c.column).setFormula(c.formula); });
}

// New columns take the look of the column to their left; beside a code column that would be the
// Text format, under which amounts and formulas typed into them would stay text (and the protected
// sheet would not let the user change it). Their number format becomes General; the rest stays.
void countAsGeneral(const xl::Worksheet& sheet, long first, long count)
{
    for (long c = first; c < first + count; ++c)
        skip([&] {
            auto column = sheet.Cells(1, c).EntireColumn();
            if (sameText(sheet.Cells(kFirstDataRow, c).NumberFormat(), kTextFormat) ||
                sameText(column.NumberFormat(), kTextFormat))
                column.setNumberFormat("General");
        });
}

void editColumns(shell::Context& cx, const ColumnEdit& edit)
{
    auto app = cx.attachExcel();
    if (holds([&] { return !isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter); })) return;

    // The edit applies to every column of the selection, so the leftmost of them decides, not only
    // the cursor's: a selection from A with the cursor in D would move the identity columns and
    // the system cells of row 1. A column that cannot be read stays 0 and refuses.
    long column = 0;
    skip([&] { column = std::min(app.ActiveCell().Column(), app.Selection().Column()); });

    if (holds([&] { return refusedByNot(GetTableSetting(cx, "J")); })) return;

    if (cx.ui().msgBox(edit.confirmation, edit.confirmationStyle, std::string(edit.confirmationTitle)) !=
        forms::vbOK)
        return;
    if (column < kFirstFreeColumn) {
        cx.ui().msgBox(edit.refusal, forms::vbOKOnly | forms::vbExclamation, std::string(kPromptTitle));
        return;
    }

    skip([&] { app.setScreenUpdating(false); });
    xl::Worksheet sheet;
    skip([&] { sheet = app.ActiveSheet(); });
    skip([&] { unprotectSheet(sheet); });
    const auto system = readSystemCells(sheet);
    long first = 0, count = 0;
    bool moved = false;
    skip([&] {
        auto columns = app.Selection().EntireColumn();
        first = columns.Column();
        count = columns.Columns().Count();
    });
    if (edit.insert) {
        // A pending copy would be inserted in place of blank columns.
        skip([&] { app.setCutCopyMode(false); });
        // IV1 is put back below; left in place it would refuse the insertion as data pushed off the grid.
        skip([&] { sheet.Range("IV1").ClearContents(); });
        moved = skip([&] { app.Selection().EntireColumn().Insert({}, xl::FormatFromLeftOrAbove); });
        if (moved) countAsGeneral(sheet, first, count);
    } else {
        moved = skip([&] { app.Selection().EntireColumn().Delete(); });
    }
    restoreSystemCells(sheet, system, first, moved ? count : 0, edit.insert);
    skip([&] { protectSheetPasswordOnly(sheet); });
    skip([&] { app.setScreenUpdating(true); });
    cx.releaseExcel();
}

} // namespace

void InsertTableColumn(shell::Context& cx)
{
    editColumns(cx, kInsert);
}

void DeleteTableColumn(shell::Context& cx)
{
    editColumns(cx, kDelete);
}

void ShowColumnWidthDialog(shell::Context& cx)
{
    // No failure is skipped here: one ends the command at the toolbar's boundary.
    auto app = cx.attachExcel();
    if (!isProjectWorkbook(app)) return;
    if (refusedByNot(GetTableSetting(cx, "J"))) return;
    cx.ui().show<Form3>(forms::vbModeless, cx);
}

} // namespace tables
