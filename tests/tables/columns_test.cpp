#include "support/project_world.h"

#include "forms/constants.h"
#include "tables/columns.h"
#include "tables/form3.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "workbook/registry.h"

#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;

// 应收账款: A 序号 · B 名称 · C 内容 · D 发生日期 · E 账龄 … I; row 17 of the list.
constexpr const char* kTable = "应收账款";

const std::string kInsertConfirm =
    "您即将在当前明细表的光标所在处插入列进行自定义明细表，这对适应不同的评估项目提供了极大的灵活性。\n\n"
    "注意：系统仅允许您在Ｃ列后进行插入，插入后将不可恢复！确定继续插入列吗？  ";
const std::string kInsertRefusal =
    "对不起！光标所在列系统不允许插入列，系统只允许在Ｃ列之后进行插入。请重新定位插入点。";
const std::string kDeleteConfirm =
    "警告:\n\n您即将在当前明细表的光标所在处删除该列，删除后将不可恢复！\n\n继续删除吗？  ";
const std::string kDeleteRefusal =
    "对不起！光标所在列系统不允许删除，系统只允许在Ｃ列之后进行删除。请重新定位删除点。";

// Marks each of the columns A to H in row 10 with its own letter, so that moves show.
void markColumns(World& w)
{
    for (char c = 'A'; c <= 'H'; ++c)
        w.poke(kTable, std::string(1, c) + "10", std::string("col") + c);
}

std::string rowTen(World& w)
{
    std::string s;
    for (char c = 'A'; c <= 'I'; ++c) {
        const Variant v = w.value(kTable, std::string(1, c) + "10");
        s += v.isEmpty() ? std::string("-") : office::vb::CStr(v).substr(3);
    }
    return s;
}

// The selection, then the cursor inside it.
void selectCells(World& w, const std::string& selection, const std::string& cursor)
{
    w.select(kTable, selection);
    w.sheet(kTable).Range(cursor).Activate();
}

struct ColumnCase
{
    const char* what;
    void (*command)(shell::Context&);
    std::string selection, cursor;
    int answer;
    std::vector<std::string> messages;
    std::string rowTen; // columns A to I of row 10 afterwards, "-" for an empty cell
};

TEST(ColumnCommands, ConfirmRefuseAndEditTheSelectedColumns)
{
    const std::vector<ColumnCase> cases{
        {"insert at D, one cell",
         tables::InsertTableColumn,
         "D12",
         "D12",
         forms::vbOK,
         {kInsertConfirm},
         "ABC-DEFGH"},
        {"insert at D to F",
         tables::InsertTableColumn,
         "D12:F12",
         "D12",
         forms::vbOK,
         {kInsertConfirm},
         "ABC---DEF"},
        {"delete D to F",
         tables::DeleteTableColumn,
         "D12:F12",
         "E12",
         forms::vbOK,
         {kDeleteConfirm},
         "ABCGH----"},
        {"delete at D, one cell",
         tables::DeleteTableColumn,
         "D12",
         "D12",
         forms::vbOK,
         {kDeleteConfirm},
         "ABCEFGH--"},
        {"insert in C: refused after the confirmation",
         tables::InsertTableColumn,
         "C12",
         "C12",
         forms::vbOK,
         {kInsertConfirm, kInsertRefusal},
         "ABCDEFGH-"},
        {"delete in C: refused after the confirmation",
         tables::DeleteTableColumn,
         "C12",
         "C12",
         forms::vbOK,
         {kDeleteConfirm, kDeleteRefusal},
         "ABCDEFGH-"},
        {"insert cancelled",
         tables::InsertTableColumn,
         "D12",
         "D12",
         forms::vbCancel,
         {kInsertConfirm},
         "ABCDEFGH-"},
        {"delete cancelled",
         tables::DeleteTableColumn,
         "D12",
         "D12",
         forms::vbCancel,
         {kDeleteConfirm},
         "ABCDEFGH-"},
        // the cursor alone would allow it; the selection reaches the identity columns
        {"insert with A to E selected, cursor in D",
         tables::InsertTableColumn,
         "A12:E12",
         "D12",
         forms::vbOK,
         {kInsertConfirm, kInsertRefusal},
         "ABCDEFGH-"},
        {"delete with B to E selected, cursor in E",
         tables::DeleteTableColumn,
         "B12:E12",
         "E12",
         forms::vbOK,
         {kDeleteConfirm, kDeleteRefusal},
         "ABCDEFGH-"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        markColumns(w);
        const Variant a1 = w.sheet(kTable).Range("A1").Formula();
        const Variant settingsL = w.value("cs", "L17");
        selectCells(w, c.selection, c.cursor);
        w.ui.answerMsgBox(c.answer);
        if (c.messages.size() > 1) w.okTo();

        c.command(w.cx);

        EXPECT_EQ(w.ui.messages(), c.messages) << c.what;
        EXPECT_EQ(rowTen(w), c.rowTen) << c.what;
        EXPECT_EQ(w.sheet(kTable).Range("A1").Formula(), a1) << c.what << ": system cells stay in A";
        EXPECT_EQ(w.value("cs", "L17"), settingsL) << c.what << ": the settings keep their letters";
        if (c.rowTen != "ABCDEFGH-") {
            EXPECT_EQ(projtest::guardOf(w.protection(kTable)), Guard::PasswordOnly) << c.what;
        }
        EXPECT_EQ(w.ui.pendingAnswers(), 0u) << c.what;
    }
}

TEST(ColumnCommands, MessageStyles)
{
    World w;
    w.open();
    selectCells(w, "C12", "C12");
    w.ui.answerMsgBox(forms::vbOK);
    w.okTo();
    tables::DeleteTableColumn(w.cx);
    ASSERT_EQ(w.ui.shown().size(), 2u);
    EXPECT_EQ(w.ui.shown()[0].title, "警告");
    EXPECT_EQ(w.ui.shown()[0].style, forms::vbOKCancel | forms::vbExclamation);
    EXPECT_EQ(w.ui.shown()[1].title, "提示");
    EXPECT_EQ(w.ui.shown()[1].style, forms::vbOKOnly | forms::vbExclamation);

    World v;
    v.open();
    v.select(kTable, "D12");
    v.ui.answerMsgBox(forms::vbCancel);
    tables::InsertTableColumn(v.cx);
    ASSERT_EQ(v.ui.shown().size(), 1u);
    EXPECT_EQ(v.ui.shown()[0].title, "提示");
    EXPECT_EQ(v.ui.shown()[0].style, forms::vbOKCancel | forms::vbQuestion);
}

TEST(ColumnCommands, SilentOutsideAPagedTableOfAProject)
{
    struct Case
    {
        const char* what;
        std::string sheet, cell;
        std::string letterMark; // written into cs!B1
    };
    const std::vector<Case> cases{
        {"summary sheet (J FALSE)", "汇总表", "D10", ""},
        {"parameter sheet (not a table)", "参数", "D10", ""},
        {"letters workbook", kTable, "D10", "询证函"},
    };
    for (const auto& c : cases) {
        for (auto command : {tables::InsertTableColumn, tables::DeleteTableColumn}) {
            World w;
            w.open();
            w.poke("cs", "B1", c.letterMark);
            w.poke(c.sheet, "E10", "keep");
            w.select(c.sheet, c.cell);
            command(w.cx);
            EXPECT_TRUE(w.ui.shown().empty()) << c.what;
            EXPECT_EQ(w.value(c.sheet, "E10"), Variant("keep")) << c.what;
        }
    }
}

TEST(InsertTableColumn, NewColumnIsBlankAndFormattedLikeItsLeftNeighbour)
{
    World w;
    w.open();
    auto ws = w.sheet(kTable);
    workbook::unprotectSheet(ws);
    ws.Range("C:C").setColumnWidth(17);
    workbook::protectSheet(ws);
    w.poke(kTable, "F9", "copied");
    ws.Range("F9").Copy(); // a pending copy must not be inserted instead of blank cells
    w.select(kTable, "D9");
    w.okTo();
    tables::InsertTableColumn(w.cx);
    EXPECT_TRUE(w.value(kTable, "D9").isEmpty());
    EXPECT_EQ(w.value(kTable, "G9"), Variant("copied"));
    EXPECT_DOUBLE_EQ(ws.Range("D9").ColumnWidth().number(), 17);
}

// Beside a code column (Text) the new column counts: its number format is General, the rest of its
// look is the code column's; beside any other column it keeps the neighbour's number format.
TEST(InsertTableColumn, BesideACodeColumnTheNewColumnCounts)
{
    struct Case
    {
        const char* at;
        const char* left;
        const char* typed;
        Variant value;
        Variant format;
    };
    // 银行存款: C 账号 (Text), G 账面价值 (an amount)
    const std::vector<Case> cases = {
        {"D9", "C9", "1,000.50", 1000.5, "General"},
        {"D9", "C9", "=1+1", 2.0, "General"},
        {"H9", "G9", "12", 12.0, Variant()}, // Variant(): the left neighbour's
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        auto ws = w.sheet("银行存款");
        ASSERT_EQ(ws.Range("C9").NumberFormat(), Variant("@"));
        w.select("银行存款", c.at);
        w.okTo();
        tables::InsertTableColumn(w.cx);
        const Variant expected = c.format.isEmpty() ? ws.Range(c.left).NumberFormat() : c.format;
        EXPECT_EQ(ws.Range(c.at).NumberFormat(), expected) << c.at;
        EXPECT_EQ(ws.Range(c.at).HorizontalAlignment(), ws.Range(c.left).HorizontalAlignment()) << c.at;
        EXPECT_EQ(ws.Range(c.at).Font().Name(), ws.Range(c.left).Font().Name()) << c.at;
        w.poke("银行存款", c.at, c.typed);
        EXPECT_EQ(w.value("银行存款", c.at), c.value) << c.at << " " << c.typed;
    }
}

TEST(InsertTableColumn, BuildingsTableWithColumnIVInUseStaysAsItWas)
{
    // IV holds the generation marks: the grid has no room to push them right.
    World w;
    w.open();
    w.poke("房屋建筑物", "IV8", "√");
    w.poke("房屋建筑物", "E8", "keep");
    w.select("房屋建筑物", "E8");
    w.okTo();
    tables::InsertTableColumn(w.cx);
    EXPECT_EQ(w.value("房屋建筑物", "E8"), Variant("keep"));
    EXPECT_EQ(w.value("房屋建筑物", "IV8"), Variant("√"));
    EXPECT_NE(projtest::guardOf(w.protection("房屋建筑物")), Guard::Off);
}

// Row 1 as the page commands read it, cell by cell: formulas as written, values as typed.
std::string systemRow(World& w, const std::string& sheet)
{
    std::string s;
    for (const char* c : {"A1", "B1", "D1", "P1", "Q1", "R1", "S1", "T1", "U1", "V1", "IU1", "IV1"})
        s += std::string(c) + "=" + office::vb::CStr(w.sheet(sheet).Range(c).Formula()) + " ";
    return s;
}

// The hidden system row stays where the page commands read it, whichever columns move, with the
// states users have: two pages with page subtotals, the building sheet's choice in D1.
TEST(ColumnCommands, SystemRowStaysAtItsAddresses)
{
    struct Case
    {
        const char* what;
        void (*command)(shell::Context&);
        std::string sheet, selection;
    };
    const std::vector<Case> cases{
        {"insert at D", tables::InsertTableColumn, kTable, "D12"},
        {"insert D to F", tables::InsertTableColumn, kTable, "D12:F12"},
        {"delete D", tables::DeleteTableColumn, kTable, "D12"},
        {"delete Q and R, under the system cells", tables::DeleteTableColumn, kTable, "Q12:R12"},
        {"insert on the buildings table", tables::InsertTableColumn, "房屋建筑物", "E12"},
        {"delete on the buildings table", tables::DeleteTableColumn, "房屋建筑物", "D12"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.select(c.sheet, "C8");
        EXPECT_TRUE(tables::AddPage(w.cx)) << c.what;
        tables::AddPageSubtotals(w.cx);
        if (c.sheet == "房屋建筑物") w.poke(c.sheet, "D1", "2");
        const std::string before = systemRow(w, c.sheet);
        w.select(c.sheet, c.selection);
        w.okTo();
        c.command(w.cx);
        EXPECT_EQ(systemRow(w, c.sheet), before) << c.what;
        EXPECT_EQ(w.value(c.sheet, "Q1"), Variant(true)) << c.what;
        EXPECT_EQ(w.value(c.sheet, "R1"), Variant(w.value(c.sheet, "A1").number() - 2)) << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection(c.sheet)), Guard::PasswordOnly) << c.what;
    }
}

// After 插入列 the page commands still find the last data row: a page with data is not deleted
// without the question, and page subtotals survive for the next page.
TEST(ColumnCommands, PageCommandsStillWorkAfterAColumnEdit)
{
    World w;
    w.open();
    w.select(kTable, "C8");
    EXPECT_TRUE(tables::AddPage(w.cx));
    w.poke(kTable, "B40", "page two");
    w.select(kTable, "D12");
    w.okTo();
    tables::InsertTableColumn(w.cx);
    w.ui.answerInputBox("1");
    w.ui.answerMsgBox(forms::vbCancel);
    tables::DeletePages(w.cx);
    ASSERT_FALSE(w.ui.shown().empty());
    EXPECT_EQ(w.ui.shown().back().text, "拟删除的最后一页存在数据，继续删除吗？  ");
    EXPECT_EQ(w.value(kTable, "B40"), Variant("page two"));
    EXPECT_EQ(w.value(kTable, "B1"), Variant(2.0));

    tables::AddPageSubtotals(w.cx);
    w.select(kTable, "D12");
    w.okTo();
    tables::InsertTableColumn(w.cx);
    w.select(kTable, "C8");
    EXPECT_TRUE(tables::AddPage(w.cx));
    const double a1 = w.value(kTable, "A1").number();
    EXPECT_EQ(a1, 8 + 26 * 3);
    EXPECT_EQ(w.value(kTable, "R1"), Variant(a1 - 2)) << "the last data row sits above the last subtotal row";
    EXPECT_EQ(w.value(kTable, "Q1"), Variant(true));
}

// ---- Form3 ----

tables::Form3& openWidthDialog(World& w)
{
    tables::ShowColumnWidthDialog(w.cx);
    auto* form = w.ui.find<tables::Form3>();
    if (!form) throw std::runtime_error("Form3 not open");
    return *form;
}

TEST(Form3, ShowsTheCursorColumnWidth)
{
    World w;
    w.open();
    auto ws = w.sheet(kTable);
    workbook::unprotectSheet(ws);
    ws.Range("F:F").setColumnWidth(10);
    workbook::protectSheet(ws);
    w.select(kTable, "F12");
    auto& form = openWidthDialog(w);
    EXPECT_EQ(form.caption(), "调整列宽");
    EXPECT_EQ(form.Text1.text(), "10");
    EXPECT_EQ(form.defaultButton(), nullptr);
    EXPECT_EQ(form.cancelButton(), nullptr);

    // the toolbar again while it is open: the same dialog, the typed text kept
    w.ui.type(form.Text1, "40");
    w.select(kTable, "G12");
    tables::ShowColumnWidthDialog(w.cx);
    EXPECT_EQ(w.ui.find<tables::Form3>(), &form);
    EXPECT_EQ(form.Text1.text(), "40");
}

TEST(Form3, NotOpenedOutsideAPagedTable)
{
    World w;
    w.open();
    w.select("汇总表", "D10");
    tables::ShowColumnWidthDialog(w.cx);
    EXPECT_EQ(w.ui.find<tables::Form3>(), nullptr);
}

TEST(Form3, WidthIsSetOrRefusedAndTheSheetProtectedAgain)
{
    struct Case
    {
        const char* what;
        std::string typed;
        double width; // of F and G afterwards
        bool message;
    };
    const std::vector<Case> cases{
        {"a width", "12.5", 12.5, false}, {"too wide", "300", 10, true}, {"negative", "-1", 10, true},
        {"not a number", "宽", 10, true}, {"empty", "", 10, true},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        auto ws = w.sheet(kTable);
        workbook::unprotectSheet(ws);
        ws.Range("F:G").setColumnWidth(10);
        workbook::protectSheet(ws);
        w.select(kTable, "F12:G12");
        auto& form = openWidthDialog(w);
        w.ui.type(form.Text1, c.typed);
        if (c.message) w.okTo();
        w.ui.click(form.Command1);

        EXPECT_DOUBLE_EQ(ws.Range("F1").ColumnWidth().number(), c.width) << c.what;
        EXPECT_DOUBLE_EQ(ws.Range("G1").ColumnWidth().number(), c.width) << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection(kTable)), Guard::Options) << c.what;
        EXPECT_EQ(w.ui.find<tables::Form3>(), nullptr) << c.what << ": closed";
        if (c.message) {
            ASSERT_EQ(w.ui.shown().size(), 2u) << c.what; // the form, then the box
            EXPECT_EQ(w.ui.shown()[1].text, "列宽范围为0-255个字符.请输入正确的列宽！") << c.what;
            EXPECT_EQ(w.ui.shown()[1].title, "评估表") << c.what;
            EXPECT_EQ(w.ui.shown()[1].style, forms::vbOKOnly) << c.what;
        } else {
            EXPECT_EQ(w.ui.messages().size(), 0u) << c.what;
        }
    }
}

TEST(Form3, FitWidensTheSelectedColumnsToTheirContent)
{
    World w;
    w.open();
    auto ws = w.sheet(kTable);
    workbook::unprotectSheet(ws);
    ws.Range("F:G").setColumnWidth(3);
    workbook::protectSheet(ws);
    w.poke(kTable, "F12", "一段相当长的说明文字");
    w.poke(kTable, "G12", "12345678");
    w.select(kTable, "F12:G12");
    auto& form = openWidthDialog(w);
    w.ui.click(form.Command2);
    const double f = ws.Range("F1").ColumnWidth().number();
    const double g = ws.Range("G1").ColumnWidth().number();
    EXPECT_GT(f, 18);
    EXPECT_GT(g, 8);
    EXPECT_GT(f, g);
    EXPECT_EQ(projtest::guardOf(w.protection(kTable)), Guard::Options);
    EXPECT_EQ(w.ui.find<tables::Form3>(), nullptr);
}

TEST(Form3, CancelChangesNothing)
{
    World w;
    w.open();
    auto ws = w.sheet(kTable);
    w.select(kTable, "F12");
    const double before = ws.Range("F1").ColumnWidth().number();
    auto& form = openWidthDialog(w);
    w.ui.type(form.Text1, "40");
    w.ui.click(form.Command3);
    EXPECT_DOUBLE_EQ(ws.Range("F1").ColumnWidth().number(), before);
    EXPECT_EQ(w.ui.find<tables::Form3>(), nullptr);
}

} // namespace
