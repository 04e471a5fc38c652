#pragma once
// Reading and writing zip archives, every entry held in memory. Reading treats the archive as
// hostile: entry count, per-entry and total decompressed size and the compression ratio are bounded,
// and an entry that inflates beyond what its header declares is refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace office::ooxml {

struct ZipLimits
{
    std::size_t maxEntries = 10000;
    std::uint64_t maxEntrySize = 256ull << 20;  // decompressed bytes of one entry
    std::uint64_t maxTotalSize = 1024ull << 20; // decompressed bytes of all entries together
    // Entries larger than ratioFloor may not inflate more than maxRatio times their stored size.
    std::uint64_t maxRatio = 500;
    std::uint64_t ratioFloor = 1ull << 20;
};

struct ZipEntry
{
    std::string name;
    std::string data;
};

// Entries in archive order; directory entries are left out. Raises office::Error for anything
// that is not a sound archive within the limits.
std::vector<ZipEntry> readZip(std::string_view bytes, const ZipLimits& limits = {});

// An entry to write; the data is borrowed until writeZip returns.
struct ZipEntryRef
{
    std::string name;
    std::string_view data;
};

// An archive of the entries in the order given, each deflated at `level` (1 fastest … 9 smallest),
// with a fixed time stamp so that the same entries always give the same bytes.
std::string writeZip(const std::vector<ZipEntryRef>& entries, int level = 1);

} // namespace office::ooxml
