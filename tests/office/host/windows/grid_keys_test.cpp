// The keys of the grid and the name box, as a spreadsheet user expects them: Tab and Enter move
// the active cell whether a cell is being edited or not, and the keyboard stays in the grid; what
// is typed into the name box selects, and never reaches a cell.

#include "fixture.h"

#include "office/automation/vb.h"

#include <QScrollBar>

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
        // Enter after Tabs goes to the column where the Tabs began, one row down
        {"Tab, then typed", [] { press(Qt::Key_Tab), typeText("6"), press(Qt::Key_Return); }, "$C$4"},
        {"typed along a row",
         [&] {
             o.click("C8");
             typeText("1"), press(Qt::Key_Tab), typeText("2"), press(Qt::Key_Tab), typeText("3");
             press(Qt::Key_Return);
         },
         "$C$9"},
        {"Tab, Tab, Enter", [] { press(Qt::Key_Tab), press(Qt::Key_Tab), press(Qt::Key_Return); }, "$C$10"},
        {"an arrow ends the Tabs", [] { press(Qt::Key_Tab), press(Qt::Key_Right), press(Qt::Key_Return); },
         "$E$11"},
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
    EXPECT_EQ(o.value("C8"), Variant(1.0));
    EXPECT_EQ(o.value("D8"), Variant(2.0));
    EXPECT_EQ(o.value("E8"), Variant(3.0));
}

TEST(GridKeys, JumpsAndPagesMoveTheActiveCellAndTheNameBoxFollows)
{
    ShownOffice o;
    auto s = o.sheet();
    for (const char* filled : {"B2", "B3", "B4", "B5", "B9", "D2", "E2", "F2", "G20", "A25"})
        s.Range(filled).setValue(1.0);
    s.Range("A25").setRowHeight(0); // the last used row, hidden
    o.windows->sync();
    o.click("A1");
    // the rows the grid shows whole: a page moves by as many
    int shown = 0;
    while (o.grid().cellRect({shown + 1, 1}).bottom() < o.grid().viewport()->height())
        ++shown;
    ASSERT_GT(shown, 5);
    const std::string pageDown = "$A$" + std::to_string(1 + shown);
    struct Step
    {
        const char* name;
        std::function<void()> act;
        std::string selection, active;
    };
    const std::vector<Step> steps = {
        {"Ctrl+End: the last used cell shown", [] { press(Qt::Key_End, Qt::ControlModifier); }, "$G$24", "$G$24"},
        {"Ctrl+Home", [] { press(Qt::Key_Home, Qt::ControlModifier); }, "$A$1", "$A$1"},
        {"Page Down", [] { press(Qt::Key_PageDown); }, pageDown, pageDown},
        {"Page Up", [] { press(Qt::Key_PageUp); }, "$A$1", "$A$1"},
        {"Ctrl+Right to the next filled cell",
         [&] { o.click("A2"), press(Qt::Key_Right, Qt::ControlModifier); }, "$B$2", "$B$2"},
        {"Ctrl+Down to the end of the block", [] { press(Qt::Key_Down, Qt::ControlModifier); }, "$B$5",
         "$B$5"},
        {"Ctrl+Down to the next block", [] { press(Qt::Key_Down, Qt::ControlModifier); }, "$B$9", "$B$9"},
        {"Ctrl+Down to the sheet's edge", [] { press(Qt::Key_Down, Qt::ControlModifier); }, "$B$65536",
         "$B$65536"},
        {"Ctrl+Up back", [] { press(Qt::Key_Up, Qt::ControlModifier); }, "$B$9", "$B$9"},
        {"Ctrl+Right across a gap",
         [&] {
             press(Qt::Key_Home, Qt::ControlModifier), o.click("B2");
             press(Qt::Key_Right, Qt::ControlModifier);
         },
         "$D$2", "$D$2"},
        {"Ctrl+Right along a block", [] { press(Qt::Key_Right, Qt::ControlModifier); }, "$F$2", "$F$2"},
        {"Ctrl+Left", [] { press(Qt::Key_Left, Qt::ControlModifier); }, "$D$2", "$D$2"},
        {"Ctrl+Shift+Down extends",
         [&] { o.click("B3"), press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier); }, "$B$3:$B$5",
         "$B$3"},
        {"Ctrl+Shift+End extends", [] { press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); },
         "$B$3:$G$24", "$B$3"},
    };
    for (const auto& k : steps) {
        k.act();
        EXPECT_EQ(o.xl.Selection().Address(), k.selection) << k.name;
        EXPECT_EQ(o.xl.ActiveCell().Address(), k.active) << k.name;
        EXPECT_EQ(o.window().nameBox().text().toStdString(), office::vb::Replace(k.active, "$", ""))
            << k.name;
        const QRect active = o.grid().cellRect(o.at(office::vb::Replace(k.active, "$", "").c_str()));
        EXPECT_TRUE(o.grid().viewport()->rect().contains(active.center())) << k.name << ": in sight";
    }
}

TEST(GridKeys, PageUpUndoesPageDownOverTallAndHiddenRows)
{
    ShownOffice o;
    auto s = o.sheet();
    // a form's hidden first row, tall heading rows and hidden runs where a page ends
    s.Range("A1").EntireRow().setHidden(true);
    s.Range("A6:A9").setRowHeight(45);
    s.Range("A15:A17").EntireRow().setHidden(true);
    s.Range("A30:A31").setRowHeight(60);
    s.Range("A40:A44").EntireRow().setHidden(true);
    s.Range("A60:A80").EntireRow().setHidden(true);
    o.windows->sync();
    o.click("A2");
    auto where = [&] {
        return o.xl.ActiveCell().Address() + " top " + std::to_string(o.grid().verticalScrollBar()->value());
    };
    auto onAShownRow = [&](const char* name) {
        const long row = o.xl.ActiveCell().Row();
        EXPECT_FALSE(vb::CBool(s.Range(o.xl.ActiveCell().Address()).EntireRow().Hidden()))
            << name << ": row " << row << " is hidden";
    };
    std::vector<std::string> down{where()};
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_PageDown);
        onAShownRow("Page Down");
        down.push_back(where());
    }
    ASSERT_NE(down[1], down[0]) << "Page Down moves";
    for (int i = 4; i >= 0; --i) {
        press(Qt::Key_PageUp);
        onAShownRow("Page Up");
        EXPECT_EQ(where(), down[static_cast<std::size_t>(i)]) << "Page Up number " << 5 - i;
    }
    struct Step
    {
        const char* name;
        std::function<void()> act;
    };
    for (const Step& k : {Step{"Page Up on the first page", [] { press(Qt::Key_PageUp); }},
                          Step{"Ctrl+Home", [] { press(Qt::Key_Home, Qt::ControlModifier); }},
                          Step{"Up", [] { press(Qt::Key_Up); }}}) {
        k.act();
        EXPECT_EQ(o.xl.ActiveCell().Address(), "$A$2") << k.name;
    }
}

TEST(GridKeys, AProtectedSheetKeepsTheKeysOnTheCellsTheUserMaySelect)
{
    constexpr long kNoRestrictions = 0, kUnlockedCells = 1, kNoSelection = -4142;
    ShownOffice o;
    auto s = o.sheet();
    for (const char* open : {"C3", "E3:F3", "D5"})
        s.Range(open).setLocked(false);
    s.Range("E3:F3").Merge(); // reached at its top left cell only
    s.Range("F8").setValue("右下");
    s.Protect("");
    s.setEnableSelection(kUnlockedCells);
    o.windows->sync();
    o.click("C3");
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* active;
    };
    const std::vector<Step> steps = {
        {"a click on a locked cell", [&] { o.click("D3"); }, "$C$3"},
        {"Tab over the locked cells", [] { typeText("甲"), press(Qt::Key_Tab); }, "$E$3"},
        {"Tab on to the next row", [] { press(Qt::Key_Tab); }, "$D$5"},
        {"Tab round to the first", [] { press(Qt::Key_Tab); }, "$C$3"},
        {"Shift+Tab round to the last", [] { press(Qt::Key_Backtab, Qt::ShiftModifier); }, "$D$5"},
        {"Enter down the columns", [] { typeText("乙"), press(Qt::Key_Return); }, "$E$3"},
        {"Enter round to the first", [] { press(Qt::Key_Return); }, "$C$3"},
        {"an arrow over a locked cell", [] { press(Qt::Key_Right); }, "$E$3"},
        {"an arrow with none in its way", [] { press(Qt::Key_Down); }, "$E$3"},
        {"Page Down", [] { press(Qt::Key_PageDown); }, "$E$3"},
    };
    for (const auto& k : steps) {
        EXPECT_EQ(answeringBox(k.act), "") << k.name;
        EXPECT_EQ(o.xl.ActiveCell().Address(), k.active) << k.name;
    }
    EXPECT_EQ(o.value("C3"), Variant("甲"));
    EXPECT_EQ(o.value("D5"), Variant("乙"));

    s.setEnableSelection(kNoSelection);
    press(Qt::Key_Tab);
    press(Qt::Key_Left);
    EXPECT_EQ(o.xl.ActiveCell().Address(), "$E$3") << "nothing to select";

    // where locked cells may be selected, typing into one is refused and nothing else is lost
    s.setEnableSelection(kNoRestrictions);
    press(Qt::Key_Home, Qt::ControlModifier);
    o.click("C3");
    typeText("丙");
    press(Qt::Key_Tab);
    EXPECT_EQ(o.xl.ActiveCell().Address(), "$D$3");
    EXPECT_EQ(answeringBox([] { typeText("丁"); }), "正在试图更改的单元格或图表受保护，因而是只读的。\n\n若要"
                                                    "修改受保护单元格或图表，请先撤消工作表保护。");
    EXPECT_FALSE(o.grid().editing());
    o.window().activateWindow();
    (void)QTest::qWaitForWindowActive(&o.window());
    press(Qt::Key_Tab);
    typeText("戊");
    press(Qt::Key_Return);
    EXPECT_EQ(o.xl.ActiveCell().Address(), "$C$4") << "Enter ends the Tabs where they began";
    EXPECT_EQ(o.value("C3"), Variant("丙"));
    EXPECT_EQ(o.value("D3"), Variant());
    EXPECT_EQ(o.value("E3"), Variant("戊"));
    EXPECT_EQ(o.value("F8"), Variant("右下"));
}

TEST(NameBox, GoesWhereItIsToldAndNeverWritesACell)
{
    ShownOffice o;
    o.sheet().Range("A1").setValue("原样");
    o.xl.ActiveWorkbook().Names().Add("合计", "=Sheet2!$B$3:$C$4");
    o.xl.Sheets().AddAfter(o.xl.Sheets("Sheet3")).setName("机器设备");
    o.xl.Sheets("Sheet1").Activate();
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
        {"机器设备!B8", "机器设备", "$B$8", "$B$8"},
        {"'机器设备'!C9", "机器设备", "$C$9", "$C$9"},
        // as a Chinese input method types the punctuation
        {"机器设备！D10", "机器设备", "$D$10", "$D$10"},
        {"‘机器设备’！B3：C4", "机器设备", "$B$3:$C$4", "$B$3"},
    };
    for (const auto& k : cases) {
        const std::string fromSheet = o.xl.ActiveSheet().Name(), fromCell = o.xl.ActiveCell().Address();
        const Variant before = o.xl.ActiveCell().Value();
        // the click takes the whole reference: what is typed replaces it
        QTest::mouseClick(&o.window().nameBox(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &o.window().nameBox()) << k.typed;
        typeText(QString::fromUtf8(k.typed));
        EXPECT_EQ(answeringBox([] { press(Qt::Key_Return); }), "") << k.typed;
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
