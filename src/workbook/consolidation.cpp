#include "workbook/consolidation.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "workbook/openers.h"
#include "workbook/project.h"

#include <optional>
#include <string>

namespace workbook {

namespace xl = office::xl;
using office::skip;
using office::valueOr;

namespace {

constexpr std::string_view kSummaryTemplate = "汇总项目表.xlt";

void selectParamSheetAndShowDialog(shell::Context& cx, const ShowDialog& showForm6)
{
    skip([&] { paramSheet(cx.excelApp()).Select(); });
    if (showForm6) skip([&] { showForm6(cx); });
}

} // namespace

void StartConsolidation(shell::Context& cx, const ShowDialog& showForm6)
{
    skip([&] { cx.attachExcel(); });
    const std::string templatePath = cx.programFile(kSummaryTemplate);

    // A test that cannot be read (no workbook, no sheet "cs") asks, as any other workbook does.
    if (valueOr([&] { return hasKind(cx.excelApp(), WorkbookKind::Summary); }, false)) {
        selectParamSheetAndShowDialog(cx, showForm6);
        return;
    }

    const int answer = cx.ui().msgBox("当前表不是标准的合并汇总表，是否创建一个全新的合并汇总表？   \n\n"
                                      "点击“否”取消创建。这时需要手动查找并打开然后在使用本功能。  ",
                                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1, "通知");
    if (answer != forms::vbYes) return;

    if (!CheckFileExists(templatePath)) {
        cx.ui().msgBox("对不起！该项目模板“汇总项目表.xlt”可能已被删除或者名称被更改。\n\n"
                       "请手动查找并打开，如果下载压缩包也不存在该文件，请与作者联系。",
                       forms::vbOKOnly | forms::vbExclamation, std::string(kPromptTitle));
        return;
    }
    std::optional<xl::Workbook> made;
    skip([&] { made = cx.excelApp().Workbooks().Open(templatePath); });
    skip([&] { cx.excelApp().setVisible(true); });
    // Had the open failed, the active workbook would be the user's own, not a summary workbook:
    // the dialog would then add consolidation sources to the wrong project.
    if (made) selectParamSheetAndShowDialog(cx, showForm6);
}

} // namespace workbook
