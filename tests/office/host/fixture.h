#pragma once
// A private office for one test: its own folder under a fresh temporary folder, started by the
// first create() through the real weizhou-office program, and killed at the end of the test.

#include "office/automation/error.h"
#include "office/excel/handles.h"
#include "shell/remote_office.h"
#include "support/processes.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace hosttest {

namespace xl = office::xl;

using testsupport::processRuns;
using testsupport::waitGone;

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

    // The office with its windows, on the display the test has.
    shell::RemoteOfficeOptions windowedOptions() const
    {
        auto o = options();
        o.officeCommand = {WZ_OFFICE_PROGRAM, "--runtime-folder", folder_, "--automation"};
        return o;
    }

    // A file of the program folder, where the templates lie beside the office.
    static std::string programFile(const std::string& name)
    {
        return (std::filesystem::path(WZ_OFFICE_PROGRAM).parent_path() / name).string();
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
