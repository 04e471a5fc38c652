#include "office/ooxml/zip_archive.h"

#include "office/ooxml/failure.h"

#include <zip.h>

#include <algorithm>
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

std::string readEntry(zip_t* za, zip_uint64_t index, const std::string& name, std::uint64_t declared,
                      std::uint64_t cap)
{
    EntryFile file(zip_fopen_index(za, index, 0));
    if (!file) fail("The file is damaged: entry \"" + name + "\" cannot be read (" + zip_strerror(za) + ").");
    std::string data;
    data.reserve(static_cast<std::size_t>(declared));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            fail("The file is damaged: entry \"" + name + "\" cannot be read (" +
                 zip_file_strerror(file.get()) + ").");
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        // An entry that inflates past its declared size is a disguised bomb.
        if (data.size() > declared || data.size() > cap)
            fail("The file is refused: entry \"" + name + "\" inflates beyond its declared size.");
    }
    if (data.size() != declared)
        fail("The file is damaged: entry \"" + name + "\" is shorter than declared.");
    return data;
}

} // namespace

std::vector<ZipEntry> readZip(std::string_view bytes, const ZipLimits& limits)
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
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail("The file is not a valid workbook or document package (" + text + ").");
    }
    zip_error_fini(&error);
    source.release(); // the archive owns it now

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        fail("The file is refused: it has " + std::to_string(count) + " entries, more than " +
             std::to_string(limits.maxEntries) + ".");

    std::vector<ZipEntry> entries;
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
        entries.push_back(
            {name, readEntry(za.get(), static_cast<zip_uint64_t>(i), name, st.size, limits.maxEntrySize)});
    }
    return entries;
}

std::string writeZip(const std::vector<ZipEntryRef>& entries, int level)
{
    zip_error_t error;
    zip_error_init(&error);
    Source sink(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!sink) fail("The file cannot be written: out of memory.");
    zip_source_keep(sink.get()); // survives the archive so that its bytes can be taken out
    zip_error_init(&error);
    Archive za(zip_open_from_source(sink.get(), ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(sink.get()); // drop the extra reference taken above
        fail("The file cannot be written: the archive cannot be created.");
    }

    constexpr time_t fixedTime = 946728000; // 2000-01-01 12:00 UTC: same bytes for the same entries
    for (const auto& e : entries) {
        zip_source_t* s = zip_source_buffer(za.get(), e.data.data(), e.data.size(), 0);
        if (!s) fail("The file cannot be written: " + std::string(zip_strerror(za.get())));
        const zip_int64_t index = zip_file_add(za.get(), e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(s);
            fail("The file cannot be written: entry \"" + e.name + "\" (" + zip_strerror(za.get()) + ").");
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(za.get(), i, ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(std::clamp(level, 1, 9))) != 0 ||
            zip_file_set_mtime(za.get(), i, fixedTime, 0) != 0)
            fail("The file cannot be written: entry \"" + e.name + "\" (" + zip_strerror(za.get()) + ").");
    }
    if (zip_close(za.get()) != 0) fail("The file cannot be written: " + std::string(zip_strerror(za.get())));
    za.release(); // closed: the archive is gone

    std::string out;
    if (zip_source_open(sink.get()) != 0)
        fail("The file cannot be written: the archive cannot be read back.");
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_source_read(sink.get(), buffer, sizeof buffer);
        if (n < 0) {
            zip_source_close(sink.get());
            fail("The file cannot be written: the archive cannot be read back.");
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    zip_source_close(sink.get());
    return out;
}

} // namespace office::ooxml
