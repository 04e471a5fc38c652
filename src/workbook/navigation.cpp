#include "workbook/navigation.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>

namespace workbook {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;

void SwitchTable(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] { return !isProjectWorkbook(app); })) return;
    if (holds([&] { return hasKind(app, WorkbookKind::Letter) || hasKind(app, WorkbookKind::Summary); })) {
        cx.ui().msgBox("当前表不是标准的项目表，不提供表格切换的功能。",
                       forms::vbOKOnly | forms::vbInformation, std::string(kPromptTitle));
        return;
    }
    if (holds([&] { return app.ActiveSheet().Name() != kParamSheet; })) {
        skip([&] { paramSheet(app).Select(); });
        skip([&] { protectSheet(paramSheet(app)); });
        return;
    }

    long row = 0;
    Variant last;
    skip([&] { row = app.ActiveCell().Row(); });
    skip([&] { last = settingsCell(app, "B3"); });
    if (holds([&] { return row <= 3 || vb::greater(Variant(row), last); })) {
        cx.ui().msgBox("超出选择范围！请将鼠标定位在行号4至行号" + vb::CStr(last) + "之间，在使用本功能。",
                       forms::vbOKOnly | forms::vbExclamation, std::string(kPromptTitle));
        return;
    }
    const std::string r = std::to_string(row);
    if (holds([&] { return sameText(paramSheet(app).Range("F" + r).Value(), "√"); })) {
        skip([&] { app.ActiveWorkbook().Worksheets(paramSheet(app).Range("B" + r).Value()).Select(); });
        skip([&] { protectSheet(app.ActiveSheet()); });
    } else {
        skip([&] { protectSheet(paramSheet(app)); });
    }
}

void GoToParamSheet(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] { return !isProjectWorkbook(app); })) return;
    if (holds([&] { return app.ActiveSheet().Name() != kParamSheet; }))
        skip([&] { paramSheet(app).Select(); });
}

} // namespace workbook
