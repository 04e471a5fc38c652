// weizhou-office on a display with a window manager, used as the user uses it: keys typed into the
// grid of a project table reach their cells, and the table's formulas print their results at once,
// with no save in between. Runs under an X server (Xvfb) and openbox of its own, skipped where they
// are missing.

#include "desktop_fixture.h"

#include "office/automation/vb.h"

namespace hosttest {

using office::Variant;

namespace {

struct OfficeTypingTest : OfficeDesktopTest
{
    OfficeTypingTest() : OfficeDesktopTest({"pdftotext"}) {}
};

} // namespace

TEST_F(OfficeTypingTest, ValuesTypedIntoTheGridPrintTheirRateWithoutASave)
{
    shell::RemoteOffice program(windowedOptions());
    auto app = program.create();
    officePid(program);
    const std::string templ = programFile("评估项目表.xlt");
    auto book = app.Workbooks().Add(templ);
    auto sheet = book.Worksheets("现金");
    sheet.Activate();
    sheet.Range("F8").Select();
    app.setVisible(true);
    const std::string window = shownWindow(book.Name());
    ASSERT_FALSE(window.empty()) << book.Name();

    // the keyboard, as the user types: 100 Tab 97.2 Enter
    std::system(("xdotool windowactivate --sync " + window + " >/dev/null 2>&1").c_str());
    std::system("xdotool type --delay 40 100 && xdotool key Tab && xdotool type --delay 40 97.2 && "
                "xdotool key Return");
    Variant f8, g8;
    for (int i = 0; i < 100 && !(f8 == Variant(100.0) && g8 == Variant(97.2)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        f8 = sheet.Range("F8").Value();
        g8 = sheet.Range("G8").Value();
    }
    EXPECT_EQ(f8, Variant(100.0));
    EXPECT_EQ(g8, Variant(97.2)) << "Tab moved to G8 and kept the keyboard in the grid";
    EXPECT_EQ(app.ActiveCell().Address(), "$F$9") << "Enter goes back to the column the Tab left";

    // H8 is not read here: the printed page alone has to bring it up to date
    sheet.PrintOut();
    const std::string pdf = pdfs_ + "/" + book.Name() + " - 现金.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::string text = testsupport::commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("-2.80"), std::string::npos) << text;
    EXPECT_EQ(app.StatusBar(), Variant(false))
        << "the office's own note stays out of the program's StatusBar, which the program never set";
    EXPECT_FALSE(book.Saved());

    if (const char* shot = std::getenv("WZ_OFFICE_SCREENSHOT")) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::system(("xwd -root -display " + display_ + " -out '" + shot + ".typed'").c_str());
    }
    book.Close(false);
}

} // namespace hosttest
