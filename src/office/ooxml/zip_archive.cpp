#include "office/ooxml/zip_archive.h"

#include "office/ooxml/failure.h"
#include "office/ooxml/parallel.h"
#include "office/ooxml/zip_directory.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>

namespace office::ooxml {
namespace {

struct ArchiveCloser
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct SourceFreer
{
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryFile = std::unique_ptr<zip_file_t, FileCloser>;
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

// Reads an entry through `sink` a block at a time, checking it against its declared size.
void streamEntry(zip_t* za, zip_uint64_t index, const std::string& name, std::uint64_t declared,
                 std::uint64_t cap, const std::function<void(const char*, std::size_t)>& sink)
{
    EntryFile file(zip_fopen_index(za, index, 0));
    if (!file) fail("The file is damaged: entry \"" + name + "\" cannot be read (" + zip_strerror(za) + ").");
    std::uint64_t got = 0;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            fail("The file is damaged: entry \"" + name + "\" cannot be read (" +
                 zip_file_strerror(file.get()) + ").");
        if (n == 0) break;
        got += static_cast<std::uint64_t>(n);
        // An entry that inflates past its declared size is a disguised bomb.
        if (got > declared || got > cap)
            fail("The file is refused: entry \"" + name + "\" inflates beyond its declared size.");
        sink(buffer, static_cast<std::size_t>(n));
    }
    if (got != declared) fail("The file is damaged: entry \"" + name + "\" is shorter than declared.");
}

std::string readEntry(zip_t* za, zip_uint64_t index, const std::string& name, std::uint64_t declared,
                      std::uint64_t cap)
{
    std::string data;
    data.reserve(static_cast<std::size_t>(std::min(declared, cap)));
    streamEntry(za, index, name, declared, cap, [&](const char* p, std::size_t n) { data.append(p, n); });
    return data;
}

} // namespace

namespace {

Archive openArchive(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    if (!source) {
        zip_error_fini(&error);
        fail("The file cannot be read: out of memory.");
    }
    Archive za(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
    if (!za) {
        if (detail::isEncryptedPackage(bytes)) {
            zip_error_fini(&error);
            fail(std::string(kEncryptedMessage));
        }
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail("The file is not a valid workbook or document package (" + text + ").");
    }
    zip_error_fini(&error);
    source.release(); // the archive owns it now
    return za;
}

// Every reader must find the same entries under the same names: an entry whose Unicode-path field
// or local header names it otherwise than its directory header would read as another part elsewhere.
void refuseAmbiguousNames(zip_t* za, std::string_view bytes, zip_int64_t count)
{
    if (count == 0) return; // no names (libzip takes empty bytes for an empty archive)
    const auto names = detail::directoryNames(bytes);
    if (names.size() != static_cast<std::size_t>(count)) fail("The file is damaged: its zip directory cannot be read.");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& n = names[i];
        if (!n.unicode.empty() && n.unicode != n.header)
            fail("The file is damaged: entry \"" + n.header + "\" is named \"" + n.unicode +
                 "\" in its Unicode-path field.");
        if (n.local != n.header)
            fail("The file is damaged: entry \"" + n.header + "\" is named \"" + n.local +
                 "\" in its local header.");
        const char* read = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!read || n.header != read) fail("The file is damaged: its zip directory cannot be read.");
    }
}

} // namespace

void ZipReader::ArchiveCloser::operator()(zip_t* z) const
{
    zip_discard(z);
}

ZipReader::ZipReader(std::string bytes, const ZipLimits& limits) : bytes_(std::move(bytes)), limits_(limits)
{
    Archive za = openArchive(bytes_);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        fail("The file is refused: it has " + std::to_string(count) + " entries, more than " +
             std::to_string(limits.maxEntries) + ".");
    refuseAmbiguousNames(za.get(), bytes_, count);
    std::unordered_set<std::string> seen;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            fail("The file is damaged: entry " + std::to_string(i) + " cannot be read (" +
                 zip_strerror(za.get()) + ").");
        const std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        if (name.empty()) fail("The file is damaged: an entry has no name.");
        if (name.back() == '/') continue;
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            fail("The file is damaged: entry \"" + name + "\" has no size.");
        if (st.size > limits.maxEntrySize)
            fail("The file is refused: entry \"" + name + "\" would inflate to " + std::to_string(st.size) +
                 " bytes, more than " + std::to_string(limits.maxEntrySize) + ".");
        if (st.size > limits.ratioFloor &&
            st.size / std::max<zip_uint64_t>(st.comp_size, 1) > limits.maxRatio)
            fail("The file is refused: entry \"" + name + "\" is compressed more than " +
                 std::to_string(limits.maxRatio) + " to 1, as a zip bomb is.");
        total += st.size;
        if (total > limits.maxTotalSize)
            fail("The file is refused: its entries would inflate to more than " +
                 std::to_string(limits.maxTotalSize) + " bytes.");
        if (!seen.insert(name).second) fail("The file is damaged: entry \"" + name + "\" appears twice.");
        names_.push_back(name);
        index_.push_back(static_cast<std::uint64_t>(i));
        size_.push_back(st.size);
        crc_.push_back((st.valid & ZIP_STAT_CRC) ? st.crc : 0);
        deflate_.push_back((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE &&
                           (st.valid & ZIP_STAT_CRC));
    }
    archive_.reset(za.release());
}

template <class F> auto ZipReader::withArchive(F&& use) const
{
    // The archive opened once serves one caller at a time; another meanwhile opens its own.
    std::unique_lock lock(archiveUse_, std::try_to_lock);
    if (lock.owns_lock()) return use(archive_.get());
    Archive za = openArchive(bytes_);
    return use(za.get());
}

std::string ZipReader::inflate(std::size_t entry) const
{
    return withArchive([&](zip_t* za) {
        return readEntry(za, index_.at(entry), names_.at(entry), size_.at(entry), limits_.maxEntrySize);
    });
}

template <class F> void ZipReader::forEachEntry(const std::vector<std::size_t>& entries, F&& use) const
{
    if (entries.empty()) return;
    // each thread reads through an archive handle of its own; the first takes the one kept open
    std::unique_lock lock(archiveUse_, std::try_to_lock);
    std::vector<Archive> handles(detail::parallelWorkers(entries.size()));
    for (std::size_t w = lock.owns_lock() ? 1 : 0; w < handles.size(); ++w)
        handles[w] = openArchive(bytes_);
    detail::forEachInParallel(entries.size(), [&](std::size_t i, std::size_t worker) {
        const std::size_t e = entries[i];
        zip_t* za = handles[worker] ? handles[worker].get() : archive_.get();
        streamEntry(za, index_.at(e), names_.at(e), size_.at(e), limits_.maxEntrySize,
                    [&](const char* p, std::size_t n) { use(i, p, n); });
    });
}

std::vector<std::string> ZipReader::inflate(const std::vector<std::size_t>& entries) const
{
    std::vector<std::string> out(entries.size());
    forEachEntry(entries, [&](std::size_t i, const char* p, std::size_t n) {
        if (out[i].empty()) out[i].reserve(static_cast<std::size_t>(size_.at(entries[i])));
        out[i].append(p, n);
    });
    return out;
}

void ZipReader::verify(const std::vector<std::size_t>& entries) const
{
    forEachEntry(entries, [](std::size_t, const char*, std::size_t) {});
}

DeflatedData ZipReader::deflated(std::size_t entry) const
{
    if (!deflate_.at(entry)) return deflateData(inflate(entry));
    return withArchive([&](zip_t* za) {
        zip_stat_t st;
        zip_stat_init(&st);
        EntryFile file(zip_fopen_index(za, index_.at(entry), ZIP_FL_COMPRESSED));
        if (zip_stat_index(za, index_.at(entry), 0, &st) != 0 || !file)
            fail("The file is damaged: entry \"" + names_.at(entry) + "\" cannot be read (" +
                 zip_strerror(za) + ").");
        DeflatedData out;
        out.data.resize(static_cast<std::size_t>(st.comp_size));
        std::size_t got = 0;
        while (got < out.data.size()) {
            const zip_int64_t n = zip_fread(file.get(), out.data.data() + got, out.data.size() - got);
            if (n <= 0) fail("The file is damaged: entry \"" + names_.at(entry) + "\" cannot be read.");
            got += static_cast<std::size_t>(n);
        }
        out.crc = crc_.at(entry);
        out.size = size_.at(entry);
        return out;
    });
}

std::vector<ZipEntry> readZip(std::string_view bytes, const ZipLimits& limits)
{
    const ZipReader zip{std::string(bytes), limits};
    std::vector<std::size_t> all(zip.names().size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    auto data = zip.inflate(all);
    std::vector<ZipEntry> entries;
    entries.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        entries.push_back({zip.names()[i], std::move(data[i])});
    return entries;
}

namespace {

void put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

DeflatedData deflateData(std::string_view data, int level)
{
    if (data.size() >= 0xFFFFFFFFull) fail("The file cannot be written: a part is larger than 4 GiB.");
    z_stream z{};
    if (deflateInit2(&z, std::clamp(level, 1, 9), Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail("The file cannot be written: out of memory.");
    DeflatedData out;
    out.data.resize(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data.data());
    z.avail_out = static_cast<uInt>(out.data.size());
    const int rc = deflate(&z, Z_FINISH);
    out.data.resize(z.total_out);
    out.data.shrink_to_fit(); // the bound reserved is near the inflated size; the part is kept until written
    deflateEnd(&z);
    if (rc != Z_STREAM_END) fail("The file cannot be written: a part does not compress.");
    out.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    out.size = data.size();
    return out;
}

std::string writeZip(const std::vector<ZipEntryRef>& entries, int level)
{
    // Without zip64 an archive holds at most 65,535 entries of under 4 GiB each.
    if (entries.size() > 0xFFFF) fail("The file cannot be written: it has too many parts.");
    for (const auto& e : entries)
        if (e.name.size() > 0xFFFF)
            fail("The file cannot be written: entry \"" + e.name + "\" has too long a name.");
    // Entries compress independently: on several threads, then laid out in the order given.
    std::vector<DeflatedData> deflatedHere(entries.size());
    detail::forEachInParallel(entries.size(), [&](std::size_t i) {
        if (!entries[i].deflated) deflatedHere[i] = deflateData(entries[i].data, level);
    });

    // 2000-01-01 12:00 as MS-DOS time and date: the same entries always give the same bytes.
    constexpr std::uint32_t dosTime = 12u << 11;
    constexpr std::uint32_t dosDate = ((2000u - 1980u) << 9) | (1u << 5) | 1u;
    constexpr std::uint32_t utf8Names = 1u << 11;
    std::size_t total = 22;
    for (std::size_t i = 0; i < entries.size(); ++i)
        total += 30 + 46 + 2 * entries[i].name.size() +
                 (entries[i].deflated ? entries[i].deflated->data.size() : deflatedHere[i].data.size());
    if (total >= 0xFFFFFFFFull) fail("The file cannot be written: it is larger than 4 GiB.");
    std::string out;
    out.reserve(total);
    std::string directory;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const DeflatedData& d = e.deflated ? *e.deflated : deflatedHere[i];
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto header = [&](std::string& to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(to, 20); // made by
            put16(to, 20);              // needed to extract: deflate
            put16(to, utf8Names);
            put16(to, 8); // deflate
            put16(to, dosTime);
            put16(to, dosDate);
            put32(to, d.crc);
            put32(to, static_cast<std::uint32_t>(d.data.size()));
            put32(to, static_cast<std::uint32_t>(d.size));
            put16(to, static_cast<std::uint32_t>(e.name.size()));
            put16(to, 0); // extra field
            if (central) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to += e.name;
        };
        header(out, false);
        out += d.data;
        header(directory, true);
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace office::ooxml
