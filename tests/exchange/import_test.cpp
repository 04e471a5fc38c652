#include "support/project_world.h"

#include "exchange/backup.h"
#include "exchange/form21.h"
#include "exchange/transfer.h"
#include "tables/custom_table.h"
#include "tables/pages.h"
#include "workbook/registry.h"
#include "tables/subtotals.h"

#include <stdexcept>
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
    if (!form) throw std::runtime_error("the dialog did not open"); // fails the test, not a crash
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

// A share holding a table the user defined in it, appended to a master that does not list that
// table: the rows of the tables both list arrive, and the warning names the one that could not,
// once, after the last source, by either dialog.
TEST(Import, AppendingATableTheTargetDoesNotListIsNamedInTheWarning)
{
    for (const bool second : {false, true}) {
        const char* what = second ? "导入" : "导入数据";
        World w;
        w.open(); // the share
        fillRows(w, "银行存款", 8, 9, "源");
        w.select("参数");
        ASSERT_TRUE(tables::BuildCustomTable(w.cx, {"应收其他", 'E', 'B', "E", "应收票据"})) << what;
        useTable(w, workbook::FindTableRow(w.cx, "应收其他"), true);
        w.poke("应收其他", "B8", "张三");
        w.poke("应收其他", "E8", 120.0);
        w.open(); // the master, holding data
        fillRows(w, "银行存款", 8, 9, "目标");

        w.ui.answerMsgBox(forms::vbOK);
        w.ui.answerMsgBox(forms::vbOK);
        if (second) {
            exchange::ShowSecondImportDialog(w.cx);
            auto* form = w.ui.find<Form22>();
            ASSERT_NE(form, nullptr);
            w.ui.select(form->List1, "评估项目表1");
            w.ui.click(form->Command1);
        } else {
            w.ui.click(importDialog(w, {"评估项目表1"}).Command1);
        }
        EXPECT_EQ(w.value("银行存款", "B10"), Variant("源8")) << what;
        ASSERT_FALSE(w.messages().empty()) << what;
        EXPECT_EQ(w.messages().back().text, "以下评估表的数据未能转入，请核实后手工补录：\n\n应收其他") << what;
        EXPECT_EQ(w.messages().back().title, "提示") << what;
    }
}

// The append import's pass over the marks colours the mark of a table in use; a table that
// neither workbook uses has its name turned black and its (empty) mark left as it was.
TEST(Import, AnUnusedTableKeepsTheColourOfItsMark)
{
    World w;
    w.open();
    fillRows(w, "银行存款", 8, 9, "源");
    useTable(w, 11, false);
    w.open();
    fillRows(w, "银行存款", 8, 9, "目标");
    useTable(w, 11, false);
    auto params = w.sheet("参数");
    workbook::unprotectSheet(params);
    params.Range(at("F", 11)).Font().setColorIndex(5);
    params.Range(at("B", 11)).Font().setColorIndex(5);
    workbook::protectSheetPasswordOnly(params);
    w.ui.click(importDialog(w, {"评估项目表1"}).Command1);
    EXPECT_EQ(w.value("参数", at("F", 11)), Variant());
    EXPECT_EQ(office::vb::CLng(params.Range(at("B", 11)).Font().ColorIndex()), 1);
    EXPECT_EQ(office::vb::CLng(params.Range(at("F", 11)).Font().ColorIndex()), 5);
    EXPECT_EQ(office::vb::CLng(params.Range(at("F", kBankRow)).Font().ColorIndex()), 3);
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

// A source table's has-data value ("cs"!U) that is empty, not a number or rounds to 0 brings no
// rows; one that rounds to 1 brings them.
TEST(Import, TheSourcesHasDataValueDecidesWhetherItsRowsCome)
{
    const std::vector<std::pair<Variant, bool>> cases{
        {Variant(""), false}, {Variant("有"), false}, {Variant(0.5), false}, {Variant(0.6), true}};
    for (const auto& [u, arrives] : cases) {
        World w;
        w.open();
        fillRows(w, "银行存款", 8, 9, "源");
        w.poke("cs", at("U", kBankRow), u);
        w.open();
        fillRows(w, "银行存款", 8, 9, "目标");
        w.ui.click(importDialog(w, {"评估项目表1"}).Command1);
        EXPECT_EQ(w.value("银行存款", "B10"), arrives ? Variant("源8") : Variant()) << u.debugString();
        EXPECT_TRUE(w.messages().empty()) << u.debugString();
    }
}

// "an error occurred" tells of failed page work only; a copy that fails is named in the warning.
TEST(Import, OnlyFailedPageWorkShowsAnErrorOccurred)
{
    struct Case
    {
        const char* what;
        bool sourceSide; // the fault is made in the source, else in the target
        const char* sheet;
        std::string cell;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"the room cannot be read", false, "银行存款", "R1", {"an error occurred"}},
        {"the copy fails", true, "cs", at("AA", kBankRow), {"以下评估表的数据未能转入，请核实后手工补录：\n\n银行存款"}},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        fillRows(w, "银行存款", 8, 9, "源");
        if (c.sourceSide) w.poke(c.sheet, c.cell, "?");
        w.open();
        fillRows(w, "银行存款", 8, 9, "目标");
        if (!c.sourceSide) w.poke(c.sheet, c.cell, "?");
        for (std::size_t k = 0; k < c.messages.size(); ++k)
            w.ui.answerMsgBox(forms::vbOK);
        w.ui.click(importDialog(w, {"评估项目表1"}).Command1);
        std::vector<std::string> shown;
        for (const auto& m : w.messages())
            shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages) << c.what;
    }
}

// A table whose data did not arrive from two sources is named once, after the last source.
TEST(Import, TheWarningComesOnceAfterTheLastSource)
{
    World w;
    for (int k = 0; k < 2; ++k) {
        w.open();
        fillRows(w, "银行存款", 8, 9, "源");
        w.rename("银行存款", "银行");
    }
    w.open();
    fillRows(w, "银行存款", 8, 9, "目标");
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.click(importDialog(w, {"评估项目表1", "评估项目表2"}).Command1);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, "以下评估表的数据未能转入，请核实后手工补录：\n\n银行存款");
    EXPECT_EQ(w.ui.find<Form21>(), nullptr);
}

// Every first import takes the source's marks over, the third entry of the list as the first.
TEST(Import, AFirstImportFromTheThirdEntryTakesItsMarksOver)
{
    World w;
    w.open();
    w.open(); // two empty shares: the target still holds no data after them
    w.open();
    fillRows(w, "银行存款", 8, 9, "源");
    for (long r = 9; r <= 89; ++r)
        useTable(w, r, r == kBankRow);
    w.open();
    w.ui.click(importDialog(w, {"评估项目表1", "评估项目表2", "评估项目表3"}).Command1);
    EXPECT_EQ(w.value("银行存款", "B9"), Variant("源9"));
    long ticked = 0;
    for (long r = 9; r <= 89; ++r)
        ticked += w.value("参数", at("F", r)) == Variant("√");
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(w.value("参数", at("F", kBankRow)), Variant("√"));
}

Form22& secondDialog(World& w)
{
    exchange::ShowSecondImportDialog(w.cx);
    auto* form = w.ui.find<Form22>();
    if (!form) throw std::runtime_error("the dialog did not open"); // fails the test, not a crash
    return *form;
}

// Into a fresh project the second dialog imports page for page, without the page message.
TEST(SecondImportDialog, AFreshProjectTakesTheFirstSourcePageForPage)
{
    World w;
    w.open();
    fillRows(w, "银行存款", 8, 40, "源"); // two pages
    w.open();
    auto& form = secondDialog(w);
    w.ui.select(form.List1, "评估项目表1");
    w.ui.click(form.Command1);
    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(w.value("cs", at("I", kBankRow)), Variant(2.0));
    EXPECT_EQ(w.value("银行存款", "B40"), Variant("源40"));
    EXPECT_EQ(w.ui.find<Form22>(), nullptr);
}

// Cancel changes nothing and lets the office go; the next command attaches again.
TEST(SecondImportDialog, CancelChangesNothingAndDropsTheOffice)
{
    World w;
    w.open();
    fillRows(w, "银行存款", 8, 9, "源");
    w.open();
    auto& form = secondDialog(w);
    w.ui.select(form.List1, "评估项目表1");
    ASSERT_TRUE(w.cx.hasExcelApp());
    w.ui.click(form.Command2);
    EXPECT_EQ(w.ui.find<Form22>(), nullptr);
    EXPECT_FALSE(w.cx.hasExcelApp());
    EXPECT_EQ(w.value("银行存款", "B8"), Variant());
    EXPECT_TRUE(w.messages().empty());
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

// Rows appended from a backup, whose columns are General, keep the target's Text format on the code
// column: the account number arrives as text, and a code typed there later stays a code.
TEST(Backup, RowsAppendedFromABackupKeepTheCodeColumnsTextFormat)
{
    World w;
    w.open();
    fillRows(w, "银行存款", 8, 9, "源");
    w.poke("银行存款", "C8", "6222021234567890123");
    w.okTo(2);
    exchange::BackupProject(w.cx);
    const std::string backupName = w.app.ActiveWorkbook().Name();

    w.open(); // a project holding data: the backup is appended
    fillRows(w, "银行存款", 8, 10, "目标");
    auto& form = importDialog(w, {backupName});
    w.ui.click(form.Command1);
    ASSERT_EQ(w.value("银行存款", "B11"), Variant("源8"));
    EXPECT_EQ(w.value("银行存款", "C11"), Variant("6222021234567890123"));
    for (const char* cell : {"C11", "C12"})
        EXPECT_EQ(w.sheet("银行存款").Range(cell).NumberFormat(), Variant("@")) << cell;
    EXPECT_EQ(projtest::guardOf(w.protection("银行存款")), projtest::Guard::PasswordOnly) << "as it was";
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
