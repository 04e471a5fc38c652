// weizhou-office on a display with a window manager: what the user opens from a workbook window —
// the warning on typing into a locked cell, the box after Ctrl+P, its 文件 menu — and a workbook
// window opened over a maximized one show their picture on a capture of the screen (xwd, cut to
// the window's rectangle), not a black rectangle. Runs under an X server (Xvfb) and openbox of its
// own, skipped where they are missing. With WZ_OFFICE_SCREENSHOT set, each capture that showed a
// window is saved there (xwd dumps, numbered).

#ifdef WZ_TEST_X11
#include "desktop_fixture.h"
#include "screen.h"

#include <memory>
#include <set>
#include <sstream>

namespace hosttest {

namespace {

class OfficePaintTest : public OfficeDesktopTest
{
  protected:
    OfficePaintTest() : OfficeDesktopTest({"xwd"}) {}

    void TearDown() override
    {
        app_ = {};
        program_.reset(); // while the office still runs
        OfficeDesktopTest::TearDown();
    }

    // The office with its windows and a visible instance with a project workbook, whose window
    // shows (window_); the workbook.
    xl::Workbook showProject()
    {
        program_ = std::make_unique<shell::RemoteOffice>(windowedOptions());
        app_ = program_->create();
        office_ = officePid(*program_);
        auto book = app_.Workbooks().Add(programFile("评估项目表.xlt"));
        app_.setVisible(true);
        window_ = shownWindow(book.Name());
        return book;
    }

    // The office's windows on the screen, menus and boxes too.
    std::set<std::string> officeWindows() const
    {
        std::set<std::string> ids;
        std::istringstream lines(testsupport::commandOutput("xdotool search --onlyvisible --pid " +
                                                            std::to_string(office_) + " 2>/dev/null"));
        for (std::string id; std::getline(lines, id);)
            if (!id.empty()) ids.insert(id);
        return ids;
    }

    // A window of the office that shows beside `before`, waiting up to ten seconds; "" when none.
    std::string newWindow(const std::set<std::string>& before) const
    {
        for (int i = 0; i < 100; ++i) {
            for (const std::string& id : officeWindows())
                if (!before.contains(id) && rectOf(std::stoul(id)).width > 0) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // The window shows a picture on a capture of the whole screen, within ten seconds.
    static void expectPicture(const std::string& window, const std::string& what)
    {
        ScreenRect r;
        ScreenCapture::Picture p;
        for (int i = 0; i < 50; ++i) {
            r = rectOf(std::stoul(window));
            if (r.width > 0) {
                p = ScreenCapture::take().inside(r);
                if (p.isPicture()) return keepScreen();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ADD_FAILURE() << what << " (" << r.width << "x" << r.height << " at " << r.x << "," << r.y
                      << ") shows " << p.colours << " colour(s), " << static_cast<int>(p.blackShare * 100)
                      << "% black, on a capture of the screen";
    }

    static void keepScreen()
    {
        static int shots = 0;
        if (const char* shot = std::getenv("WZ_OFFICE_SCREENSHOT"))
            std::system(
                ("xwd -root -silent -out '" + std::string(shot) + ".paint" + std::to_string(++shots) + "'")
                    .c_str());
    }

    static void waitGone(const std::string& window)
    {
        for (int i = 0; i < 100 && rectOf(std::stoul(window)).width > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    std::unique_ptr<shell::RemoteOffice> program_;
    xl::Application app_;
    pid_t office_ = 0;
    std::string window_;
};

} // namespace

TEST_F(OfficePaintTest, WhatTheUserOpensFromAWorkbookWindowShowsOnTheScreen)
{
    auto book = showProject();
    ASSERT_FALSE(window_.empty()) << book.Name();
    auto sheet = book.Worksheets("现金");
    sheet.Activate();
    ASSERT_TRUE(sheet.ProtectContents() && sheet.Range("H8").Locked() == office::Variant(true));
    sheet.Range("H8").Select(); // a locked cell, where typing is refused

    // the title each box carries: the workbook's name, or the office's own
    const struct
    {
        std::string what, keys, title;
    } cases[] = {
        {"the warning on typing into a locked cell", "1", "苇舟办公"},
        {"the box after Ctrl+P", "ctrl+p", book.Name()},
        {"the 文件 menu", "alt+f", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("xdotool windowactivate --sync " + window_ + " >/dev/null 2>&1").c_str());
        const auto before = officeWindows();
        std::system(("xdotool key " + c.keys).c_str());
        const std::string opened = newWindow(before);
        ASSERT_FALSE(opened.empty()) << "nothing opened";
        expectPicture(opened, c.what);
        if (!c.title.empty()) {
            EXPECT_TRUE(testsupport::commandOutput("xdotool getwindowname " + opened).starts_with(c.title));
        }
        std::system("xdotool key Escape");
        waitGone(opened);
    }
    book.Close(false);
}

TEST_F(OfficePaintTest, AWorkbookWindowOpenedOverAMaximizedOneShowsOnTheScreen)
{
    auto first = showProject();
    ASSERT_FALSE(window_.empty()) << first.Name();
    maximize(std::stoul(window_));
    for (int i = 0; i < 100 && rectOf(std::stoul(window_)).width < 1500; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(rectOf(std::stoul(window_)).width, 1500) << "not maximized";

    // the next workbook's window opens inside the maximized one's rectangle
    auto second = app_.Workbooks().Add(programFile("评估项目表.xlt"));
    const std::string window = shownWindow(second.Name());
    ASSERT_FALSE(window.empty()) << second.Name();
    expectPicture(window, "a workbook window opened over a maximized one");
    second.Close(false);
    first.Close(false);
}

} // namespace hosttest
#endif
