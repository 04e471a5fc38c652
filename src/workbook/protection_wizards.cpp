#include "workbook/protection_wizards.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <functional>
#include <string>

namespace workbook {

using office::holds;
using office::skip;

namespace {

struct Wizard
{
    std::string title;
    std::string firstLine;
    std::function<void(const xl::Application&)> protect;
    std::function<void(const xl::Application&)> unprotect;
    std::string warning;
};

void run(shell::Context& cx, const Wizard& w)
{
    // Without a running spreadsheet application the kind test cannot read "cs"!D1 and refuses.
    xl::Application app;
    skip([&] { app = cx.attachExcel(); });
    if (holds([&] { return !isProjectWorkbook(app); })) {
        ShowNonStandardProjectMsg(cx);
        return;
    }
    const std::string question = w.firstLine + "\n\n点“确定”进行保护；\n\n点“取消”取消保护。 ";
    const int answer = cx.ui().msgBox(question, forms::vbOKCancel | forms::vbInformation, w.title);
    if (answer == forms::vbOK) {
        skip([&] { w.protect(app); });
        return;
    }
    skip([&] { w.unprotect(app); });
    cx.ui().msgBox(w.warning, forms::vbOKOnly | forms::vbInformation, std::string("警告"));
}

} // namespace

void RunSheetProtectionWizard(shell::Context& cx)
{
    run(cx, Wizard{
                "工作表保护向导",
                "本操作将对当前评估表进行保护或者取消保护！  ",
                [](const xl::Application& app) { protectSheet(app.ActiveSheet()); },
                [](const xl::Application& app) { unprotectSheet(app.ActiveSheet()); },
                "严重警告： \n\n"
                "当前工作表已撤销保护。但绝对不可以在撤销保护后评估表中利用Excel自带功能插入行或删除行；\n"
                "不要取消系统隐藏的行或列或修改隐藏的行或列中系统设定的参数，否则系统将遭到破坏！\n\n"
                "实际上开放本权限的目的是方便你在各评估明细表中自定义公式以适应不同的评估项目。\n\n"
                "*提示：如需要插入行或列，请利用本系统提供的“插入一行”或“插入列”等相关功能来实现。 ",
            });
}

void RunWorkbookProtectionWizard(shell::Context& cx)
{
    run(cx, Wizard{
                "工作薄保护向导",
                "本操作将对本工作簿进行保护或者取消保护！  ",
                [](const xl::Application& app) { protectWorkbook(app.ActiveWorkbook()); },
                [](const xl::Application& app) { unprotectWorkbook(app.ActiveWorkbook()); },
                "严重警告： \n\n"
                "当前工作簿已撤销保护。但绝对不可以在评估表中利用Excel自带功能插入表或删除表，否则系统将遭到"
                "破坏！ ",
            });
}

} // namespace workbook
