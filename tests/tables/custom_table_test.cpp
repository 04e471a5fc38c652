#include "support/project_world.h"

#include "office/automation/failure.h"
#include "tables/custom_table.h"
#include "tables/form17.h"
#include "templates/catalogue.h"
#include "templates/check.h"
#include "workbook/registry.h"

#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;
using tables::Form17;
namespace calc = office::calc;
namespace vb = office::vb;

constexpr const char* kFirstNotice =
    "    *用户定义的表已经成功生成！系统大部分功能可以使用。但有以下几点将会受到影响用户需要注意：";

std::string listedAt(int row)
{
    return std::string(templates::projectTables().atRow(row)->tab);
}

// A paged table of the list from row 14 on, in use or not.
int firstOffered(bool inUse)
{
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.rowOf(i) >= templates::band::kFirstUserRow && list.entries[i].inUse == inUse)
            return list.rowOf(i);
    throw std::logic_error("no such table in the project list");
}

std::string fR1C1(World& w, const std::string& sheet, const std::string& cell)
{
    return vb::CStr(w.sheet(sheet).Range(cell).FormulaR1C1());
}

long sheetIndex(World& w, const std::string& name)
{
    return w.sheet(name).Index();
}

bool rowHidden(World& w, const std::string& sheet, long row)
{
    return w.sheet(sheet).Rows(row).Hidden().boolean();
}

const calc::Workbook& model(World& w)
{
    auto wb = w.app.ActiveWorkbook();
    return dynamic_cast<office::excel::Workbook&>(*wb.object()).model();
}

std::vector<std::string> templateCheck(World& w)
{
    const auto& wb = model(w);
    return templates::checkProjectWorkbook(
        wb, [&wb](const calc::Sheet& s, calc::CellPos p) -> std::optional<templates::FormulaText> {
            const auto* c = s.cell(p);
            if (!c || !c->hasFormula()) return std::nullopt;
            return templates::FormulaText{calc::formulaText(wb, s, p, calc::Notation::R1C1),
                                          calc::Notation::R1C1};
        });
}

// A project workbook with Form17 open on it.
struct Dialog
{
    World w;
    Form17* form = nullptr;

    explicit Dialog(const char* templateName = "评估项目表.xlt")
    {
        w.open(templateName);
        tables::ShowCustomTableDialog(w.cx);
        form = w.ui.find<Form17>();
    }
    void fill(const std::string& name, const std::string& columns, const std::string& labels,
              const std::string& sums)
    {
        w.ui.type(form->Text1, name);
        w.ui.type(form->Text2, columns);
        w.ui.type(form->Text3, labels);
        w.ui.type(form->Text4, sums);
    }
    // OK, answering the closing notice.
    void ok()
    {
        w.okTo();
        w.ui.click(form->Command1);
    }
};

TEST(ShowCustomTableDialog, OpensOnTheParameterSheetWithTheTablesFromRow14)
{
    Dialog d;
    ASSERT_NE(d.form, nullptr);
    EXPECT_EQ(d.w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(d.form->caption(), "用户自定义评估表");
    EXPECT_EQ(d.form->Text1.text(), "新建评估表");
    EXPECT_EQ(d.form->Text2.text(), "8");
    EXPECT_EQ(d.form->Text3.text(), "AB");
    EXPECT_EQ(d.form->Text4.text(), "CDE");
    const auto list = templates::projectTables();
    ASSERT_EQ(d.form->Combo1.listCount(), list.lastRow() - templates::band::kFirstUserRow + 1);
    EXPECT_EQ(d.form->Combo1.list(0), listedAt(14));
    EXPECT_EQ(d.form->Combo1.listIndex(), 0);
}

TEST(ShowCustomTableDialog, EndsSilentlyForLettersAndSummaryWorkbooks)
{
    for (const char* name : {"往来询证函.xlt", "汇总项目表.xlt"}) {
        Dialog d(name);
        EXPECT_EQ(d.form, nullptr) << name;
        EXPECT_TRUE(d.w.ui.shown().empty()) << name;
    }
}

TEST(ShowCustomTableDialog, EmptyListBelowRow14OffersNothingAndOkRefuses)
{
    World w;
    w.open();
    w.poke("参数", "B14", "");
    tables::ShowCustomTableDialog(w.cx);
    auto* form = w.ui.find<Form17>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Combo1.listCount(), 0);
    EXPECT_EQ(form->Combo1.listIndex(), -1);
    const long sheets = w.app.ActiveWorkbook().Sheets().Count();
    w.okTo();
    w.ui.click(form->Command1);
    ASSERT_EQ(w.ui.shown().size(), 2u);
    EXPECT_EQ(w.ui.shown().back().text, "请选择新表位于其前的评估表！");
    EXPECT_EQ(w.app.ActiveWorkbook().Sheets().Count(), sheets);
}

TEST(Form17, DefaultFieldsBuildAOnePageTableBeforeTheChosenOne)
{
    const int row = firstOffered(true);
    const std::string chosen = listedAt(row);
    const std::string r = std::to_string(row), next = std::to_string(row + 1);
    Dialog d;
    World& w = d.w;
    w.ui.select(d.form->Combo1, chosen);
    const long chosenIndex = sheetIndex(w, chosen);
    d.ok();
    w.app.Calculate();

    EXPECT_EQ(w.ui.find<Form17>(), nullptr);
    const std::string t = "新建评估表";
    EXPECT_EQ(w.app.ActiveSheet().Name(), t);
    EXPECT_EQ(sheetIndex(w, t), chosenIndex);
    EXPECT_EQ(sheetIndex(w, chosen), chosenIndex + 1);

    auto ws = w.sheet(t);
    EXPECT_EQ(vb::CStr(ws.Range("A2").Value()), "新建评估表评估明细表");
    EXPECT_EQ(ws.Range("A2").MergeArea().Address(), "$A$2:$H$2");
    EXPECT_EQ(ws.Range("A2").Font().Name().string(), "隶书");
    EXPECT_EQ(vb::CStr(ws.Range("A33").Value()), "小      计");
    EXPECT_EQ(vb::CStr(ws.Range("A34").Value()), "合      计");
    EXPECT_EQ(ws.Range("A33").MergeArea().Address(), "$A$33:$B$33");
    EXPECT_EQ(ws.Range("A34").MergeArea().Address(), "$A$34:$B$34");
    EXPECT_EQ(vb::CStr(ws.Range("A60").Value()), "小      计");
    for (const char* c : {"C", "D", "E"}) {
        const std::string col = c;
        EXPECT_EQ(fR1C1(w, t, col + "33"), "=SUM(R[-25]C:R[-1]C)") << c;
        EXPECT_EQ(fR1C1(w, t, col + "34"), "=SUM(R[-26]C:R[-1]C)/2") << c;
        EXPECT_EQ(fR1C1(w, t, col + "60"), "=SUM(R[-25]C:R[-1]C)") << c;
    }
    EXPECT_TRUE(ws.Range("F33").FormulaR1C1().string().empty());
    for (const char* cell : {"A33", "E33", "A34", "E34", "A60", "E60"})
        EXPECT_TRUE(ws.Range(cell).Locked().boolean()) << cell;
    for (const char* cell : {"A8", "H32", "F33", "H34", "A35", "H59", "F60"})
        EXPECT_FALSE(ws.Range(cell).Locked().boolean()) << cell;
    EXPECT_EQ(ws.Range("A6").Borders(7).LineStyle().number(), 1);
    EXPECT_EQ(ws.Range("H7").Borders(10).LineStyle().number(), 1);
    EXPECT_EQ(ws.Range("C20").Font().Name().string(), "Arial Narrow");

    EXPECT_EQ(vb::CStr(ws.PageSetup().PrintArea()), "$A$8:$H$34");
    EXPECT_EQ(ws.Range("A1").Value().number(), 34);
    EXPECT_EQ(ws.Range("B1").Value().number(), 1);
    EXPECT_TRUE(ws.Range("Q1").Value().boolean());
    EXPECT_EQ(ws.Range("R1").Value().number(), 32);
    EXPECT_EQ(ws.Range("S1").Value().number(), 33);
    for (long row : {1L, 35L, 59L, 60L})
        EXPECT_TRUE(rowHidden(w, t, row)) << row;
    for (long row : {2L, 8L, 33L, 34L})
        EXPECT_FALSE(rowHidden(w, t, row)) << row;
    EXPECT_FALSE(w.app.ActiveWindow().DisplayGridlines());
    EXPECT_FALSE(w.app.ActiveWindow().DisplayZeros());

    // Registered in the chosen table's row of both sheets; the chosen table moved one row down.
    EXPECT_EQ(vb::CStr(w.value("参数", "B" + r)), t);
    EXPECT_EQ(vb::CStr(w.value("参数", "F" + r)), "√");
    EXPECT_EQ(w.sheet("参数").Range("B" + r).Font().ColorIndex().number(), 3);
    EXPECT_EQ(vb::CStr(w.value("参数", "B" + next)), chosen);
    EXPECT_EQ(vb::CStr(w.value("cs", "B" + r)), t);
    EXPECT_EQ(vb::CStr(w.value("cs", "B" + next)), chosen);
    EXPECT_EQ(w.value("cs", "I" + r).number(), 1);
    EXPECT_TRUE(w.value("cs", "J" + r).boolean());
    EXPECT_TRUE(w.value("cs", "K" + r).boolean());
    EXPECT_TRUE(w.value("cs", "N" + r).boolean());
    EXPECT_EQ(vb::CStr(w.value("cs", "L" + r)), "H");
    EXPECT_EQ(vb::CStr(w.value("cs", "M" + r)), "CDE");
    EXPECT_FALSE(w.value("cs", "AR" + r).boolean());
    EXPECT_EQ(fR1C1(w, "cs", "R" + r), "=IF(参数!RC[-12]<>0,RC[-9],0)");
    EXPECT_EQ(fR1C1(w, "cs", "S" + r), "=SUM(R4C18:R[-1]C[-1])+1");
    EXPECT_EQ(fR1C1(w, "cs", "U" + r), fR1C1(w, "cs", "U" + std::to_string(row - 1)));

    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::PasswordOnly);
    EXPECT_EQ(projtest::guardOf(w.protection("cs")), Guard::PasswordOnly);
    EXPECT_TRUE(projtest::lockedWith(w.protection("cs"), workbook::kSheetPassword));
    EXPECT_EQ(projtest::guardOf(w.protection(t)), Guard::Off);
    EXPECT_TRUE(w.workbookProtection().structureLocked());

    ASSERT_EQ(w.ui.shown().size(), 2u); // the form, then the notice
    const auto& notice = w.ui.shown().back();
    EXPECT_EQ(notice.title, "提示");
    EXPECT_EQ(notice.style, forms::vbOKOnly);
    EXPECT_TRUE(notice.text.starts_with(std::string(kFirstNotice) + "\n\n    1、自定义表的格式"));
    EXPECT_TRUE(notice.text.ends_with(
        "\n\n    6、同时由于是自定义的明细表，这些数据将无法刷新至报告和说明中。需用户手动处理！"));
}

// The table pushed down by the new row kept a first-page sum ending above it, so both tables
// started on the same page.
TEST(Form17, FirstPageNumbersOfTheNewTableAndTheNextOneFollowOn)
{
    Dialog d;
    World& w = d.w;
    const double before = w.value("cs", "S14").number();
    d.ok();
    w.app.Calculate();
    EXPECT_EQ(w.value("cs", "R14").number(), 1);
    EXPECT_EQ(w.value("cs", "S14").number(), before);
    EXPECT_EQ(w.value("cs", "S15").number(), before + 1);
    EXPECT_EQ(fR1C1(w, "cs", "S15"), "=SUM(R4C18:R[-1]C[-1])+1");
}

TEST(Form17, TheNewTablePassesTheTemplateCheckOnceProtected)
{
    struct Case
    {
        std::string name, columns, labels, sums;
    };
    const std::vector<Case> cases = {
        {"新建评估表", "8", "AB", "CDE"}, // the dialog's first fields: C summed next to the labels
        {"自建表", "12", "ab", " FGk "},  // lower case and blanks around the letters
    };
    for (const auto& c : cases) {
        Dialog d;
        World& w = d.w;
        d.fill(c.name, c.columns, c.labels, c.sums);
        d.ok();
        w.app.Calculate();
        // The table is left unprotected; the next table command protects it.
        workbook::protectSheet(w.sheet(c.name));
        w.select("参数");
        EXPECT_EQ(templateCheck(w), std::vector<std::string>{}) << c.name;
    }
}

TEST(Form17, RefusesBadFieldsBeforeChangingAnything)
{
    struct Case
    {
        const char* what;
        std::string name, columns, labels, sums;
        const char* message;
    };
    const std::string chosen = listedAt(14);
    const std::vector<Case> cases = {
        {"empty name", "", "8", "AB", "CDE", "请输入评估表的名称！"},
        {"leading blank", " 表", "8", "AB", "CDE", "评估表名称的首尾不能有空格！"},
        {"trailing blank", "表 ", "8", "AB", "CDE", "评估表名称的首尾不能有空格！"},
        {"32 characters", std::string(32, 'x'), "8", "AB", "CDE", "评估表名称不能超过31个字符！"},
        {"colon", "a:b", "8", "AB", "CDE", "评估表名称不能含有以下字符：: \\ / ? * [ ]"},
        {"bracket", "a]", "8", "AB", "CDE", "评估表名称不能含有以下字符：: \\ / ? * [ ]"},
        {"slash", "a/b", "8", "AB", "CDE", "评估表名称不能含有以下字符：: \\ / ? * [ ]"},
        {"equals first", "=a", "8", "AB", "CDE", "评估表名称不能以“=”或“'”开头！"},
        {"apostrophe first", "'a", "8", "AB", "CDE", "评估表名称不能以“=”或“'”开头！"},
        {"apostrophe last", "x'", "8", "AB", "CDE", "评估表名称不能以“'”结尾！"},
        {"a sheet's name", "Cs", "8", "AB", "CDE", "已有同名的工作表或评估表，请换一个名称！"},
        {"a listed table", chosen, "8", "AB", "CDE", "已有同名的工作表或评估表，请换一个名称！"},
        {"no columns", "表", "0", "AB", "CDE", "列数应为1至26之间的数！"},
        {"27 columns", "表", "27", "AB", "CDE", "列数应为1至26之间的数！"},
        {"no number", "表", "x", "AB", "CDE", "列数应为1至26之间的数！"},
        {"ten thousand nines", "表", std::string(10000, '9'), "AB", "CDE", "列数应为1至26之间的数！"},
        {"label beyond last", "表", "4", "AE", "C", "合计占用列应为A至最后一列之间的列字母！"},
        {"label not a letter", "表", "8", "A1", "CDE", "合计占用列应为A至最后一列之间的列字母！"},
        {"label empty", "表", "8", "  ", "CDE", "合计占用列应为A至最后一列之间的列字母！"},
        {"sum beyond last", "表", "4", "AB", "CDE", "需求和的列应为A至最后一列之间的列字母！"},
        {"sum with a blank inside", "表", "8", "AB", "C DE", "需求和的列应为A至最后一列之间的列字母！"},
        {"no sums", "表", "8", "AB", "", "需求和的列应为A至最后一列之间的列字母！"},
        {"sum inside labels", "表", "8", "AC", "CDE", "需求和的列不能在合计占用列之内！"},
        {"sum repeated", "表", "8", "AB", "CDC", "需求和的列不能重复！"},
    };
    for (const auto& c : cases) {
        Dialog d;
        const long sheets = d.w.app.ActiveWorkbook().Sheets().Count();
        d.fill(c.name, c.columns, c.labels, c.sums);
        d.w.okTo();
        d.w.ui.click(d.form->Command1);
        ASSERT_EQ(d.w.ui.shown().size(), 2u) << c.what;
        const auto& m = d.w.ui.shown().back();
        EXPECT_EQ(m.text, c.message) << c.what;
        EXPECT_EQ(m.title, "提示") << c.what;
        EXPECT_EQ(m.style, forms::vbOKOnly | forms::vbInformation) << c.what;
        EXPECT_EQ(d.w.ui.find<Form17>(), d.form) << c.what;
        EXPECT_EQ(d.w.app.ActiveWorkbook().Sheets().Count(), sheets) << c.what;
        EXPECT_EQ(vb::CStr(d.w.value("参数", "B14")), chosen) << c.what;
        EXPECT_EQ(projtest::guardOf(d.w.protection("参数")), Guard::Options) << c.what;
        EXPECT_TRUE(d.w.workbookProtection().structureLocked()) << c.what;
    }
}

TEST(Form17, NamesThatLookLikeNumbersOrDatesStayText)
{
    for (const char* name : {"2024", "2024-1-1", "TRUE"}) {
        Dialog d;
        d.fill(name, "5", "A", "BCE");
        d.ok();
        EXPECT_EQ(d.w.value("参数", "B14"), Variant(std::string(name))) << name;
        EXPECT_EQ(d.w.value("cs", "B14"), Variant(std::string(name))) << name;
        EXPECT_EQ(d.w.app.ActiveSheet().Name(), name);
        EXPECT_EQ(workbook::GetTableSetting(d.w.cx, "L"), Variant("E")) << name;
    }
}

TEST(Form17, LabelsOverOneOrThreeColumnsAndSumsOutOfOrder)
{
    Dialog d;
    World& w = d.w;
    d.fill("宽表", "10", "ABC", "JD");
    d.ok();
    w.app.Calculate();
    auto ws = w.sheet("宽表");
    EXPECT_EQ(ws.Range("A33").MergeArea().Address(), "$A$33:$C$33");
    EXPECT_EQ(ws.Range("A60").MergeArea().Address(), "$A$60:$C$60");
    EXPECT_EQ(vb::CStr(ws.Range("A60").Value()), "小      计");
    // Locked through the rightmost summed column, whatever the order typed.
    for (const char* cell : {"J33", "J34", "J60", "D34"})
        EXPECT_TRUE(ws.Range(cell).Locked().boolean()) << cell;
    EXPECT_EQ(vb::CStr(w.value("cs", "M14")), "JD");
    workbook::protectSheet(ws);
    w.select("参数");
    EXPECT_EQ(templateCheck(w), std::vector<std::string>{});
}

TEST(Form17, HiddenChosenTableTakesTheSheetBeforeTheActiveOneButTheListRowBeforeItself)
{
    const int row = firstOffered(false);
    const std::string chosen = listedAt(row);
    Dialog d;
    World& w = d.w;
    w.ui.select(d.form->Combo1, chosen);
    const long paramIndex = sheetIndex(w, "参数");
    d.ok();
    EXPECT_EQ(sheetIndex(w, "新建评估表"), paramIndex);
    EXPECT_EQ(vb::CStr(w.value("参数", "B" + std::to_string(row))), "新建评估表");
    EXPECT_EQ(vb::CStr(w.value("参数", "B" + std::to_string(row + 1))), chosen);
    EXPECT_EQ(vb::CStr(w.value("cs", "B" + std::to_string(row))), "新建评估表");
}

TEST(Form17, APendingCopyOfWholeRowsIsNotInsertedIntoTheLists)
{
    Dialog d;
    World& w = d.w;
    const double listEnd = w.value("cs", "B3").number();
    w.sheet("参数").Rows("5:6").Copy();
    d.ok();
    w.app.Calculate();
    EXPECT_EQ(w.value("cs", "B3").number(), listEnd + 1);
    EXPECT_EQ(vb::CStr(w.value("参数", "B15")), listedAt(14));
    EXPECT_EQ(vb::CStr(w.value("cs", "B15")), listedAt(14));
    EXPECT_EQ(vb::CStr(w.value("参数", "B16")), listedAt(15));
}

TEST(Form17, CancelChangesNothing)
{
    Dialog d;
    const long sheets = d.w.app.ActiveWorkbook().Sheets().Count();
    d.w.ui.click(d.form->Command2);
    EXPECT_EQ(d.w.ui.find<Form17>(), nullptr);
    EXPECT_EQ(d.w.app.ActiveWorkbook().Sheets().Count(), sheets);
    EXPECT_EQ(vb::CStr(d.w.value("参数", "B14")), listedAt(14));
    EXPECT_EQ(d.w.ui.shown().size(), 1u);
}

// The build itself, past the dialog's checks: a sheet that cannot be named or a table that is no
// longer listed stops it with the protection set again and nothing left behind.
TEST(BuildCustomTable, StopsWhenTheSheetCannotBeNamedOrTheRowIsGone)
{
    struct Case
    {
        const char* what;
        std::string name, before;
    };
    const std::vector<Case> cases = {
        {"name in use", "参数", listedAt(14)},
        {"table not listed", "新表", "没有这张表"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        const long sheets = w.app.ActiveWorkbook().Sheets().Count();
        const double listEnd = w.value("cs", "B3").number();
        tables::CustomTable t{c.name, 'H', 'B', "CDE", c.before};
        EXPECT_FALSE(tables::BuildCustomTable(w.cx, t)) << c.what;
        EXPECT_EQ(w.app.ActiveWorkbook().Sheets().Count(), sheets) << c.what;
        EXPECT_EQ(w.value("cs", "B3").number(), listEnd) << c.what;
        EXPECT_NE(projtest::guardOf(w.protection("参数")), Guard::Off) << c.what;
        EXPECT_TRUE(w.workbookProtection().structureLocked()) << c.what;
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
    }
}

} // namespace

namespace {

// The dialog is modeless: by the time OK is pressed the office may be gone or another workbook
// active. Neither may be changed, nor may a wrong message name the fields.
TEST(Form17, OkWithTheOfficeGoneClosesAndWithAnotherWorkbookRefuses)
{
    {
        Dialog d;
        d.w.office.quit(d.w.office.attach());
        d.w.ui.click(d.form->Command1);
        EXPECT_EQ(d.w.ui.find<Form17>(), nullptr);
        EXPECT_EQ(d.w.ui.shown().size(), 1u);
    }
    {
        Dialog d;
        auto other = d.w.app.Workbooks().Add();
        const long sheets = other.Sheets().Count();
        d.w.okTo();
        d.w.ui.click(d.form->Command1);
        ASSERT_EQ(d.w.ui.shown().size(), 2u);
        EXPECT_EQ(d.w.ui.shown().back().text, "请选择新表位于其前的评估表！");
        EXPECT_EQ(other.Sheets().Count(), sheets);
    }
}

} // namespace
