#pragma once
// A private office for one test: its own folder under a fresh temporary folder, started by the
// first create() through the real weizhou-office program, and killed at the end of the test.

#include "office/automation/error.h"
#include "office/excel/handles.h"
#include "shell/remote_office.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace hosttest {

namespace xl = office::xl;

// Whether the process runs (a zombie left to a parent that does not reap counts as gone).
inline bool processRuns(pid_t pid)
{
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// Waits up to five seconds for the process to end.
inline bool waitGone(pid_t pid)
{
    for (int i = 0; i < 500 && processRuns(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !processRuns(pid);
}

class OfficeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wz-office-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        parent_ = tmpl;
        folder_ = parent_ + "/weizhou-office";
    }

    void TearDown() override
    {
        for (pid_t pid : started_)
            if (processRuns(pid)) {
                ::kill(pid, SIGKILL);
                waitGone(pid);
            }
        std::error_code ec;
        std::filesystem::remove_all(parent_, ec);
    }

    // The office without windows (whatever display the test has), as the tests of its calls want it.
    shell::RemoteOfficeOptions options(office::OfficeDialogs* answerer = nullptr) const
    {
        return {folder_,
                {WZ_OFFICE_PROGRAM, "--runtime-folder", folder_, "--no-windows"},
                std::chrono::seconds(10),
                answerer};
    }

    // Remembers the office's process, to kill it at the end whatever the test did.
    pid_t officePid(shell::RemoteOffice& office)
    {
        auto c = office.connection();
        const pid_t pid = c ? c->officePid() : 0;
        if (pid > 0) started_.push_back(pid);
        return pid;
    }

    std::string parent_, folder_;
    std::vector<pid_t> started_;
};

} // namespace hosttest
