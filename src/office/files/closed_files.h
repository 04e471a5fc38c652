#pragma once
// Workbooks on disk that are not open, as external references read them: the values saved in the
// file, never recalculated. Each file is read once per modification time, so that thousands of
// formulas naming one file cost one load, and of a file only the sheets asked for are read.

#include "office/calc/formula_engine.h"

#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace office::files {

class ClosedFiles final : public calc::ExternalFiles
{
  public:
    // Null for a missing, unreadable or malformed file (formulas then read #REF!).
    std::shared_ptr<calc::ClosedWorkbook> load(const std::string& path) override;

    // How many times a file was actually read, for tests of the cache.
    int reads() const { return reads_; }

  private:
    struct Entry
    {
        std::timespec mtime{};
        long long size = 0;
        std::shared_ptr<calc::ClosedWorkbook> book;
    };
    std::map<std::string, Entry> cache_;
    int reads_ = 0;
};

} // namespace office::files
