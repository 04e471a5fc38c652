#include "platform/programs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop's tools replaced by scripts that note how they were called and complain on their
// output, on a PATH of their own; the log goes to a state folder of the test's.
class HelpViewer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("help_viewer_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        oldPath_ = std::getenv("PATH");
        const char* state = std::getenv("XDG_STATE_HOME");
        if (state) oldState_ = state;
        setenv("PATH", (root_ / "bin").c_str(), 1);
        setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
        tool("xdg-open");
        tool("xchm");
    }
    void TearDown() override
    {
        setenv("PATH", oldPath_.c_str(), 1);
        if (oldState_)
            setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        fs::remove_all(root_);
    }

    void script(const std::string& name, const std::string& body)
    {
        const auto file = root_ / "bin" / name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
    }
    void tool(const std::string& name)
    {
        const std::string record = "echo \"" + name + " $*\" >> '" + (root_ / "started").string() + "'\n";
        script(name, record + "echo \"" + name + ": no display here\" >&2\n");
    }

    // what was started, once something was (up to 5 s)
    std::string started()
    {
        for (int i = 0; i < 250 && read(root_ / "started").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return read(root_ / "started");
    }

    // the program's log once it holds `line` (up to 5 s): the viewer's output reaches it after
    // the viewer has started
    std::string logHolding(const std::string& line)
    {
        std::string log = read(platform::programLog());
        for (int i = 0; i < 250 && log.find(line) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            log = read(platform::programLog());
        }
        return log;
    }

    fs::path root_;
    std::string oldPath_;
    std::optional<std::string> oldState_;
};

TEST_F(HelpViewer, TheDesktopsOpenerWhenItKnowsTheTypeElseTheViewerOutputInTheLog)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> handler; // what xdg-mime answers; none: no xdg-mime at all
        const char* viewer;
    };
    for (const Case& c : {Case{"a handler for .chm", "xchm.desktop", "xdg-open"},
                          Case{"no handler", "", "xchm"}, Case{"no desktop tools", std::nullopt, "xchm"}}) {
        SCOPED_TRACE(c.name);
        fs::remove(root_ / "started");
        fs::remove_all(root_ / "state");
        fs::remove(root_ / "bin" / "xdg-mime");
        const std::string query = "[ \"$*\" = \"query default application/vnd.ms-htmlhelp\" ]";
        if (c.handler) script("xdg-mime", query + " && echo '" + *c.handler + "'\n");
        const auto help = root_ / "帮助 a.chm";
        std::ofstream(help) << "ITSF";

        platform::openHelpFile(help.string());
        EXPECT_EQ(started(), std::string(c.viewer) + " " + help.string() + "\n");
        EXPECT_EQ(platform::programLog().rfind((root_ / "state" / "weizhou").string(), 0), 0u);
        const std::string line = std::string(c.viewer) + ": no display here";
        const std::string log = logHolding(line);
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

TEST_F(HelpViewer, AMissingHelpFileOpensNothing)
{
    platform::openHelpFile((root_ / "missing.chm").string());
    const auto help = root_ / "help_a.chm";
    std::ofstream(help) << "ITSF";
    platform::openHelpFile(help.string());
    EXPECT_EQ(started(), "xchm " + help.string() + "\n");
}

} // namespace
