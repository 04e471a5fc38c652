// weizhou-office with a display: a program makes a visible instance with a project workbook, and
// the office shows a window for it. Runs under an X server of its own (Xvfb), skipped where none
// can be started. With WZ_OFFICE_SCREENSHOT set, the screen is saved there (an xwd
// dump).

#include "display.h"
#include "fixture.h"

namespace hosttest {

namespace {

class OfficeWindowsTest : public OfficeTest
{
  protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool here";
        display_ = screen_.start("1280x800x24", false);
        if (display_.empty()) GTEST_SKIP() << "Xvfb did not start";
    }

    VirtualDisplay screen_;
    std::string display_;
};

} // namespace

TEST_F(OfficeWindowsTest, AVisibleInstanceShowsItsProjectWorkbook)
{
    shell::RemoteOffice program(windowedOptions());
    auto app = program.create();
    officePid(program);
    const std::string templ = programFile("评估项目表.xlt");
    auto book = app.Workbooks().Add(templ);
    const std::string name = book.Name();
    app.setVisible(true);
    EXPECT_FALSE(shownWindow(name).empty()) << name;

    if (const char* shot = std::getenv("WZ_OFFICE_SCREENSHOT")) {
        std::this_thread::sleep_for(std::chrono::seconds(1)); // painted
        std::system(("xwd -root -display " + display_ + " -out '" + shot + "'").c_str());
    }

    // The window follows the program: the workbook closed, its window goes, and the office still
    // serves.
    book.Close(false);
    EXPECT_EQ(app.Workbooks().Count(), 0);
}

TEST_F(OfficeWindowsTest, AVisibleWordInstanceShowsItsDocument)
{
    shell::RemoteOffice program(windowedOptions());
    auto word = program.createWord();
    officePid(program);
    const std::string templ = programFile("BG.dot");
    auto doc = word.Documents().Add(templ);
    const std::string name = doc.Name();
    word.setVisible(true);
    EXPECT_FALSE(shownWindow(name).empty()) << name;

    if (const char* shot = std::getenv("WZ_OFFICE_SCREENSHOT")) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::system(("xwd -root -display " + display_ + " -out '" + shot + ".word'").c_str());
    }
    doc.Close();
    EXPECT_EQ(word.Documents().Count(), 0);
}

} // namespace hosttest
