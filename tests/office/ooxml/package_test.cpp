#include "office/automation/error.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xlsx.h"
#include "office/ooxml/xml.h"
#include "support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <zlib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace office;
using namespace office::ooxml;
using ::testing::HasSubstr;

namespace {

const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The description of the office::Error that `f` raises, or "" when it raises none.
template <class F> std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    return "";
}

// A minimal workbook package with the given worksheet XML.
std::string workbookWithSheet(const std::string& sheetXml, const std::string& workbookXml = {})
{
    PackageWriter w;
    w.add("xl/workbook.xml", std::string(kWorkbookContentType),
          workbookXml.empty()
              ? "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"" +
                    kRel.substr(0, kRel.size() - 1) +
                    "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"
              : workbookXml);
    w.add("xl/worksheets/sheet1.xml",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml", sheetXml);
    w.addRelationships("xl/workbook.xml", {{"rId1", kRel + "worksheet", "worksheets/sheet1.xml", false}});
    w.addRelationships("", {{"rId1", kRel + "officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

const std::string kPlainSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";

// Overwrites the 4-byte little-endian field at `offset` after every occurrence of `signature`.
void patchField(std::string& zip, std::uint32_t signature, std::size_t offset, std::uint32_t value)
{
    const std::string sig(reinterpret_cast<const char*>(&signature), 4);
    for (auto at = zip.find(sig); at != std::string::npos; at = zip.find(sig, at + 4))
        for (int i = 0; i < 4; ++i)
            zip[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An entry of a zip written byte by byte: names its headers and a Unicode-path field give it.
struct RawEntry
{
    std::string name;
    std::string data;
    std::string localName;   // "" = name
    std::string unicodeName; // a Unicode-path extra field in the directory header, "" = none
    bool staleUnicode = false; // the field's CRC is not that of the header's name
};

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

std::uint32_t crcOf(const std::string& s)
{
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// A stored (uncompressed) archive of the entries, as another program might write it.
std::string rawZip(const std::vector<RawEntry>& entries)
{
    std::string out, directory;
    for (const auto& e : entries) {
        const std::string local = e.localName.empty() ? e.name : e.localName;
        std::string extra;
        if (!e.unicodeName.empty()) {
            put16(extra, 0x7075);
            put16(extra, static_cast<std::uint32_t>(5 + e.unicodeName.size()));
            extra += '\1';
            put32(extra, crcOf(e.name) + (e.staleUnicode ? 1 : 0));
            extra += e.unicodeName;
        }
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto header = [&](std::string& to, bool central, const std::string& name,
                                const std::string& fields) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(to, 20);
            put16(to, 20);
            put16(to, 0);
            put16(to, 0); // stored
            put32(to, 0);
            put32(to, crcOf(e.data));
            put32(to, static_cast<std::uint32_t>(e.data.size()));
            put32(to, static_cast<std::uint32_t>(e.data.size()));
            put16(to, static_cast<std::uint32_t>(name.size()));
            put16(to, static_cast<std::uint32_t>(fields.size()));
            if (central) {
                put16(to, 0);
                put16(to, 0);
                put16(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to += name;
            to += fields;
        };
        header(out, false, local, "");
        out += e.data;
        header(directory, true, e.name, extra);
    }
    const auto at = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

// The entries of a package as raw entries, for a test to change.
std::vector<RawEntry> rawEntries(const std::string& zip)
{
    std::vector<RawEntry> out;
    for (auto& e : readZip(zip))
        out.push_back({e.name, e.data, {}, {}, false});
    return out;
}

std::vector<RawEntry> changed(std::vector<RawEntry> entries, const std::function<void(std::vector<RawEntry>&)>& f)
{
    f(entries);
    return entries;
}

} // namespace

TEST(Package, RelationshipTargetsResolveAgainstTheSourceFolder)
{
    struct Case
    {
        const char* source;
        const char* target;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"", "/xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "/xl/styles.xml", "xl/styles.xml"},
        {"xl/worksheets/sheet1.xml", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml"},
        {"xl/worksheets/sheet1.xml", "./../media/a%20b.png", "xl/media/a b.png"},
        {"xl/worksheets/sheet1.xml", "../../docProps/x.xml", "docProps/x.xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveTarget(c.source, c.target), c.part) << c.source << " -> " << c.target;
        EXPECT_EQ(resolveTarget(c.source, relativeTarget(c.source, c.part)), c.part) << c.part;
    }
    EXPECT_THAT(errorOf([] { resolveTarget("xl/workbook.xml", "../../etc/passwd"); }), HasSubstr("outside"));
    EXPECT_EQ(relationshipsPartName(""), "_rels/.rels");
    EXPECT_EQ(relationshipsPartName("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
}

TEST(Package, WrittenPackageReadsBackWithTypesAndRelationships)
{
    PackageWriter w;
    w.add("b/second.xml", "application/x-second+xml", "<b/>");
    w.add("a/first.bin", "application/x-bin", std::string("\0\1\2", 3));
    w.addRelationships("b/second.xml",
                       {{"rId1", "urn:t", "../a/first.bin", false}, {"rId2", "urn:u", "http://x/", true}});
    const std::string bytes = w.bytes();
    EXPECT_EQ(bytes, w.bytes()) << "writing must be deterministic";

    const Package p = Package::fromBytes(bytes);
    EXPECT_EQ(p.partNames(), (std::vector<std::string>{"[Content_Types].xml", "b/second.xml", "a/first.bin",
                                                       "b/_rels/second.xml.rels"}));
    EXPECT_EQ(p.contentType("b/second.xml"), "application/x-second+xml");
    EXPECT_EQ(p.contentType("/A/FIRST.BIN"), "application/x-bin"); // names are case-blind
    EXPECT_EQ(p.data("a/first.bin"), std::string("\0\1\2", 3));
    const auto rels = p.relationships("b/second.xml");
    ASSERT_EQ(rels.size(), 2u);
    EXPECT_EQ(rels[0], (Relationship{"rId1", "urn:t", "../a/first.bin", false}));
    EXPECT_TRUE(rels[1].external);
    EXPECT_TRUE(p.relationships("a/first.bin").empty());
    EXPECT_THAT(errorOf([&] { p.data("missing.xml"); }), HasSubstr("\"missing.xml\" is missing"));
}

TEST(Package, DamagedOrIncompleteFilesAreClearErrors)
{
    const std::string good = workbookWithSheet(kPlainSheet);
    ASSERT_NO_THROW(loadWorkbookFromBytes(good));

    // Cut anywhere: never a crash, always an office::Error.
    for (std::size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1)
        EXPECT_THROW(loadWorkbookFromBytes(good.substr(0, cut)), Error) << "cut at " << cut;

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::string withoutTypes = writeZip({{"hello.txt", "hi"}}); // a zip that is no package
    const std::string docxLike = [] {
        PackageWriter w;
        w.add("word/document.xml",
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
              "<document/>");
        w.addRelationships("", {{"rId1", kRel + "officeDocument", "word/document.xml", false}});
        return w.bytes();
    }();
    const std::string noMain = [] {
        PackageWriter w;
        w.add("xl/workbook.xml", std::string(kWorkbookContentType), "<workbook/>");
        return w.bytes();
    }();
    const std::string missingSheet = [] {
        PackageWriter w;
        w.add("xl/workbook.xml", std::string(kWorkbookContentType),
              "<workbook xmlns:r=\"x\"><sheets><sheet name=\"S\" sheetId=\"1\" "
              "r:id=\"rId1\"/></sheets></workbook>");
        w.addRelationships("xl/workbook.xml", {{"rId1", kRel + "worksheet", "worksheets/gone.xml", false}});
        w.addRelationships("", {{"rId1", kRel + "officeDocument", "xl/workbook.xml", false}});
        return w.bytes();
    }();
    const std::vector<Case> cases = {
        {"empty", "", "not a valid"},
        {"plain text", "this is not a zip file at all", "not a valid"},
        {"zip without content types", withoutTypes, "[Content_Types].xml"},
        {"a document, not a workbook", docxLike, "not a workbook"},
        {"no main document", noMain, "no main document"},
        {"sheet part missing", missingSheet, "worksheets/gone.xml\" is missing"},
        {"malformed sheet XML", workbookWithSheet("<worksheet><sheetData><row></sheetData>"),
         "not well-formed"},
        {"bad cell address",
         workbookWithSheet("<worksheet><sheetData><row r=\"1\"><c r=\"1A\"/></row></sheetData></worksheet>"),
         "bad address"},
        {"row beyond the sheet",
         workbookWithSheet("<worksheet><sheetData><row r=\"1048577\"/></sheetData></worksheet>"),
         "out of bounds"},
        {"two sheets differing only in the case of a non-ASCII letter",
         workbookWithSheet(kPlainSheet, "<workbook xmlns:r=\"x\"><sheets>"
                                        "<sheet name=\"Ärger\" sheetId=\"1\" r:id=\"rId1\"/>"
                                        "<sheet name=\"ärger\" sheetId=\"2\" r:id=\"rId1\"/>"
                                        "</sheets></workbook>"),
         "two sheets are named \"ärger\""},
        {"shared string that does not exist",
         workbookWithSheet("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
                           "t=\"s\"><v>5</v></c></row></sheetData></worksheet>"),
         "shared string"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(errorOf([&] { loadWorkbookFromBytes(c.bytes); }), HasSubstr(c.message)) << c.name;
}

TEST(Package, AnEntryNamedTwoWaysOrTwiceIsRefused)
{
    // Other readers take either name (or either entry): every one must read the same parts as we do.
    const auto entries = rawEntries(workbookWithSheet(kPlainSheet));
    const auto sheetAt = [&](std::vector<RawEntry>& list) -> RawEntry& {
        for (auto& e : list)
            if (e.name == "xl/worksheets/sheet1.xml") return e;
        throw std::logic_error("no sheet");
    };
    ASSERT_NO_THROW(loadWorkbookFromBytes(rawZip(entries)));
    struct Case
    {
        const char* name;
        std::vector<RawEntry> entries;
        const char* message; // "" = read
    };
    const std::vector<Case> cases = {
        {"Unicode path naming another part",
         changed(entries, [&](auto& l) { sheetAt(l).unicodeName = "xl/worksheets/sheet2.xml"; }),
         "entry \"xl/worksheets/sheet1.xml\" is named \"xl/worksheets/sheet2.xml\" in its Unicode-path field"},
        {"Unicode path giving the same name", changed(entries, [&](auto& l) {
             sheetAt(l).unicodeName = "xl/worksheets/sheet1.xml";
         }),
         ""},
        {"stale Unicode path (every reader ignores it)", changed(entries, [&](auto& l) {
             sheetAt(l).unicodeName = "xl/worksheets/sheet2.xml";
             sheetAt(l).staleUnicode = true;
         }),
         ""},
        {"local header naming another part",
         changed(entries, [&](auto& l) { sheetAt(l).localName = "xl/worksheets/sheet9.xml"; }),
         "is named \"xl/worksheets/sheet9.xml\" in its local header"},
        {"a name twice", changed(entries, [&](auto& l) { l.push_back(sheetAt(l)); }),
         "entry \"xl/worksheets/sheet1.xml\" appears twice"},
        {"a name twice in different case", changed(entries, [&](auto& l) {
             RawEntry other = sheetAt(l);
             other.name = "XL/Worksheets/Sheet1.xml";
             l.insert(l.begin(), other);
         }),
         "part \"xl/worksheets/sheet1.xml\" appears twice"},
        {"a name twice, once with a leading slash", changed(entries, [&](auto& l) {
             RawEntry other = sheetAt(l);
             other.name = "/xl/worksheets/sheet1.xml";
             l.push_back(other);
         }),
         "appears twice"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf([&] { loadWorkbookFromBytes(rawZip(c.entries)); });
        if (*c.message)
            EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
        else
            EXPECT_EQ(error, "") << c.name;
    }
}

TEST(Package, AnEncryptedFileIsRefusedAsEncrypted)
{
    // A password-protected file is a compound file whose EncryptedPackage stream holds the package.
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    compound.resize(0x400, '\0');
    for (char c : std::string("EncryptedPackage")) {
        compound += c;
        compound += '\0';
    }
    compound.resize(0x1000, '\0');
    EXPECT_EQ(errorOf([&] { loadWorkbookFromBytes(compound); }), std::string("文件已加密，无法打开。"));
    ooxml_test::ScratchDir dir;
    ooxml_test::writeFile(dir.file("locked.xlsx"), compound);
    EXPECT_EQ(errorOf([&] { loadWorkbook(dir.file("locked.xlsx")); }), std::string("文件已加密，无法打开。"));
    // Another compound file (an old binary workbook) is no package, as before.
    std::string binary = compound;
    binary.replace(0x400, 32, std::string(32, 'x'));
    EXPECT_THAT(errorOf([&] { loadWorkbookFromBytes(binary); }), HasSubstr("not a valid"));
}

TEST(Package, ZipBombsAreRefusedBeforeInflating)
{
    // 64 MiB of zeros deflates about a thousand to one at the strongest level.
    const std::string zeros(64u << 20, '\0');
    const std::string bomb = writeZip({{"[Content_Types].xml", zeros}}, 9);
    EXPECT_LT(bomb.size(), 200u << 10);
    EXPECT_THAT(errorOf([&] { Package::fromBytes(bomb); }), HasSubstr("zip bomb"));

    ZipLimits small;
    small.maxEntrySize = 1000;
    EXPECT_THAT(errorOf([&] {
                    readZip(writeZip({{"a", std::string(1001, 'x')}}), small);
                }),
                HasSubstr("a\" would inflate"));
    ZipLimits total;
    total.maxTotalSize = 1500;
    EXPECT_THAT(errorOf([&] {
                    readZip(writeZip({{"a", std::string(1000, 'x')}, {"b", std::string(1000, 'y')}}), total);
                }),
                HasSubstr("more than 1500 bytes"));
    ZipLimits few;
    few.maxEntries = 2;
    EXPECT_THAT(errorOf([&] {
                    readZip(writeZip({{"a", "1"}, {"b", "2"}, {"c", "3"}}), few);
                }),
                HasSubstr("3 entries"));

    // An entry whose headers claim 100 bytes but which inflates to 4 MiB.
    std::string liar = writeZip({{"x.xml", std::string(4u << 20, 'a')}});
    patchField(liar, 0x04034b50, 22, 100); // local header: uncompressed size
    patchField(liar, 0x02014b50, 24, 100); // central directory: uncompressed size
    EXPECT_THROW(readZip(liar), Error);
}

TEST(Package, HostileXmlIsRefused)
{
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&lol3;</t></is></c></row></sheetData></worksheet>)";
    EXPECT_THAT(errorOf([&] { loadWorkbookFromBytes(workbookWithSheet(laughs)); }),
                HasSubstr("document type"));

    const std::string external =
        R"(<!DOCTYPE x [<!ENTITY e SYSTEM "file:///etc/passwd">]><worksheet>&e;</worksheet>)";
    EXPECT_THAT(errorOf([&] { loadWorkbookFromBytes(workbookWithSheet(external)); }),
                HasSubstr("document type"));

    std::string deep = "<worksheet><sheetData>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</sheetData></worksheet>";
    EXPECT_THAT(errorOf([&] { loadWorkbookFromBytes(workbookWithSheet(deep)); }), HasSubstr("deeper than"));

    // Packaging parts of more elements than a package of the most parts needs.
    std::string overrides;
    for (int i = 0; i <= 100'000; ++i)
        overrides += "<Override/>";
    const std::string manyTypes = writeZip({{"[Content_Types].xml", "<Types>" + overrides + "</Types>"}});
    EXPECT_THAT(errorOf([&] { Package::fromBytes(manyTypes); }),
                HasSubstr("[Content_Types].xml\" holds more than 100000 XML elements"));
    const std::string manyRelationships = writeZip({{"[Content_Types].xml", "<Types/>"},
                                                    {"_rels/.rels", "<Relationships>" + overrides + "</Relationships>"}});
    EXPECT_THAT(errorOf([&] { Package::fromBytes(manyRelationships).relationships(""); }),
                HasSubstr("_rels/.rels\" holds more than 100000 XML elements"));

    // Within the bound is fine.
    std::string shallow = "<r>";
    for (int i = 0; i < kMaxXmlDepth - 2; ++i)
        shallow += "<a>";
    for (int i = 0; i < kMaxXmlDepth - 2; ++i)
        shallow += "</a>";
    shallow += "</r>";
    EXPECT_NO_THROW(parseXml(shallow, "x"));
}

TEST(AtomicSave, ReplacesTheFileKeepingItsPermissions)
{
    ooxml_test::ScratchDir dir;
    const std::string path = dir.file("项目.xls");
    ooxml_test::writeFile(path, "old");
    ::chmod(path.c_str(), 0640);
    saveFileAtomically(path, "new content");
    EXPECT_EQ(ooxml_test::readFile(path), "new content");
    struct stat st
    {
    };
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Through a link: the linked file changes, the link stays.
    const std::string link = dir.file("link.xlsx");
    std::filesystem::create_symlink(path, link);
    saveFileAtomically(link, "via link");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ooxml_test::readFile(path), "via link");
}

TEST(AtomicSave, AFailedSaveLeavesTheOldFileAndNoLitter)
{
    ooxml_test::ScratchDir dir;
    const std::string path = dir.file("book.xlsx");
    ooxml_test::writeFile(path, "precious");

    office::ooxml::Workbook broken = ooxml_test::richWorkbook();
    broken.sheets[1].name = "bad:name";
    EXPECT_THROW(saveWorkbook(broken, path), Error);
    EXPECT_EQ(ooxml_test::readFile(path), "precious");

    // The rename cannot replace a folder: the temporary file must not stay behind.
    std::filesystem::create_directories(dir.file("folder/inner"));
    EXPECT_THAT(errorOf([&] { saveFileAtomically(dir.file("folder"), "x"); }), HasSubstr("folder"));
    EXPECT_THAT(errorOf([&] { saveFileAtomically(dir.file("no/such/dir/f.xlsx"), "x"); }),
                HasSubstr("no/such/dir/f.xlsx"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u); // book.xlsx and folder
    EXPECT_THAT(errorOf([&] { loadWorkbook(dir.file("missing.xlsx")); }), HasSubstr("missing.xlsx"));
}

TEST(AtomicSave, TheNextSaveRemovesTemporaryFilesOfKilledSaves)
{
    ooxml_test::ScratchDir dir;
    const std::string stale = dir.file(".book.xlsx.0a1b2c3d.tmp"); // a save killed mid-write left it
    const std::string staleOther = dir.file(".其他.xlsx.99999999.tmp");
    const std::string busy = dir.file(".other.xlsx.11112222.tmp"); // another save, still writing
    const std::vector<std::string> notOurs = {dir.file("notes.tmp"), dir.file(".book.xlsx.backup.tmp"),
                                              dir.file("book.xlsx.0a1b2c3d.tmp")};
    for (const auto& f : std::vector{stale, staleOther, busy})
        ooxml_test::writeFile(f, "half a file");
    for (const auto& f : notOurs)
        ooxml_test::writeFile(f, "the user's");
    const int busyFd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(busyFd, 0);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    saveFileAtomically(dir.file("book.xlsx"), "saved");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(staleOther));
    EXPECT_TRUE(std::filesystem::exists(busy));
    for (const auto& f : notOurs)
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
    ::close(busyFd);
    EXPECT_EQ(ooxml_test::readFile(dir.file("book.xlsx")), "saved");
}

// Memory a load may take is bounded by the file's content, not by how often it repeats a string.
TEST(LoadBounds, OneSharedStringIsHeldOnceHoweverManyCellsUseIt)
{
    office::ooxml::Workbook wb;
    wb.sheets.resize(1);
    wb.sheets[0].name = "S";
    const Variant big(std::string(100'000, 'x'));
    for (int r = 1; r <= 2000; ++r)
        wb.sheets[0].cell(r, 1).value = big;
    const std::string bytes = workbookBytes(wb);
    EXPECT_LT(bytes.size(), 200'000u); // one shared string in the file
    const auto back = loadWorkbookFromBytes(bytes);
    ASSERT_EQ(back.sheets[0].cells.size(), 2000u);
    const std::string& first = back.sheets[0].cells.front().value.string();
    for (const auto& c : back.sheets[0].cells)
        ASSERT_EQ(&c.value.string(), &first) << "cell " << c.row << " holds its own copy";
}

TEST(LoadBounds, FilesPastABoundAreRefusedNamingIt)
{
    const std::string row = "<row r=\"1\"><c r=\"A1\"><f>1+2</f><v>3</v></c><c r=\"B1\" s=\"0\"/>"
                            "<c r=\"C1\" t=\"inlineStr\"><is><t>abcdef</t></is></c></row>";
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>" +
        row + "</sheetData></worksheet>";
    const std::string file = workbookWithSheet(sheet);
    ASSERT_NO_THROW(loadWorkbookFromBytes(file));
    struct Case
    {
        const char* name;
        LoadLimits limits;
        const char* message;
    };
    const auto with = [](auto change) {
        LoadLimits l;
        change(l);
        return l;
    };
    const std::vector<Case> cases = {
        {"cells", with([](LoadLimits& l) { l.maxCells = 2; }), "more than 2 cells"},
        {"text held per cell", with([](LoadLimits& l) { l.maxCellTextBytes = 8; }),
         "more than 8 bytes of formulas"},
        {"elements", with([](LoadLimits& l) { l.maxSheetElements = 8; }), "more than 8 XML elements"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(errorOf([&] { loadWorkbookFromBytes(file, {}, c.limits); }), HasSubstr(c.message))
            << c.name;
}

// A large sheet is parsed a piece of rows at a time: what a row takes from the rows before it (its
// number, a shared formula) carries across the pieces, whatever prefix the file gives the names.
TEST(LoadBounds, LargeSheetsReadTheSameInPieces)
{
    for (const std::string prefix : {"", "x:"}) {
        SCOPED_TRACE("prefix \"" + prefix + "\"");
        const int rows = 60000; // some 2 MB of rows: several pieces
        std::string xml = "<" + prefix + "worksheet xmlns" + (prefix.empty() ? "" : ":x") +
                          "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><" + prefix +
                          "sheetData>";
        xml += "<" + prefix + "row r=\"1\"><" + prefix + "c r=\"B1\"><" + prefix +
               "f t=\"shared\" si=\"0\" ref=\"B1:B60000\">A1*2</" + prefix + "f></" + prefix + "c></" +
               prefix + "row>";
        for (int r = 2; r <= rows; ++r) // no row numbers: each follows the one before
            xml += "<" + prefix + "row><" + prefix + "c><" + prefix + "v>" + std::to_string(r) + "</" +
                   prefix + "v></" + prefix + "c><" + prefix + "c><" + prefix +
                   "f t=\"shared\" si=\"0\"/></" + prefix + "c></" + prefix + "row>";
        xml += "</" + prefix + "sheetData><" + prefix +
               "pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" " +
               "header=\"0.5\" footer=\"0.5\"/></" + prefix + "worksheet>";
        ASSERT_GT(xml.size(), 2u << 20);
        const auto wb = loadWorkbookFromBytes(workbookWithSheet(xml));
        const auto& s = wb.sheets[0];
        ASSERT_EQ(s.cells.size(), 2u * rows - 1);
        for (int r = 2; r <= rows; ++r) {
            const Cell* a = s.findCell(r, 1);
            const Cell* b = s.findCell(r, 2);
            ASSERT_TRUE(a && b) << "row " << r;
            ASSERT_EQ(a->value, Variant(static_cast<double>(r))) << "row " << r;
            ASSERT_EQ(b->formula, "A" + std::to_string(r) + "*2") << "row " << r;
        }
        EXPECT_EQ(s.margins.left, 72); // what follows the rows is read too
    }
}

namespace {

// Sheets "A", "B" and "C", each its own part; B's XML (or its part's bytes, once zipped) as given.
std::string threeSheets(const std::string& sheetB)
{
    PackageWriter w;
    w.add("xl/workbook.xml", std::string(kWorkbookContentType),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
              kRel.substr(0, kRel.size() - 1) +
              "\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"B\" sheetId=\"2\" "
              "r:id=\"rId2\"/><sheet name=\"C\" sheetId=\"3\" r:id=\"rId3\"/></sheets></workbook>");
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
    w.add("xl/worksheets/a.xml", type, kPlainSheet);
    w.add("xl/worksheets/b.xml", type, sheetB);
    w.add("xl/worksheets/c.xml", type, kPlainSheet);
    w.addRelationships("xl/workbook.xml", {{"rId1", kRel + "worksheet", "worksheets/a.xml", false},
                                           {"rId2", kRel + "worksheet", "worksheets/b.xml", false},
                                           {"rId3", kRel + "worksheet", "worksheets/c.xml", false}});
    w.addRelationships("", {{"rId1", kRel + "officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

// Notes which sheets were handed over, and how many cells each held.
struct SheetsSeen : SheetConsumer
{
    std::map<std::size_t, std::size_t> cells;
    void begin(const Workbook&) override {}
    void sheetRead(std::size_t index, Sheet& sheet) override { cells[index] = sheet.cells.size(); }
};

std::string rowsOfCells(int rows)
{
    std::string xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 1; r <= rows; ++r)
        xml += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
               std::to_string(r * 7919 % 10007) + "</v></c></row>";
    return xml + "</sheetData></worksheet>";
}

} // namespace

// A sheet read on demand is read from the package kept since opening, under the limits of a whole
// read: one that cannot be read raises when asked for, holds nothing, and leaves the others readable.
TEST(WorkbookOnDemand, ReadsTheSheetsAskedForAndRefusesADamagedOneAlone)
{
    // B's part with bytes of its deflated data changed: it no longer inflates to what it declares.
    std::string corrupt = threeSheets(rowsOfCells(400));
    {
        const std::string name = "xl/worksheets/b.xml";
        const auto header = corrupt.find(name) - 30; // the local header comes first
        const auto data = header + 30 + name.size();
        for (std::size_t i = 40; i < 60; ++i)
            corrupt[data + i] = static_cast<char>(~corrupt[data + i]);
    }
    LoadLimits fewCells;
    fewCells.maxCells = 2; // one each for A and C: B's second cell passes it
    const std::string twoCells =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row></sheetData></worksheet>";
    const std::string laughs = R"(<!DOCTYPE l [<!ENTITY l "lol"><!ENTITY l2 "&l;&l;&l;&l;">]><worksheet>&l2;</worksheet>)";
    struct Case
    {
        const char* name;
        std::string bytes;
        LoadLimits limits;
        const char* message;
        bool laterSheetsRead = true; // false: what B spent of the bound is spent
    };
    const std::vector<Case> cases = {
        {"malformed XML", threeSheets("<worksheet><sheetData><row></sheetData>"), {}, "not well-formed"},
        {"damaged deflated data", corrupt, {}, "xl/worksheets/b.xml"},
        {"entities", threeSheets(laughs), {}, "document type"},
        {"cells past the bound of all sheets together", threeSheets(twoCells), fewCells, "more than 2 cells",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetsSeen seen;
        WorkbookOnDemand book(Package::fromBytes(c.bytes, {}, Package::Inflate::WhenAsked), c.limits, seen);
        ASSERT_EQ(book.workbook().sheets.size(), 3u);
        EXPECT_TRUE(seen.cells.empty()) << "nothing is read before it is asked for";
        book.readSheet(0);
        EXPECT_THAT(errorOf([&] { book.readSheet(1); }), HasSubstr(c.message));
        EXPECT_TRUE(book.workbook().sheets[1].cells.empty());
        if (!c.laterSheetsRead) {
            EXPECT_THAT(errorOf([&] { book.readSheet(2); }), HasSubstr(c.message));
            continue;
        }
        book.readSheet(2);
        EXPECT_EQ(seen.cells, (std::map<std::size_t, std::size_t>{{0, 1}, {2, 1}}));
        EXPECT_EQ(book.workbook().sheets[2].findCell(1, 1)->value, Variant(1.0));
    }

    // A part compressed as a zip bomb is refused on opening, before any sheet is asked for.
    SheetsSeen seen;
    EXPECT_THAT(errorOf([&] {
                    const std::string bomb = writeZip({{"xl/worksheets/b.xml", std::string(4u << 20, ' ')}}, 9);
                    WorkbookOnDemand(Package::fromBytes(bomb, {}, Package::Inflate::WhenAsked), {}, seen);
                }),
                HasSubstr("zip bomb"));
}

TEST(Xml, ElementsAndAttributesAreFoundByTheirLocalNames)
{
    const auto doc = parseXml("<w xmlns=\"urn:m\" xmlns:x=\"urn:x\" xmlns:id=\"urn:id\" x:id=\"a\" idx=\"b\">"
                              "<rows/><x:row n=\"1\"/><row n=\"2\"/></w>",
                              "t");
    const auto w = doc.document_element();
    struct Case
    {
        const char* local;
        const char* value;
    };
    const Case attributes[] = {
        {"id", "a"},  // under a prefix; the namespace declared as "xmlns:id" is no attribute
        {"idx", "b"}, // not taken for "id", nor "id" for it
        {"i", ""},    // a name's beginning is not the name
        {"x", ""},    // nor is a declaration's prefix
        {"xmlns", ""},
    };
    for (const auto& c : attributes)
        EXPECT_EQ(textAttr(w, c.local), c.value) << c.local;
    EXPECT_EQ(textAttr(child(w, "row"), "n"), "1"); // the first, whatever its prefix
    EXPECT_TRUE(child(w, "rows"));
    EXPECT_FALSE(child(w, "ro"));
    EXPECT_FALSE(child(w, "rowsx"));
}
