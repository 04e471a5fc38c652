// Documents that attack the office: a file that is not one, documents past the bounds, text with
// characters XML cannot carry, pictures too large to hold.
#include "office/ooxml/docx.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xml.h"
#include "office/word/core.h"
#include "office/writer/document.h"
#include "support/docx_fixture.h"
#include "word_fixture.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace office;
using namespace docx_test;
using namespace wordtest;

namespace {

std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST_F(WordFixture, ANamedPipeIsRefusedWithoutWaitingForAWriter)
{
    const std::string fifo = dir.file("pipe.docx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto opening = std::async(std::launch::async, [&] { return raised([&] { app.Documents().Open(fifo); }); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open(fifo.c_str(), O_WRONLY)); // lets the blocked open go on
        opening.wait();
        FAIL() << "Documents.Open waited for someone to write to the pipe";
    }
    EXPECT_EQ(opening.get(), word::kFileNotFound);
    EXPECT_EQ(app.Documents().Count(), 0);
}

// A failed open adds nothing: the documents and the active one stay as they were.
TEST_F(WordFixture, OpensPastABoundAreRefusedNamingItAndAddNothing)
{
    const std::string tooManyHeaders = [] {
        std::vector<std::string> headers(11, repeat("<w:p/>", 95'000));
        return docxBytes(para(run("x")), headers);
    }();
    const struct
    {
        std::string name, bytes, bound;
    } cases[] = {
        {"main text", docxBytes(repeat("<w:p/>", 2'000'001)), "more than 2000000 XML elements"},
        {"one header", docxBytes(para(run("x")), {repeat("<w:p/>", 100'001)}), "more than 100000 XML elements"},
        {"headers together", tooManyHeaders, "headers and footers hold more than 1000000 XML elements"},
        {"text", docxBytes(repeat(para(run(std::string(9u << 20, 'a'))), 4)), "text passes 33554432 bytes"},
    };
    auto kept = app.Documents().Add();
    for (const auto& c : cases) {
        try {
            app.Documents().Open(dir.write(c.name + ".docx", c.bytes));
            ADD_FAILURE() << c.name << ": opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), word::kFileNotFound) << c.name;
            EXPECT_NE(e.description().find(c.bound), std::string::npos) << c.name << ": " << e.description();
        }
        EXPECT_EQ(app.Documents().Count(), 1) << c.name;
        EXPECT_EQ(app.ActiveDocument().Name(), kept.Name()) << c.name;
    }
}

TEST(WordApplication, ADocumentThatFailsAsItIsAdoptedIsNotListed)
{
    // A loader that gives no model: the document fails as the window is made, after loading.
    word::Office office{word::WordServices{nullptr, [](const std::string&) {
                                               return std::unique_ptr<writer::Document>();
                                           }}};
    wd::Application app(office.create());
    EXPECT_NE(raised([&] { app.Documents().Open("/nowhere/a.docx"); }), 0);
    EXPECT_EQ(app.Documents().Count(), 0);
    EXPECT_EQ(raised([&] { app.ActiveDocument(); }), word::kNoDocumentOpen);
}

// XML 1.0 allows tab, line feed and carriage return among the controls, and no reference to any
// other (a strict reader refuses "&#11;"); nor U+FFFE and U+FFFF.
std::string firstCharacterXmlForbids(const std::string& xml)
{
    for (std::size_t i = 0; i < xml.size(); ++i) {
        const auto c = static_cast<unsigned char>(xml[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "raw control " + std::to_string(c);
        if (xml.compare(i, 2, "&#") != 0) continue;
        const bool hex = i + 2 < xml.size() && xml[i + 2] == 'x';
        const unsigned long code = std::strtoul(xml.c_str() + i + (hex ? 3 : 2), nullptr, hex ? 16 : 10);
        if ((code < 0x20 && code != 9 && code != 10 && code != 13) || code == 0xFFFE || code == 0xFFFF)
            return xml.substr(i, 8);
    }
    return {};
}

TEST_F(WordFixture, ControlCharactersAreWrittenAsTheObjectModelMeansThem)
{
    using namespace std::string_literals;
    const struct
    {
        std::string written, readBack;
    } cases[] = {
        {"a\vb", "a\vb"},            // a line break, as a range's text reads
        {"a\fb", "a\fb"},            // a page break
        {"a\r\nb\nc", "a\vb\vc"},    // line breaks typed
        {"a\x01\x07\x1b" "b", "ab"}, // others go, what follows stays
        {"a\0b"s, "ab"},             // NUL too
        {"a\xEF\xBF\xBF" "b", "ab"}, // U+FFFF
        {"尾\r\a", "尾"},            // a cell's text copied: its end of cell is no text
    };
    const std::string path =
        dir.write("t.docx", docxBytes(para(run("[x]")) + "<w:tbl><w:tr>" + cell(para(run("c"))) + "</w:tr></w:tbl>"));
    for (const auto& c : cases) {
        auto doc = app.Documents().Add(path);
        auto sel = app.Selection();
        sel.SetRange(0, 3);
        sel.Range().setText(c.written);
        sel.SetRange(0, static_cast<long>(c.readBack.size()));
        EXPECT_EQ(sel.Text(), c.readBack);
        doc.Tables()(1).Cell(1, 1).Range().setText(c.written);
        EXPECT_EQ(doc.Tables()(1).Cell(1, 1).Range().Text(), c.readBack + "\r\a");
        sel.SetRange(0, 0);
        sel.Fields().Add(sel.Range(), "TITLE " + c.written); // its update sets the Title too
        doc.SaveAs(dir.file("saved.docx"));
        for (const auto& part : ooxml::readDocxFile(dir.file("saved.docx")).parts) {
            EXPECT_NO_THROW(ooxml::parseXml(part.data, part.name));
            EXPECT_EQ(firstCharacterXmlForbids(part.data), "") << part.name << " for " << c.readBack;
        }
        doc.Close();
    }
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(WordFixture, PicturesAreCarriedAsStoredWithoutBeingInflated)
{
    // A picture compressed harder than the office compresses, as files made elsewhere hold them.
    std::string picture(4u << 20, '\0');
    for (std::size_t i = 0; i < picture.size(); i += 97)
        picture[i] = static_cast<char>(i % 251);
    const ooxml::DeflatedData stored = ooxml::deflateData(picture, 9);
    const auto base = ooxml::readZip(docxBytes(para(run("报告"))));
    std::vector<ooxml::ZipEntryRef> entries;
    for (const auto& e : base)
        entries.push_back({e.name, e.data});
    entries.push_back({"word/media/image1.png", {}, &stored});
    auto doc = app.Documents().Open(dir.write("pictured.docx", ooxml::writeZip(entries)));
    app.Selection().TypeText("新");
    doc.SaveAs(dir.file("saved.docx"));

    const ooxml::ZipReader saved(fileBytes(dir.file("saved.docx")), {});
    const auto& names = saved.names();
    const auto at = std::find(names.begin(), names.end(), "word/media/image1.png") - names.begin();
    ASSERT_LT(at, static_cast<long>(names.size()));
    EXPECT_TRUE(saved.deflated(static_cast<std::size_t>(at)).data == stored.data) << "copied as it was stored";
    EXPECT_TRUE(saved.inflate(static_cast<std::size_t>(at)) == picture);
    EXPECT_EQ(app.Documents().Open(dir.file("saved.docx")).Content().Text(), "新报告\r");
}

} // namespace
