#include "support/project_world.h"

#include "exchange/backup.h"
#include "exchange/form21.h"
#include "exchange/transfer.h"
#include "tables/pages.h"
#include "tables/subtotals.h"

#include <vector>

namespace {

using exchange::Form21;
using exchange::Form22;
using office::Variant;
using projtest::World;

constexpr long kCashRow = 9;  // 现金: A to I, value block A:G
constexpr long kBankRow = 10; // 银行存款: A to J, value block A:H
constexpr long kLoansRow = 70; // 短期借款: a liability

std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

void activate(World& w, const std::string& book)
{
    w.app.Workbooks(book).Activate();
}

// Names in column B (and an amount in G) of rows first..last of a table of the active project,
// with the pages they need.
void fillRows(World& w, const std::string& table, long first, long last, const std::string& prefix)
{
    w.select(table, "B8");
    while (w.value(table, "A1").number() <= last) // the total row
        ASSERT_TRUE(tables::AddPage(w.cx));
    for (long r = first; r <= last; ++r) {
        w.poke(table, at("B", r), prefix + std::to_string(r));
        w.poke(table, at("G", r), static_cast<double>(r));
    }
}

void useTable(World& w, long row, bool inUse)
{
    w.poke("参数", at("F", row), inUse ? Variant("√") : Variant());
}

// Opens the import dialog on the active workbook and ticks the named sources.
Form21& importDialog(World& w, const std::vector<std::string>& sources)
{
    exchange::ShowImportDialog(w.cx);
    auto* form = w.ui.find<Form21>();
    EXPECT_NE(form, nullptr);
    for (const auto& s : sources)
        w.ui.select(form->List1, s);
    return *form;
}

// Two shares of one master, as the export for division of work makes them: 评估项目表2 carries
// 现金 (two pages), 评估项目表3 carries 银行存款; then a fresh project 评估项目表4 takes both.
TEST(Import, TwoSharesOfOneProjectComeTogetherInAFreshProject)
{
    World w;
    w.open(); // 评估项目表1, the master
    w.select("现金", "B8");
    ASSERT_TRUE(tables::AddPage(w.cx));
    fillRows(w, "现金", 8, 40, "现金");
    fillRows(w, "银行存款", 8, 12, "银行");
    w.poke("参数", "C9", "张三");
    w.poke("参数", "H6", "2024-12-31");
    for (long share : {kCashRow, kBankRow}) {
        activate(w, "评估项目表1");
        useTable(w, kCashRow, share == kCashRow);
        useTable(w, kBankRow, share == kBankRow);
        w.open();
        EXPECT_TRUE(exchange::TransferProjectTables(w.cx, "评估项目表1", exchange::TransferVariant::Export, true).empty());
    }
    w.open(); // 评估项目表4
    auto& form = importDialog(w, {"评估项目表2", "评估项目表3"});
    w.ui.click(form.Command1);

    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(w.ui.find<Form21>(), nullptr);
    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表4");
    EXPECT_EQ(w.value("现金", "A1"), Variant(58.0)) << "the first share arrived page for page";
    EXPECT_EQ(w.value("现金", "B40"), Variant("现金40"));
    EXPECT_EQ(w.value("银行存款", "B8"), Variant("银行8")) << "the second share was appended";
    EXPECT_EQ(w.value("银行存款", "B12"), Variant("银行12"));
    EXPECT_EQ(w.value("银行存款", "B13"), Variant());
    EXPECT_EQ(w.value("参数", "C9"), Variant("张三"));
    EXPECT_EQ(w.value("参数", at("F", kCashRow)), Variant("√")) << "kept in use after the second share";
    EXPECT_EQ(w.value("参数", at("F", kBankRow)), Variant("√"));
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), projtest::Guard::PasswordOnly);
}

// The room of the target table decides the pages added before the rows are appended.
TEST(Import, AppendedRowsGoBelowTheTargetsRowsWithThePagesTheyNeed)
{
    struct Case
    {
        long targetLast; // rows 8..targetLast filled in the one-page target table
        long sourceRows;
        double pagesAfter;
    };
    const std::vector<Case> cases{
        {20, 12, 1},  // exactly the room: no page
        {20, 13, 2},  // one over
        {32, 25, 2},  // a full table: 25 rows need a page
        {32, 26, 3},
    };
    for (const auto& c : cases) {
        World w;
        w.open(); // the source
        fillRows(w, "银行存款", 8, 7 + c.sourceRows, "源");
        w.open(); // the target, holding data
        fillRows(w, "银行存款", 8, c.targetLast, "目标");
        auto& form = importDialog(w, {"评估项目表1"});
        w.ui.click(form.Command1);
        const std::string what = std::to_string(c.targetLast) + "+" + std::to_string(c.sourceRows);
        EXPECT_EQ(w.value("cs", at("I", kBankRow)), Variant(c.pagesAfter)) << what;
        EXPECT_EQ(w.value("银行存款", at("B", c.targetLast)), Variant("目标" + std::to_string(c.targetLast))) << what;
        EXPECT_EQ(w.value("银行存款", at("B", c.targetLast + 1)), Variant("源8")) << what;
        EXPECT_EQ(w.value("银行存款", at("B", c.targetLast + c.sourceRows)),
                  Variant("源" + std::to_string(7 + c.sourceRows)))
            << what;
        EXPECT_TRUE(w.messages().empty()) << what;
    }
}

TEST(Import, TheCheckPassRefusesBeforeAnythingChanges)
{
    struct Case
    {
        const char* what;
        const char* sourceTemplate;
        bool sourceIsTarget;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a declaration workbook", "苇舟申报表.xlt", false,
         "拟导入的表格存在一个或多个苇舟申报表！申报表格请使用“转换为项目表”功能进行转换。如打算使用本功能多表同时"
         "导入，需要将申报表格转为标准项目表后才能使用本功能。 \n\n请重新选择或取消。"},
        {"a summary project", "汇总项目表.xlt", false,
         "拟导入的表格存在一个或多个非标准项目表；或者拟导入标准项目没有打开！请重新选择。 "},
        {"the target itself", "评估项目表.xlt", true, "拟导入的表格不能是当前项目表本身！请重新选择。"},
    };
    for (const auto& c : cases) {
        World w;
        w.open(c.sourceTemplate);
        const std::string source = w.app.ActiveWorkbook().Name();
        w.open();
        fillRows(w, "银行存款", 8, 9, "目标");
        auto& form = importDialog(w, {source});
        if (c.sourceIsTarget) activate(w, source); // the list was filled before this became active
        w.ui.answerMsgBox(forms::vbOK);
        w.ui.click(form.Command1);
        ASSERT_EQ(w.messages().size(), 1u) << c.what;
        EXPECT_EQ(w.messages()[0].text, c.message) << c.what;
        EXPECT_EQ(w.messages()[0].title, "苇舟评估 Ver 4.0") << c.what << ": no title given";
        EXPECT_NE(w.ui.find<Form21>(), nullptr) << c.what << ": the dialog stays open";
        EXPECT_EQ(w.ui.find<exchange::form15>(), nullptr) << c.what;
        if (!c.sourceIsTarget) {
            EXPECT_EQ(w.value("银行存款", "B10"), Variant()) << c.what;
        }
    }
}

// A project holding only liabilities keeps 分类汇总1!C38 at zero; its data still makes the next
// source an append, not a page-for-page transfer over its tables.
TEST(Import, ATargetHoldingOnlyLiabilitiesIsAppendedTo)
{
    World w;
    w.open();
    fillRows(w, "短期借款", 8, 9, "源");
    useTable(w, kLoansRow, true);
    w.open();
    fillRows(w, "短期借款", 8, 10, "目标");
    ASSERT_LE(w.value("分类汇总1", "C38").number(), 1.0);
    auto& form = importDialog(w, {"评估项目表1"});
    w.ui.click(form.Command1);
    EXPECT_EQ(w.value("短期借款", "B8"), Variant("目标8"));
    EXPECT_EQ(w.value("短期借款", "B11"), Variant("源8"));
}

TEST(Import, AShareWithoutImpairmentInputsKeepsTheTargets)
{
    World w;
    w.open(); // a share with data and empty impairment blocks
    fillRows(w, "银行存款", 8, 9, "源");
    w.open();
    fillRows(w, "银行存款", 8, 9, "目标");
    w.poke("资产减值准备", "C8", 100.0);
    auto& form = importDialog(w, {"评估项目表1"});
    w.ui.click(form.Command1);
    EXPECT_EQ(w.value("资产减值准备", "C8"), Variant(100.0));
    EXPECT_EQ(w.value("银行存款", "B10"), Variant("源8"));
}

TEST(SecondImportDialog, AppendsWithItsOwnArithmeticAndShowsThePagesToAdd)
{
    World w;
    w.open();
    fillRows(w, "银行存款", 8, 37, "源"); // 30 rows
    w.open();
    fillRows(w, "银行存款", 8, 20, "目标");
    exchange::ShowSecondImportDialog(w.cx);
    auto* form = w.ui.find<Form22>();
    ASSERT_NE(form, nullptr);
    w.ui.select(form->List1, "评估项目表1");
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.click(form->Command1);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, "1") << "|30 − (32 − 13 − 7)| / 25, rounded up";
    EXPECT_EQ(w.value("cs", at("I", kBankRow)), Variant(2.0));
    EXPECT_EQ(w.value("银行存款", "B21"), Variant("源8"));
    EXPECT_EQ(w.value("银行存款", "B50"), Variant("源37"));
    EXPECT_EQ(w.ui.find<Form22>(), nullptr);
}

TEST(Backup, CarriesTheTablesInUseAndRestoresThroughTheImport)
{
    World w;
    w.open();
    w.select("银行存款", "B8");
    ASSERT_TRUE(tables::AddPage(w.cx));
    tables::AddPageSubtotals(w.cx);
    w.poke("银行存款", "B8", "第一页");
    w.poke("银行存款", "B34", "第二页");
    fillRows(w, "现金", 8, 9, "现金");
    w.poke("参数", "C10", "李四");
    w.poke("资产减值准备", "C8", 7.0);
    useTable(w, 11, false);

    w.ui.answerMsgBox(forms::vbOK);
    w.ui.answerMsgBox(forms::vbOK);
    exchange::BackupProject(w.cx);
    const auto boxes = w.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "项目备份向导");
    EXPECT_EQ(boxes[0].style, forms::vbOKCancel | forms::vbDefaultButton2);
    EXPECT_EQ(boxes[1].text, "数据已成功导出！请用户自行选择存盘路径。需要恢复时新建项目表后请使用“导入数据”功能导入即可。");

    auto backup = w.app.ActiveWorkbook();
    const std::string backupName = backup.Name();
    EXPECT_EQ(backup.Worksheets(1).Name(), "参数");
    EXPECT_EQ(backup.Worksheets(2).Name(), "现金");
    EXPECT_EQ(backup.Worksheets(3).Name(), "银行存款");
    EXPECT_EQ(backup.Worksheets("银行存款").Range("B33").Value(), Variant("第二页")) << "no subtotal rows";
    EXPECT_EQ(backup.Worksheets("参数").Range("C10").Value(), Variant("李四"));
    EXPECT_EQ(backup.Worksheets("银行存款").Range("B7").Value(), Variant("开户银行")) << "row 6 where row 7 is empty";

    w.open(); // a new project takes the backup back
    auto& form = importDialog(w, {backupName});
    w.ui.click(form.Command1);
    EXPECT_EQ(w.value("银行存款", "B33"), Variant("第二页"));
    EXPECT_EQ(w.value("现金", "B9"), Variant("现金9"));
    EXPECT_EQ(w.value("参数", "C10"), Variant("李四"));
    EXPECT_EQ(w.value("资产减值准备", "C8"), Variant(7.0));
    EXPECT_EQ(w.value("参数", at("F", 11)), Variant()) << "a table the backup did not use stays unused";
}

TEST(Backup, CancelAndRefusedKindsChangeNothing)
{
    {
        World w;
        w.open();
        w.ui.answerMsgBox(forms::vbCancel);
        exchange::BackupProject(w.cx);
        EXPECT_EQ(w.app.Workbooks().Count(), 1);
    }
    for (const char* templ : {"收益法.xlt", "汇总项目表.xlt"}) {
        World w;
        w.open(templ);
        exchange::BackupProject(w.cx);
        EXPECT_TRUE(w.messages().empty()) << templ;
        EXPECT_EQ(w.app.Workbooks().Count(), 1) << templ;
    }
}

} // namespace
