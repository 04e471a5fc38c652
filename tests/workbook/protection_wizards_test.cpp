#include "support/project_world.h"

#include "workbook/protection_wizards.h"

#include <functional>
#include <vector>

namespace {

using projtest::Guard;
using projtest::World;

const std::string kQuestionTail = "\n\n点“确定”进行保护；\n\n点“取消”取消保护。 ";

TEST(SheetProtectionWizard, OkProtectsTheActiveSheetCancelLiftsItAndWarns)
{
    World w;
    w.open();
    workbook::unprotectSheet(w.sheet("参数"));
    w.select("参数");
    w.okTo();
    workbook::RunSheetProtectionWizard(w.cx);
    ASSERT_EQ(w.ui.shown().size(), 1u);
    EXPECT_EQ(w.ui.shown()[0].text, "本操作将对当前评估表进行保护或者取消保护！  " + kQuestionTail);
    EXPECT_EQ(w.ui.shown()[0].title, "工作表保护向导");
    EXPECT_EQ(w.ui.shown()[0].style, forms::vbOKCancel | forms::vbInformation);
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Options);
    EXPECT_TRUE(projtest::lockedWith(w.protection("参数"), workbook::kSheetPassword));

    w.ui.closeMsgBox(); // Esc is Cancel
    w.okTo();
    workbook::RunSheetProtectionWizard(w.cx);
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Off);
    ASSERT_EQ(w.ui.shown().size(), 3u);
    EXPECT_EQ(w.ui.shown()[2].title, "警告");
    EXPECT_EQ(w.ui.shown()[2].style, forms::vbOKOnly | forms::vbInformation);
    EXPECT_EQ(w.ui.shown()[2].text,
              "严重警告： \n\n"
              "当前工作表已撤销保护。但绝对不可以在撤销保护后评估表中利用Excel自带功能插入行或删除行；\n"
              "不要取消系统隐藏的行或列或修改隐藏的行或列中系统设定的参数，否则系统将遭到破坏！\n\n"
              "实际上开放本权限的目的是方便你在各评估明细表中自定义公式以适应不同的评估项目。\n\n"
              "*提示：如需要插入行或列，请利用本系统提供的“插入一行”或“插入列”等相关功能来实现。 ");

    // Cancel on a sheet already open: the failed unprotect is skipped, the warning still comes.
    w.ui.answerMsgBox(forms::vbCancel);
    w.okTo();
    workbook::RunSheetProtectionWizard(w.cx);
    EXPECT_EQ(w.ui.shown().size(), 5u);
}

TEST(WorkbookProtectionWizard, OkProtectsTheStructureCancelLiftsItAndWarns)
{
    World w;
    w.open();
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.okTo();
    workbook::RunWorkbookProtectionWizard(w.cx);
    ASSERT_EQ(w.ui.shown().size(), 1u);
    EXPECT_EQ(w.ui.shown()[0].text, "本操作将对本工作簿进行保护或者取消保护！  " + kQuestionTail);
    EXPECT_EQ(w.ui.shown()[0].title, "工作薄保护向导");
    EXPECT_TRUE(w.workbookProtection().structureLocked());
    EXPECT_TRUE(projtest::lockedWith(w.workbookProtection(), workbook::kWorkbookPassword));
    EXPECT_THROW(w.sheet("cs").setVisible(true), office::Error);

    w.ui.answerMsgBox(forms::vbCancel);
    w.okTo();
    workbook::RunWorkbookProtectionWizard(w.cx);
    EXPECT_FALSE(w.workbookProtection().structureLocked());
    ASSERT_EQ(w.ui.shown().size(), 3u);
    EXPECT_EQ(w.ui.shown()[2].text, "严重警告： "
                                    "\n\n当前工作簿已撤销保护。但绝对不可以在评估表中利用Excel自带功能插入表"
                                    "或删除表，否则系统将遭到破坏！ ");
    EXPECT_EQ(w.ui.shown()[2].title, "警告");
}

TEST(ProtectionWizards, RefuseWorkbooksWithoutTheMarker)
{
    const std::vector<std::pair<const char*, std::function<void(shell::Context&)>>> wizards{
        {"sheet", workbook::RunSheetProtectionWizard}, {"workbook", workbook::RunWorkbookProtectionWizard}};
    for (const auto& [what, wizard] : wizards) {
        World w;
        w.app.Workbooks().Add(); // no sheet "cs"
        w.okTo();
        wizard(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u) << what;
        EXPECT_EQ(w.ui.shown()[0].text, " 非标准项目表！  ") << what;
    }
}

// With no spreadsheet application running the kind test cannot be read: the refusal is shown, as
// for any workbook without the marker, rather than the command ending without a word.
TEST(ProtectionWizards, RefuseWhenNoSpreadsheetApplicationRuns)
{
    const std::vector<std::pair<const char*, std::function<void(shell::Context&)>>> wizards{
        {"sheet", workbook::RunSheetProtectionWizard}, {"workbook", workbook::RunWorkbookProtectionWizard}};
    for (const auto& [what, wizard] : wizards) {
        World w;
        w.open();
        w.office.quit(w.office.attach());
        w.okTo();
        wizard(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u) << what;
        EXPECT_EQ(w.ui.shown()[0].text, " 非标准项目表！  ") << what;
        EXPECT_EQ(w.ui.shown()[0].title, "提示") << what;
        EXPECT_FALSE(w.office.isRunning()) << what;
    }
}

} // namespace
