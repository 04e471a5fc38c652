#include "workbook/visibility.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/form1.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>

namespace workbook {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;

void ChooseDetailTables(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (!isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter)) {
        ShowNonStandardProjectMsg(cx);
        return;
    }
    cx.ui().show<Form1>(forms::vbModeless, cx);
    cx.releaseExcel();
}

void ToggleTableVisibility(shell::Context& cx)
{
    // Without the office or the sheet "cs" the hotkey ends silently at its boundary.
    auto app = cx.attachExcel();
    const Variant last = settingsCell(app, "B3");

    if (holds([&] { return !isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter); })) return;
    if (holds([&] { return app.ActiveSheet().Name() != kParamSheet; })) {
        cx.ui().msgBox("请返回参数并光标选中拟显示或隐藏的评估表名称，再使用本快捷键 Ctrl+D。 ",
                       forms::vbOKOnly | forms::vbExclamation, std::string(kPromptTitle));
        return;
    }
    long row = 0;
    skip([&] { row = app.ActiveCell().Row(); });
    if (holds([&] { return vb::greater(Variant(row), last) || row < 4; })) {
        cx.ui().msgBox("选择超出范围！请先用鼠标选中拟显示的评估表名称所在行任一单元格，在使用Ctrl+D。",
                       forms::vbOKOnly, std::string(kPromptTitle));
        return;
    }

    const std::string r = std::to_string(row);
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { unprotectSheet(paramSheet(app)); });
    if (holds([&] { return sameText(paramSheet(app).Range("F" + r).Value(), "√"); })) {
        skip([&] { paramSheet(app).Range("F" + r).setValue(""); });
        skip([&] { paramSheet(app).Range("B" + r).Font().setColorIndex(1); });
    } else {
        skip([&] { paramSheet(app).Range("F" + r).setValue("√"); });
        skip([&] { paramSheet(app).Range("F" + r).Font().setColorIndex(3); });
        skip([&] { paramSheet(app).Range("B" + r).Font().setColorIndex(3); });
    }
    skip([&] { protectSheetPasswordOnly(paramSheet(app)); });
    skip([&] { unprotectWorkbook(app.ActiveWorkbook()); });
    skip([&] {
        auto params = paramSheet(app);
        const bool marked = !isBlank(params.Range("F" + r).Value());
        app.ActiveWorkbook().Worksheets(params.Range("B" + r).Value()).setVisible(marked);
    });
    skip([&] { protectWorkbook(app.ActiveWorkbook()); });
    skip([&] { app.setScreenUpdating(true); });
}

void ShowAllTables(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { unprotectSheet(paramSheet(app)); });
    skip([&] { unprotectWorkbook(app.ActiveWorkbook()); });
    long last = 0;
    skip([&] { last = vb::CLng(settingsCell(app, "B3")); });
    for (long row = 4; row <= last; ++row) {
        const std::string r = std::to_string(row);
        skip([&] { paramSheet(app).Range("F" + r).setValue("√"); });
        skip([&] { paramSheet(app).Range("B" + r).Font().setColorIndex(3); });
        skip([&] {
            app.ActiveWorkbook().Worksheets(paramSheet(app).Range("B" + r).Value()).setVisible(true);
        });
    }
    skip([&] { app.setScreenUpdating(true); });
}

} // namespace workbook
