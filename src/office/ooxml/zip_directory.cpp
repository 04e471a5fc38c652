#include "office/ooxml/zip_directory.h"

#include "office/ooxml/failure.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace office::ooxml::detail {
namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50, kEnd64Locator = 0x07064b50, kEnd64 = 0x06064b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50, kLocalHeader = 0x04034b50;
constexpr std::uint16_t kZip64Field = 0x0001, kUnicodePathField = 0x7075;

[[noreturn]] void unreadable()
{
    fail("The file is damaged: its zip directory cannot be read.");
}

std::uint64_t le(std::string_view s, std::uint64_t at, int bytes)
{
    if (at > s.size() || s.size() - at < static_cast<std::uint64_t>(bytes)) unreadable();
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[static_cast<std::size_t>(at) + static_cast<std::size_t>(i)]);
    return v;
}

std::string_view slice(std::string_view s, std::uint64_t at, std::uint64_t length)
{
    if (at > s.size() || s.size() - at < length) unreadable();
    return s.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
}

struct Directory
{
    std::uint64_t offset = 0, size = 0, entries = 0;
};

// The last end-of-directory record whose comment reaches the end of the archive, as zip readers look
// for it; the zip64 record when its fields are saturated.
Directory findDirectory(std::string_view a)
{
    if (a.size() < 22) unreadable();
    std::uint64_t at = a.size() - 22;
    const std::uint64_t stop = a.size() - 22 > 0xFFFF ? a.size() - 22 - 0xFFFF : 0;
    for (;; --at) {
        if (le(a, at, 4) == kEndOfDirectory && at + 22 + le(a, at + 20, 2) == a.size()) break;
        if (at == stop) unreadable();
    }
    Directory d{le(a, at + 16, 4), le(a, at + 12, 4), le(a, at + 10, 2)};
    if ((d.offset == 0xFFFFFFFF || d.size == 0xFFFFFFFF || d.entries == 0xFFFF) && at >= 20 &&
        le(a, at - 20, 4) == kEnd64Locator) {
        const std::uint64_t record = le(a, at - 20 + 8, 8);
        if (le(a, record, 4) != kEnd64) unreadable();
        d = {le(a, record + 48, 8), le(a, record + 40, 8), le(a, record + 32, 8)};
    }
    return d;
}

// Each extra field of a header: `use(id, data)`.
template <class F> void forEachField(std::string_view extra, F&& use)
{
    std::uint64_t at = 0;
    while (at + 4 <= extra.size()) {
        const auto id = static_cast<std::uint16_t>(le(extra, at, 2));
        const std::uint64_t length = le(extra, at + 2, 2);
        use(id, slice(extra, at + 4, length));
        at += 4 + length;
    }
}

} // namespace

std::vector<DirectoryName> directoryNames(std::string_view a)
{
    const Directory d = findDirectory(a);
    std::vector<DirectoryName> out;
    std::uint64_t at = d.offset;
    const std::uint64_t end = d.offset + d.size;
    while (at < end && out.size() < d.entries) {
        if (le(a, at, 4) != kCentralHeader) unreadable();
        const std::uint64_t nameLength = le(a, at + 28, 2), extraLength = le(a, at + 30, 2),
                            commentLength = le(a, at + 32, 2);
        const std::uint64_t sizes[2] = {le(a, at + 24, 4), le(a, at + 20, 4)}; // inflated, stored
        std::uint64_t local = le(a, at + 42, 4);
        DirectoryName n;
        n.header = std::string(slice(a, at + 46, nameLength));
        forEachField(slice(a, at + 46 + nameLength, extraLength), [&](std::uint16_t id, std::string_view data) {
            // version 1, the CRC of the header's name it replaces, the name: readers apply it only
            // while the CRC matches.
            if (id == kUnicodePathField && data.size() >= 5 && data[0] == 1 &&
                le(data, 1, 4) == crc32(0, reinterpret_cast<const Bytef*>(n.header.data()),
                                        static_cast<uInt>(n.header.size())))
                n.unicode = std::string(data.substr(5));
            if (id == kZip64Field && local == 0xFFFFFFFF) {
                std::uint64_t field = 0;
                for (std::uint64_t size : sizes)
                    if (size == 0xFFFFFFFF) field += 8;
                local = le(data, field, 8);
            }
        });
        if (le(a, local, 4) != kLocalHeader) unreadable();
        n.local = std::string(slice(a, local + 30, le(a, local + 26, 2)));
        out.push_back(std::move(n));
        at += 46 + nameLength + extraLength + commentLength;
    }
    if (out.size() != d.entries) unreadable();
    return out;
}

bool isEncryptedPackage(std::string_view bytes)
{
    using namespace std::string_view_literals;
    constexpr auto kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv;
    // the stream's name in the compound file's directory, in UTF-16
    constexpr auto kStream = "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0"sv;
    return bytes.starts_with(kCompoundFile) && bytes.find(kStream) != std::string_view::npos;
}

} // namespace office::ooxml::detail
