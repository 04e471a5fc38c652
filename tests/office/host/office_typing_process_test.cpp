// weizhou-office on a display with a window manager, used as the user uses it: keys typed into the
// grid of a project table reach their cells, and the table's formulas print their results at once,
// with no save in between. Runs under an X server (Xvfb) and openbox of its own, skipped where they
// are missing.

#include "display.h"
#include "fixture.h"

#include "office/automation/vb.h"

#include <cstdio>

namespace hosttest {

using office::Variant;

namespace {

std::string output(const std::string& command)
{
    std::string out;
    if (FILE* f = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

class OfficeTypingTest : public OfficeTest
{
  protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        for (const char* p : {"Xvfb", "xdotool", "openbox", "pdftotext"})
            if (!onPath(p)) GTEST_SKIP() << "no " << p << " here";
        display_ = screen_.start("1600x1000x24", true);
        if (display_.empty()) GTEST_SKIP() << "Xvfb did not start";
        pdfs_ = parent_ + "/pdf";
        std::filesystem::create_directories(pdfs_);
        ::setenv("WZ_OFFICE_PDF_DIR", pdfs_.c_str(), 1);
    }

    void TearDown() override
    {
        ::unsetenv("WZ_OFFICE_PDF_DIR");
        OfficeTest::TearDown();
    }

    // The id of the shown window of that name, waiting up to ten seconds; "" when none shows.
    std::string windowOf(const std::string& name) const
    {
        for (int i = 0; i < 100; ++i) {
            const std::string out = output("xdotool search --onlyvisible --name '" + name + "'");
            if (!out.empty()) return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    VirtualDisplay screen_;
    std::string display_, pdfs_;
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
    const std::string window = windowOf(book.Name());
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
    const std::string text = output("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("-2.80"), std::string::npos) << text;
    EXPECT_NE(office::vb::CStr(app.StatusBar()), std::string("已打印到文件：") + pdf)
        << "the office's own note stays out of the program's StatusBar";
    EXPECT_FALSE(book.Saved());

    if (const char* shot = std::getenv("WZ_OFFICE_SCREENSHOT")) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::system(("xwd -root -display " + display_ + " -out '" + shot + ".typed'").c_str());
    }
    book.Close(false);
}

} // namespace hosttest
