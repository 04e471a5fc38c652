#pragma once
// An office test on a desktop of its own: an X server (Xvfb, 1600x1000) with a window manager
// (openbox), and the office printing into a folder of the test. Skipped where Xvfb, xdotool,
// openbox or another tool the test names is missing.

#include "display.h"
#include "fixture.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace hosttest {

class OfficeDesktopTest : public OfficeTest
{
  protected:
    explicit OfficeDesktopTest(std::initializer_list<const char*> tools) : tools_(tools) {}

    void SetUp() override
    {
        OfficeTest::SetUp();
        for (const char* p : {"Xvfb", "xdotool", "openbox"})
            if (!onPath(p)) GTEST_SKIP() << "no " << p << " here";
        for (const char* p : tools_)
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

    VirtualDisplay screen_;
    std::string display_, pdfs_;

  private:
    std::vector<const char*> tools_;
};

} // namespace hosttest
