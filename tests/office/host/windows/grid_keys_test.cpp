// The keys of the grid and the name box, as a spreadsheet user expects them: Tab and Enter move
// the active cell whether a cell is being edited or not, and the keyboard stays in the grid; what
// is typed into the name box selects, and never reaches a cell.

#include "fixture.h"

#include "office/automation/vb.h"

using namespace wintest;

namespace {

// Keys as the keyboard delivers them: to the widget that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
}

void typeText(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        Office::keys(focus, QString(ch));
    }
}

struct ShownOffice : Office
{
    ShownOffice()
    {
        window().show();
        window().activateWindow();
        (void)QTest::qWaitForWindowActive(&window());
        grid().setFocus();
        settle();
    }
};

} // namespace

TEST(GridKeys, TabAndEnterMoveTheActiveCellEditingOrNot)
{
    ShownOffice o;
    o.click("C5");
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* active;
    };
    const std::vector<Step> steps = {
        {"Tab", [] { press(Qt::Key_Tab); }, "$D$5"},
        {"Shift+Tab", [] { press(Qt::Key_Backtab, Qt::ShiftModifier); }, "$C$5"},
        {"Enter", [] { press(Qt::Key_Return); }, "$C$6"},
        {"Shift+Enter", [] { press(Qt::Key_Return, Qt::ShiftModifier); }, "$C$5"},
        {"typed, then Tab", [] { typeText("12345.67"), press(Qt::Key_Tab); }, "$D$5"},
        {"typed, then Shift+Tab", [] { typeText("8"), press(Qt::Key_Backtab, Qt::ShiftModifier); }, "$C$5"},
        {"Shift+Enter again", [] { press(Qt::Key_Return, Qt::ShiftModifier); }, "$C$4"},
        {"typed, then Shift+Enter", [] { typeText("9"), press(Qt::Key_Return, Qt::ShiftModifier); }, "$C$3"},
        {"Tab, then typed", [] { press(Qt::Key_Tab), typeText("6"), press(Qt::Key_Return); }, "$D$4"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(o.xl.ActiveCell().Address(), s.active) << s.name;
        EXPECT_TRUE(o.grid().isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == &o.grid())
            << s.name << ": the keyboard stays in the grid";
    }
    EXPECT_EQ(o.value("C5"), Variant(12345.67)) << "nothing typed after a Tab is lost";
    EXPECT_EQ(o.value("D5"), Variant(8.0));
    EXPECT_EQ(o.value("C4"), Variant(9.0));
    EXPECT_EQ(o.value("D3"), Variant(6.0)) << "typed into the cell Tab moved to";
}

TEST(NameBox, GoesWhereItIsToldAndNeverWritesACell)
{
    ShownOffice o;
    o.sheet().Range("A1").setValue("原样");
    o.xl.ActiveWorkbook().Names().Add("合计", "=Sheet2!$B$3:$C$4");
    o.windows->sync();
    o.click("A1");
    struct Case
    {
        const char* typed;
        const char* sheet;
        const char* selection;
        const char* active;
    };
    const std::vector<Case> cases = {
        {"E8", "Sheet1", "$E$8", "$E$8"},
        {"b3:D11", "Sheet1", "$B$3:$D$11", "$B$3"},
        {"Sheet3!C5", "Sheet3", "$C$5", "$C$5"},
        {"合计", "Sheet2", "$B$3:$C$4", "$B$3"},
    };
    for (const auto& k : cases) {
        const std::string fromSheet = o.xl.ActiveSheet().Name(), fromCell = o.xl.ActiveCell().Address();
        const Variant before = o.xl.ActiveCell().Value();
        QTest::mouseClick(&o.window().nameBox(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &o.window().nameBox()) << k.typed;
        o.window().nameBox().selectAll();
        typeText(QString::fromUtf8(k.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(o.xl.ActiveSheet().Name(), k.sheet) << k.typed;
        EXPECT_EQ(o.xl.Selection().Address(), k.selection) << k.typed;
        EXPECT_EQ(o.xl.ActiveCell().Address(), k.active) << k.typed;
        EXPECT_EQ(o.window().nameBox().text().toStdString(), office::vb::Replace(k.active, "$", ""))
            << k.typed;
        EXPECT_EQ(o.xl.Sheets(fromSheet).Range(fromCell).Value(), before) << k.typed << ": no cell written";
        EXPECT_EQ(QApplication::focusWidget(), &o.grid()) << k.typed << ": back to the grid";
    }
    // what leads nowhere is refused, and the selection stays
    QTest::mouseClick(&o.window().nameBox(), Qt::LeftButton);
    o.window().nameBox().selectAll();
    typeText("不存在的名字");
    EXPECT_EQ(answeringBox([] { press(Qt::Key_Return); }), "引用无效。");
    EXPECT_EQ(o.xl.Selection().Address(), "$B$3:$C$4");
    o.window().activateWindow();
    (void)QTest::qWaitForWindowActive(&o.window());
    ASSERT_EQ(QApplication::focusWidget(), &o.window().nameBox()) << "to mend the text";
    // Escape gives the active cell back
    typeText("Z9");
    press(Qt::Key_Escape);
    EXPECT_EQ(o.window().nameBox().text().toStdString(), "B3");
    EXPECT_EQ(o.xl.Sheets("Sheet1").Range("A1").Value(), Variant("原样"));
    EXPECT_EQ(o.xl.ActiveCell().Value(), Variant());
}

TEST(GridKeys, F9CalculatesAManualWorkbook)
{
    ShownOffice o;
    o.sheet().Range("A2").setFormula("=A1+1");
    o.xl.setCalculation(-4135);
    struct Case
    {
        const char* name;
        Qt::KeyboardModifiers mods;
        double typed;
    };
    for (const Case& k : {Case{"F9", {}, 5}, Case{"Ctrl+Alt+F9", Qt::ControlModifier | Qt::AltModifier, 7}}) {
        o.sheet().Range("A1").setValue(k.typed);
        ASSERT_NE(o.value("A2"), Variant(k.typed + 1)) << k.name << ": manual, not yet calculated";
        press(Qt::Key_F9, k.mods);
        EXPECT_EQ(o.value("A2"), Variant(k.typed + 1)) << k.name;
        EXPECT_EQ(o.xl.Calculation(), -4135) << k.name;
    }
}
