// What the user is typing when a program's call arrives: the office ends the entry as Enter would
// before it serves the call, so the call sees the typed value and nothing typed is lost. An entry
// the office refuses is told, and the call waits until the user has ended it.

#include "fixture.h"

using namespace wintest;

namespace {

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
    // Types into the formula bar of the active cell, as the user does after clicking it.
    void typeIntoBar(const QString& text)
    {
        window().formulaBar().setFocus();
        window().formulaBar().clear();
        keys(&window().formulaBar(), text);
    }
};

} // namespace

TEST(EntryInProgress, IsStoredBeforeAProgramsCall)
{
    struct Case
    {
        const char* name;
        bool inBar; // typed into the formula bar rather than the cell
        QString typed;
        Variant stored;
    };
    const Case cases[] = {
        {"a number typed into the cell", false, "555", Variant(555.0)},
        {"text typed into the cell", false, "车床", Variant("车床")},
        {"a formula typed into the formula bar", true, "=2*3", Variant(6.0)},
    };
    for (const auto& c : cases) {
        ShownOffice o;
        o.click("G8");
        if (c.inBar) {
            o.typeIntoBar(c.typed);
        } else {
            Office::keys(o.grid().viewport(), c.typed.left(1));
            Office::keys(o.grid().editor(), c.typed.mid(1));
        }
        ASSERT_TRUE(o.window().editing()) << c.name;

        const auto boxes = answeringBoxes([&] { o.windows->endEditing(); });
        EXPECT_TRUE(boxes.empty()) << c.name;
        EXPECT_EQ(o.value("G8"), c.stored) << c.name;
        EXPECT_FALSE(o.window().editing()) << c.name;
        EXPECT_EQ(o.xl.ActiveCell().Address(), "$G$8") << c.name << ": the cursor stays on the cell";
    }
}

TEST(EntryInProgress, ARefusedEntryIsToldAndTheCallWaitsForTheUser)
{
    ShownOffice o;
    o.click("B2");
    Office::keys(o.grid().viewport(), "=");
    Office::keys(o.grid().editor(), "1+");
    ASSERT_TRUE(o.grid().editing());

    // the user reads the refusal, mends the formula and presses Enter; only then does the call go on
    bool mended = false;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (mended || QApplication::activeModalWidget() || !o.grid().editing()) return;
        EXPECT_EQ(o.grid().editor()->text(), "=1+") << "the refused text stays for the user to mend";
        o.grid().editor()->setText("=1+2");
        QTest::keyClick(o.grid().editor(), Qt::Key_Return);
        mended = true;
    });
    user.start();
    const auto boxes = answeringBoxes([&] { o.windows->endEditing(); });
    user.stop();

    EXPECT_EQ(boxes.size(), 1u) << "the refusal is told once, as Enter tells it";
    EXPECT_TRUE(mended) << "the call went on before the user ended the entry";
    EXPECT_EQ(o.value("B2"), Variant(3.0));
}
