#pragma once
// A private weizhou-office for a benchmark: its own runtime folder under /tmp, started on the first
// call and ended (with the folder) when the benchmark is done. Needs WZ_OFFICE_PROGRAM.
#include "shell/remote_office.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class PrivateWeizhouOffice
{
  public:
    PrivateWeizhouOffice()
    {
        char tmpl[] = "/tmp/wz-bench-XXXXXX";
        parent_ = ::mkdtemp(tmpl);
        const std::string folder = parent_ + "/weizhou-office";
        office_ = std::make_unique<shell::RemoteOffice>(shell::RemoteOfficeOptions{
            folder, {WZ_OFFICE_PROGRAM, "--runtime-folder", folder}, std::chrono::seconds(10), nullptr});
    }
    ~PrivateWeizhouOffice()
    {
        if (auto c = office_->connection()) {
            const pid_t pid = c->officePid();
            c->close();
            ::kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::filesystem::remove_all(parent_);
    }
    PrivateWeizhouOffice(const PrivateWeizhouOffice&) = delete;
    PrivateWeizhouOffice& operator=(const PrivateWeizhouOffice&) = delete;

    shell::RemoteOffice& office() { return *office_; }

  private:
    std::string parent_;
    std::unique_ptr<shell::RemoteOffice> office_;
};
