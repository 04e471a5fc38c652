// weizhou-office among the desktop's other programs, on a display with a window manager: the
// grid's copy and paste go through the desktop's clipboard (read and set here with xclip, as
// another program would), and after a program's command the keyboard is back in the workbook
// the command worked on. Skipped where Xvfb, openbox, xdotool, xclip or xmessage is missing.

#include "desktop_fixture.h"

#include "office/automation/vb.h"

#include <csignal>

namespace hosttest {

using office::Variant;

namespace {

struct OfficeDesktop : OfficeDesktopTest
{
    OfficeDesktop() : OfficeDesktopTest({"xclip", "xmessage"}) {}

    // Waits up to ten seconds for `done`, trying again every tenth of a second.
    static bool waitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 100; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return done();
    }
    static void run(const std::string& command) { (void)std::system((command + " >/dev/null 2>&1").c_str()); }
};

} // namespace

TEST_F(OfficeDesktop, TheGridsCopyAndPasteGoThroughTheDesktopsClipboard)
{
    shell::RemoteOffice program(windowedOptions());
    auto app = program.create();
    officePid(program);
    auto book = app.Workbooks().Add();
    auto sheet = app.ActiveSheet();
    sheet.Range("B2").setValue(1234.5);
    sheet.Range("B2").setNumberFormat("#,##0.00");
    sheet.Range("C2").setValue("现金");
    sheet.Range("B3").setFormula("=B2*2");
    sheet.Range("C3").setValue("存货");
    sheet.Range("B2:C3").Select();
    app.setVisible(true);
    const std::string window = shownWindow(book.Name());
    ASSERT_FALSE(window.empty()) << book.Name();

    run("xdotool windowactivate --sync " + window + " key ctrl+c");
    std::string copied;
    EXPECT_TRUE(waitFor([&] {
        copied = testsupport::commandOutput("xclip -o -selection clipboard 2>/dev/null");
        return copied == "1,234.50\t现金\n2469\t存货\n";
    })) << copied;

    // a list copied in another program
    run("printf '名称\\t金额\\n车床\\t1,000\\n' | xclip -i -selection clipboard");
    sheet.Range("E5").Select();
    run("xdotool windowactivate --sync " + window + " key ctrl+v");
    EXPECT_TRUE(waitFor([&] { return sheet.Range("F6").Value() == Variant(1000.0); }))
        << office::vb::CStr(sheet.Range("F6").Value());
    EXPECT_EQ(sheet.Range("E5").Value(), Variant("名称"));
    EXPECT_EQ(sheet.Range("E6").Value(), Variant("车床"));
    book.Close(false);
}

TEST_F(OfficeDesktop, AfterAProgramsCommandTheKeyboardIsBackInTheWorkbook)
{
    shell::RemoteOffice program(windowedOptions());
    auto app = program.create();
    officePid(program);
    auto book = app.Workbooks().Add();
    app.setVisible(true);
    const std::string window = shownWindow(book.Name());
    ASSERT_FALSE(window.empty()) << book.Name();

    // the program's window has the keyboard, as after a click on its toolbar
    const std::string pid =
        testsupport::commandOutput("xmessage -title 程序的窗口 '工具栏' >/dev/null 2>&1 & echo $!");
    const pid_t tool = static_cast<pid_t>(std::stol(pid));
    const std::string toolWindow = shownWindow("程序的窗口");
    ASSERT_FALSE(toolWindow.empty());
    run("xdotool windowactivate --sync " + toolWindow);
    auto active = [] { return testsupport::commandOutput("xdotool getactivewindow 2>/dev/null"); };
    ASSERT_TRUE(waitFor([&] { return active().rfind(toolWindow, 0) == 0; })) << active();

    // a command that ends with a dialog of the program shown leaves the keyboard to that dialog:
    // the workbook does not come over it (watched for a second after the office has taken the end)
    program.commandStarts();
    program.attach().ActiveSheet().Range("C4").Select();
    program.commandEnds(true);
    (void)app.Visible(); // a round trip: the end has been served
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(active().rfind(toolWindow, 0), 0u) << "the workbook came over the program's dialog";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // its command attaches, puts the cursor on C5 and ends
    program.commandStarts();
    program.attach().ActiveSheet().Range("C5").Select();
    program.commandEnds(false);
    EXPECT_TRUE(waitFor([&] { return active().rfind(window, 0) == 0; }))
        << "the keyboard stayed with " << active();
    run("xdotool type --delay 40 42 && xdotool key Return");
    EXPECT_TRUE(waitFor([&] { return app.ActiveSheet().Range("C5").Value() == Variant(42.0); }))
        << "typed after the command: " << office::vb::CStr(app.ActiveSheet().Range("C5").Value());
    ::kill(tool, SIGTERM);
    book.Close(false);
}

} // namespace hosttest
