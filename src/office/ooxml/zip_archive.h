#pragma once
// Reading and writing zip archives, every entry held in memory. Reading treats the archive as
// hostile: entry count, per-entry and total decompressed size and the compression ratio are bounded,
// and an entry that inflates beyond what its header declares is refused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct zip; // libzip's archive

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

// What opening a password-protected file says: the package inside is encrypted.
inline constexpr std::string_view kEncryptedMessage = "文件已加密，无法打开。";

struct ZipEntry
{
    std::string name;
    std::string data;
};

// Entries in archive order; directory entries are left out. Raises office::Error for anything
// that is not a sound archive within the limits, and for an archive that names an entry in two
// ways (its Unicode-path field or local header against its directory header) or holds a name twice.
std::vector<ZipEntry> readZip(std::string_view bytes, const ZipLimits& limits = {});

// An entry's data deflated ahead of writing the archive, so that a large part need not be held
// as text until the whole archive is written.
struct DeflatedData
{
    std::string data; // raw deflate
    std::uint32_t crc = 0;
    std::uint64_t size = 0; // inflated
};

// An archive whose entries are all checked against the limits up front and inflated when asked
// for, so that a large entry need not be held longer than its reader needs it. Safe to inflate
// from several threads at once.
class ZipReader
{
  public:
    ZipReader(std::string bytes, const ZipLimits& limits);
    // Entry names in archive order, directories left out.
    const std::vector<std::string>& names() const { return names_; }
    std::uint64_t inflatedSize(std::size_t entry) const { return size_.at(entry); }
    std::string inflate(std::size_t entry) const;
    // Several entries side by side, in the order asked.
    std::vector<std::string> inflate(const std::vector<std::size_t>& entries) const;
    // Inflates the entries side by side without keeping them: raises as inflate() would for one
    // that is damaged or not what its header declares.
    void verify(const std::vector<std::size_t>& entries) const;
    // An entry as an archive being written takes it: a deflated one copied as it is stored, without
    // inflating it; any other deflated here.
    DeflatedData deflated(std::size_t entry) const;

  private:
    struct ArchiveCloser
    {
        void operator()(::zip* z) const;
    };
    std::string bytes_;
    ZipLimits limits_;
    // Opened once: opening parses the whole central directory. One entry at a time goes through it.
    std::unique_ptr<::zip, ArchiveCloser> archive_;
    mutable std::mutex archiveUse_;
    template <class F> auto withArchive(F&& use) const;
    // `use(i, bytes, size)` for each block of entries[i] as it inflates, side by side.
    template <class F> void forEachEntry(const std::vector<std::size_t>& entries, F&& use) const;
    std::vector<std::string> names_;
    std::vector<std::uint64_t> index_, size_; // the archive's index of each entry, its inflated size
    std::vector<std::uint32_t> crc_;
    std::vector<bool> deflate_; // stored with deflate
};

DeflatedData deflateData(std::string_view data, int level = 1);

// An entry to write: its data, or the data deflated ahead. Borrowed until writeZip returns.
struct ZipEntryRef
{
    std::string name;
    std::string_view data;
    const DeflatedData* deflated = nullptr;
};

// An archive of the entries in the order given, each deflated at `level` (1 fastest … 9 smallest)
// on several threads, with a fixed time stamp so that the same entries always give the same bytes.
std::string writeZip(const std::vector<ZipEntryRef>& entries, int level = 1);

} // namespace office::ooxml
