#include "tables/columns.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/excel/constants.h"
#include "tables/form3.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tables {

namespace xl = office::xl;
using office::holds;
using office::skip;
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
    skip([&] { unprotectSheet(app.ActiveSheet()); });
    if (edit.insert) {
        // A pending copy would be inserted in place of blank columns.
        skip([&] { app.setCutCopyMode(false); });
        skip([&] { app.Selection().EntireColumn().Insert({}, xl::FormatFromLeftOrAbove); });
    } else {
        skip([&] { app.Selection().EntireColumn().Delete(); });
    }
    skip([&] { protectSheetPasswordOnly(app.ActiveSheet()); });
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
