// The grid and the desktop's clipboard: a copy gives other programs the cells' text, tab-separated
// as spreadsheets exchange it, beside the office's own copy; text another program copied is pasted
// from the active cell as if typed into each cell.

#include "fixture.h"

#include "office/host/windows/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace wintest;

TEST(ClipboardText, RowsAndCellsAsSpreadsheetsExchangeThem)
{
    forms::testing::qtApp();
    struct Case
    {
        const char* text;
        std::vector<QStringList> rows;
    };
    const std::vector<Case> cases = {
        {"名称\t金额\n现金\t1,000\n", {{"名称", "金额"}, {"现金", "1,000"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"一行无结尾", {{"一行无结尾"}}},
        {"a\t\tc\n\n", {{"a", "", "c"}, {""}}},
        {"\"两\n行\"\t\"有\"\"引号\"\"\"\n", {{"两\n行", "有\"引号\""}}},
        {"短\n长\t行\n", {{"短"}, {"长", "行"}}},
        {"", {}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(windows::parseTabSeparated(QString::fromUtf8(k.text)), k.rows) << k.text;
        const QString text = QString::fromUtf8(k.text);
        if (text.endsWith('\n') && !text.contains('\r')) {
            EXPECT_EQ(windows::tabSeparated(k.rows), text) << "written back: " << k.text;
        }
    }
}

TEST(GridClipboard, CopyGivesOtherProgramsTheTextAndPasteTakesTheirs)
{
    Office o;
    auto s = o.sheet();
    s.Range("B2").setValue(1234.5);
    s.Range("B2").setNumberFormat("#,##0.00");
    s.Range("C2").setValue("现金");
    s.Range("B3").setFormula("=B2*2");
    s.Range("C3").setValue("含\t制表符");
    o.windows->sync();
    QClipboard* desktop = QGuiApplication::clipboard();

    // the cells as they show: formatted numbers, results of formulas
    o.click("B2");
    o.click("C3", Qt::ShiftModifier);
    o.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(desktop->text().toStdString(), "1,234.50\t现金\n2469\t\"含\t制表符\"\n");

    // pasted in the office again: the office's own copy, the formula moved with it
    o.click("E5");
    o.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.Range("E6").Formula(), "=E5*2");

    // another program's text: each cell as typed, a Text-format column keeping its text
    s.Range("H:H").setNumberFormat("@");
    desktop->setText("编号\t代码\t金额\n001\t001\t1,000\n002\t002\t=1+1\n");
    o.click("G10");
    o.key(Qt::Key_V, Qt::ControlModifier);
    struct Cell
    {
        const char* at;
        Variant value;
    };
    for (const Cell& c : {Cell{"G10", Variant("编号")}, Cell{"I10", Variant("金额")}, Cell{"G11", Variant(1.0)},
                          Cell{"H11", Variant("001")}, Cell{"I11", Variant(1000.0)}, Cell{"H12", Variant("002")},
                          Cell{"I12", Variant(2.0)}})
        EXPECT_EQ(o.value(c.at), c.value) << c.at;

    // refused whole where a cell may not be written: nothing changes
    s.Range("A20:C20").setLocked(false);
    s.Range("B21").setValue("原样");
    s.Protect("");
    desktop->setText("甲\t乙\n丙\t丁\n");
    o.click("A20");
    EXPECT_NE(answeringBox([&] { o.key(Qt::Key_V, Qt::ControlModifier); }), "");
    EXPECT_EQ(o.value("A20"), Variant());
    EXPECT_EQ(o.value("B21"), Variant("原样"));
}
