#include "support/project_world.h"

#include "exchange/form19.h"
#include "exchange/transfer.h"
#include "tables/custom_table.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "workbook/protection.h"

#include <stdexcept>
#include <vector>

namespace {

using exchange::Form19;
using office::Variant;
using projtest::Guard;
using projtest::World;

// Rows of the project list (参数 B and cs) as the template ships them.
constexpr long kCashRow = 9;   // 现金: A to I, value block A:G
constexpr long kBankRow = 10;  // 银行存款: A to J, value block A:H
constexpr long kNotesRow = 16; // 应收票据: A to K, value block A:I

constexpr const char* kQuestion = "系统已经成功的导出数据，是否继续导出其他科目数据？";
constexpr const char* kNotStandard = "非标准项目表！或者标准项目表没有打开。请打开标准项目在试用本功能。 ";

std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

// Gives the active project's table `pages` pages (or page subtotals), as the user does.
void pagesOf(World& w, const std::string& table, int pages, bool subtotals = false)
{
    w.select(table, "B8");
    for (int p = 1; p < pages; ++p)
        ASSERT_TRUE(tables::AddPage(w.cx));
    if (subtotals) tables::AddPageSubtotals(w.cx);
}

// Opens the dialog on the active project and leaves exactly `ticked` entries ticked.
Form19& openDialog(World& w, const std::vector<std::string>& ticked)
{
    exchange::ShowExportDialog(w.cx);
    auto* form = w.ui.find<Form19>();
    if (!form) throw std::runtime_error("the dialog did not open"); // fails the test, not a crash
    for (int k = 0; k < form->List1.listCount(); ++k) {
        const bool want = std::find(ticked.begin(), ticked.end(), form->List1.list(k)) != ticked.end();
        if (want != form->List1.selected(k)) want ? w.ui.select(form->List1, k) : w.ui.deselect(form->List1, k);
    }
    return *form;
}

TEST(Export, TicksStayInTheSourceAndTheTickedTablesArriveInANewProject)
{
    World w;
    w.open();
    pagesOf(w, "银行存款", 2);
    w.poke("银行存款", "B8", "工行");
    w.poke("银行存款", "G8", 100);
    w.poke("银行存款", "H8", 110);
    w.poke("银行存款", "J8", "活期");
    w.poke("银行存款", "G9", "=1+1");
    w.poke("银行存款", "B33", "建行");
    w.poke("银行存款", "G33", 5);
    w.poke("参数", "C10", "张三");
    w.poke("参数", "H5", "某某有限公司");

    auto& form = openDialog(w, {"银行存款"});
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(form.Command1);

    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表2");
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(w.value("银行存款", "A1"), Variant(58.0)) << "two pages";
    EXPECT_EQ(w.value("银行存款", "B8"), Variant("工行"));
    EXPECT_EQ(w.value("银行存款", "H8"), Variant(110.0));
    EXPECT_EQ(w.value("银行存款", "J8"), Variant("活期")) << "the last column";
    EXPECT_EQ(w.value("银行存款", "G9"), Variant(2.0));
    EXPECT_FALSE(w.sheet("银行存款").Range("G9").HasFormula().boolean()) << "values only";
    EXPECT_EQ(w.value("银行存款", "B33"), Variant("建行"));
    EXPECT_EQ(w.value("参数", "C10"), Variant("张三"));
    EXPECT_EQ(w.value("参数", "H5"), Variant("某某有限公司"));
    EXPECT_EQ(w.value("参数", at("F", kBankRow)), Variant("√"));
    EXPECT_EQ(w.value("参数", at("F", kCashRow)), Variant());
    EXPECT_EQ(office::vb::CLng(w.sheet("现金").Visible()), 0) << "not exported: hidden";
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::PasswordOnly);
    EXPECT_EQ(projtest::guardOf(w.protection("银行存款")), Guard::Options);
    EXPECT_TRUE(w.workbookProtection().structureLocked());

    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, kQuestion);
    EXPECT_EQ(w.messages()[0].title, "通知");
    EXPECT_EQ(w.messages()[0].style, forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2);
    EXPECT_EQ(w.ui.find<Form19>(), nullptr) << "No unloads the dialog";

    w.app.Workbooks("评估项目表1").Activate();
    EXPECT_EQ(w.value("参数", at("F", kCashRow)), Variant()) << "the source keeps the user's ticks";
    EXPECT_EQ(w.value("参数", at("F", kBankRow)), Variant("√"));
}

// Texts arrive as the texts they were, whatever the new workbook's cells would make of them typed:
// an account number in the Text column, and codes, models and dates kept as text in General columns.
TEST(Export, TextsArriveAsTheyWere)
{
    World w;
    w.open();
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"C8", "6222021234567890123"}, // 账号: a Text column
        {"B8", "'001"},                // 开户银行, General: behind the user's apostrophe
        {"J8", "'1-2"},                // 备注, the last column
        {"J9", "'2024.10"},
        {"B9", "'3/4"},
        {"B10", "'=1+1"},
    };
    for (const auto& [cell, typed] : cells)
        w.poke("银行存款", cell, typed);
    w.poke("参数", "H6", "'2024-06");

    auto& form = openDialog(w, {"银行存款"});
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(form.Command1);
    ASSERT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表2");
    for (const auto& [cell, typed] : cells) {
        const std::string text = typed.starts_with("'") ? typed.substr(1) : typed;
        EXPECT_EQ(w.value("银行存款", cell), Variant(text)) << cell;
    }
    EXPECT_EQ(w.value("参数", "H6"), Variant("2024-06"));
}

TEST(Export, ASourceTableLosesItsPageSubtotalsBeforeItsValuesAreTaken)
{
    World w;
    w.open();
    pagesOf(w, "银行存款", 2, true);
    w.poke("银行存款", "B8", "第一页");
    w.poke("银行存款", "B34", "第二页"); // first row of page 2 under 26-row pages

    auto& form = openDialog(w, {"银行存款"});
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(form.Command1);

    EXPECT_EQ(w.value("银行存款", "B33"), Variant("第二页"));
    EXPECT_NE(w.value("银行存款", "B32"), Variant("小      计"));
    w.app.Workbooks("评估项目表1").Activate();
    EXPECT_EQ(w.value("cs", at("K", kBankRow)), Variant(false));
    EXPECT_EQ(w.value("银行存款", "B33"), Variant("第二页"));
}

TEST(Export, YesGoesBackToTheSourceWithTheTicksAndASecondClickMakesAnotherWorkbook)
{
    World w;
    w.open();
    auto& form = openDialog(w, {"现金", "应收票据"});
    w.ui.answerMsgBox(forms::vbYes);
    w.ui.click(form.Command1);
    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表1");
    auto* again = w.ui.find<Form19>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->visible());
    EXPECT_TRUE(again->List1.selected(0));

    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(again->Command1);
    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表3");
    EXPECT_EQ(w.value("参数", at("F", kNotesRow)), Variant("√"));
}

TEST(Export, RefusesWhatIsNotAStandardProject)
{
    for (const char* templ : {"汇总项目表.xlt", ""}) {
        World w;
        if (*templ) w.open(templ);
        w.ui.answerMsgBox(forms::vbOK);
        exchange::ShowExportDialog(w.cx);
        EXPECT_EQ(w.ui.find<Form19>(), nullptr) << templ;
        ASSERT_EQ(w.messages().size(), 1u) << templ;
        EXPECT_EQ(w.messages()[0].text, kNotStandard);
        EXPECT_EQ(w.messages()[0].style, forms::vbOKOnly | forms::vbInformation);
        EXPECT_EQ(w.messages()[0].title, "提示");
    }
}

TEST(Export, AllTicksOrClearsEveryEntryFromTheFirstOne)
{
    World w;
    w.open();
    auto& form = openDialog(w, {"现金", "应收票据"});
    w.ui.click(form.Command2);
    for (int k = 0; k < form.List1.listCount(); ++k)
        EXPECT_FALSE(form.List1.selected(k)) << k;
    w.ui.click(form.Command2);
    for (int k = 0; k < form.List1.listCount(); ++k)
        EXPECT_TRUE(form.List1.selected(k)) << k;
    EXPECT_EQ(form.List1.list(0), "现金") << "the list starts at row 9";
}

// A table the user defined in the source shifts every later row of its list; pairing by name
// keeps each table's pages and data with its own name, and the warning names what could not go.
TEST(Export, TablesPairByNameAndAUserDefinedTableIsNamedAsNotTransferred)
{
    World w;
    w.open();
    tables::CustomTable mine{"自定义表", 'E', 'B', "E", "应收票据"};
    w.select("参数");
    ASSERT_TRUE(tables::BuildCustomTable(w.cx, mine));
    pagesOf(w, "应收票据", 3);
    w.poke("应收票据", "B58", "第三页");
    w.poke("应收票据", "K8", "备注");

    auto& form = openDialog(w, {"应收票据", "自定义表"});
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(form.Command1);

    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表2");
    EXPECT_EQ(w.value("应收票据", "A1"), Variant(83.0)) << "three pages";
    EXPECT_EQ(w.value("应收票据", "B58"), Variant("第三页"));
    EXPECT_EQ(w.value("应收票据", "K8"), Variant("备注"));
    EXPECT_EQ(w.value("参数", at("F", kNotesRow)), Variant("√"));
    ASSERT_EQ(w.messages().size(), 2u);
    EXPECT_EQ(w.messages()[0].text, "以下评估表的数据未能转入，请核实后手工补录：\n\n自定义表");
    EXPECT_EQ(w.messages()[0].style, forms::vbOKOnly | forms::vbExclamation);
    EXPECT_EQ(w.messages()[1].text, kQuestion);
}

TEST(Export, AtOkTheActiveWorkbookMustListTheSameTables)
{
    struct Case
    {
        const char* what;
        const char* otherTemplate; // made active after the dialog opened
        bool customTable;          // the other workbook gains a user-defined table
        const char* message;
    };
    const std::vector<Case> cases{
        {"a summary project", "汇总项目表.xlt", false, kNotStandard},
        {"a project listing other tables", "评估项目表.xlt", true, "当前工作簿的评估表与导出列表不一致，请重新打开本功能。"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        auto& form = openDialog(w, {"现金"});
        w.open(c.otherTemplate);
        if (c.customTable) {
            w.select("参数");
            ASSERT_TRUE(tables::BuildCustomTable(w.cx, {"自定义表", 'E', 'B', "E", "现金"}));
        }
        const std::string other = w.app.ActiveWorkbook().Name();
        const Variant markBefore = w.value("参数", "F9");
        w.ui.answerMsgBox(forms::vbOK);
        w.ui.click(form.Command1);
        ASSERT_EQ(w.messages().size(), 1u) << c.what;
        EXPECT_EQ(w.messages()[0].text, c.message) << c.what;
        EXPECT_EQ(w.ui.find<Form19>(), nullptr) << c.what;
        EXPECT_EQ(w.app.ActiveWorkbook().Name(), other) << c.what << ": no new workbook";
        EXPECT_EQ(w.value("参数", "F9"), markBefore) << c.what;
    }
}

// Without a workbook at 确定 the gate refuses with its own message; without an office the click
// ends silently. Either way no workbook is made.
TEST(Export, OkWithoutAWorkbookOrAnOffice)
{
    for (const bool officeGone : {false, true}) {
        World w;
        w.open();
        auto& form = openDialog(w, {"现金"});
        w.app.ActiveWorkbook().Close(false);
        ASSERT_EQ(w.app.Workbooks().Count(), 0);
        if (officeGone) w.office.quit(w.office.attach());
        else w.ui.answerMsgBox(forms::vbOK);
        w.ui.click(form.Command1);
        if (officeGone) {
            EXPECT_TRUE(w.messages().empty());
        } else {
            ASSERT_EQ(w.messages().size(), 1u);
            EXPECT_EQ(w.messages()[0].text, kNotStandard);
            EXPECT_EQ(w.app.Workbooks().Count(), 0);
        }
    }
}

TEST(Export, WithoutTheProjectTemplateNothingIsTransferredAndTheUserIsTold)
{
    World w;
    w.open();
    shell::Context noTemplates{w.connection, w.ui, w.ui, "/nowhere", w.clock};
    exchange::ShowExportDialog(noTemplates);
    auto* form = w.ui.find<Form19>();
    ASSERT_NE(form, nullptr);
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.click(form->Command1);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, "对不起！该项目模板“评估项目表.xlt”可能已被删除或者名称被更改。\n\n"
                                    "请手动查找并打开，如果下载压缩包也不存在该文件，请与作者联系。");
    EXPECT_EQ(w.app.Workbooks().Count(), 1);
    EXPECT_EQ(w.ui.find<Form19>(), nullptr);
    EXPECT_EQ(w.value("参数", at("F", kCashRow)), Variant("√")) << "the stored ticks stay";
}

// The conversion and the first import call the step directly.
TEST(TransferProjectTables, VariantsDifferInFirstRowMarksLastColumnAndImpairmentInputs)
{
    World w;
    w.open(); // the source
    pagesOf(w, "银行存款", 2);
    w.poke("银行存款", "B33", "第二页");
    w.poke("银行存款", "J8", "备注");
    w.poke("参数", at("F", kBankRow), "x"); // in use, but not with "√"
    w.poke("参数", "F8", "");
    w.poke("资产减值准备", "C8", 12.5);
    w.open(); // the target
    w.poke("资产减值准备", "C8", Variant());

    std::vector<std::string> progress;
    exchange::TransferProgress receiver{[&](const std::string& t) { progress.push_back(t); },
                                        [&] { progress.push_back("(end)"); }};
    const auto missing = exchange::TransferProjectTables(w.cx, "评估项目表1", exchange::TransferVariant::FirstImport,
                                                         true, &receiver);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(w.value("银行存款", "A1"), Variant(33.0)) << "a mark other than √ is not imported";
    EXPECT_EQ(w.value("资产减值准备", "C8"), Variant(12.5));
    EXPECT_EQ(w.value("参数", "F8"), Variant("√")) << "row 8 is not visited by the first import";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "现金");
    EXPECT_EQ(progress.back(), "(end)");
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "银行存款"), 0);

    w.open(); // a second target, for the conversion
    const auto converted =
        exchange::TransferProjectTables(w.cx, "评估项目表1", exchange::TransferVariant::Conversion, true);
    EXPECT_TRUE(converted.empty());
    EXPECT_EQ(w.value("银行存款", "A1"), Variant(58.0)) << "any mark counts";
    EXPECT_EQ(w.value("银行存款", "B33"), Variant("第二页"));
    EXPECT_EQ(w.value("银行存款", "J8"), Variant("备注"));
    EXPECT_EQ(w.value("参数", "F8"), Variant()) << "row 8 takes the source's mark";
    EXPECT_EQ(w.value("资产减值准备", "C8"), Variant(12.5));
}

} // namespace
