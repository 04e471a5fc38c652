/*
 * Serves closed workbooks to external references from a per-path cache, reused while the file's
 * modification time and size match what stat reports. A read that throws is cached as null, so a
 * malformed file is not reread until it changes.
 */
#include "office/files/closed_files.h"

#include "office/automation/error.h"
#include "office/files/workbook_file.h"

#include <sys/stat.h>

namespace office::files {

std::shared_ptr<calc::ClosedWorkbook> ClosedFiles::load(const std::string& path)
{
    struct stat st
    {
    };
    // A missing path or a non-regular file drops its entry and returns null.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        cache_.erase(path);
        return nullptr;
    }
    auto it = cache_.find(path);
    if (it != cache_.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec && it->second.size == st.st_size)
        return it->second.book;
    Entry e{st.st_mtim, static_cast<long long>(st.st_size), nullptr};
    ++reads_;
    try {
        e.book = openSavedValues(path);
    } catch (const office::Error&) {
        e.book = nullptr;
    }
    cache_[path] = e;
    return e.book;
}

} // namespace office::files
