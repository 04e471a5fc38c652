// Documents crossing to and from other software: python-docx (Debian's system python) and
// LibreOffice Writer. Each test takes a few seconds; they are skipped where the program is missing.
#include "office/ooxml/docx.h"
#include "office/word/handles.h"
#include "office/word/office.h"

#include "word_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <sys/wait.h>

using namespace office;
using wordtest::Scratch;

namespace {

const char* kSystemPython = "/usr/bin/python3";

struct Result
{
    int status = -1;
    std::string output;
};

Result run(const std::string& command)
{
    Result r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool havePythonDocx()
{
    return run(std::string(kSystemPython) + " -c 'import docx'").status == 0;
}
bool haveLibreOffice()
{
    return run("command -v soffice").status == 0;
}

std::string pythonScript(const Scratch& dir, const std::string& name, const std::string& body)
{
    const std::string path = dir.file(name);
    std::ofstream(path) << body;
    return std::string(kSystemPython) + " " + path;
}

// A document as python-docx writes it: styled paragraphs with a placeholder split over runs of
// different formatting, a table, a header, a picture, numbering and the core properties.
const char* kMakeWithPythonDocx = R"(
import sys, docx, struct, zlib
from docx.shared import Pt
d = docx.Document()
d.core_properties.author = 'tester'
d.add_heading('评估报告', level=1)
p = d.add_paragraph('账面价值为', style='List Number')
r = p.add_run('[PH'); r.bold = True
r = p.add_run('1]'); r.italic = True
p.add_run('元。')
t = d.add_table(rows=2, cols=2)
t.style = 'Table Grid'
t.cell(0, 0).text = '项目'
t.cell(1, 1).text = '[PH2]'
d.sections[0].header.paragraphs[0].text = '页眉 [PH1]'
def png():
    raw = b'\x00\xff\x00\x00'
    def chunk(k, data):
        return struct.pack('>I', len(data)) + k + data + struct.pack('>I', zlib.crc32(k + data) & 0xffffffff)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(sys.argv[1] + '.png', 'wb').write(png())
d.add_picture(sys.argv[1] + '.png')
d.save(sys.argv[1])
)";

// What python-docx reads back: paragraphs with their style, table cells, header, picture count.
const char* kReadWithPythonDocx = R"(
import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    print('p=' + p.style.name + '|' + p.text)
for row in d.tables[0].rows:
    print('row=' + '|'.join(c.text for c in row.cells))
print('header=' + d.sections[0].header.paragraphs[0].text)
print('pictures=' + str(len(d.inline_shapes)))
print('author=' + d.core_properties.author)
print('bold=' + str([r.bold for r in d.paragraphs[1].runs]))
)";

std::map<std::string, std::string> partsOf(const std::string& path)
{
    std::map<std::string, std::string> out;
    for (auto& p : ooxml::readDocxFile(path).parts)
        out[p.name] = std::move(p.data);
    return out;
}

// The refresh of a document made from the file, as the report commands run it.
void refresh(word::Office& office, const std::string& from, const std::string& to)
{
    wd::Application app(office.create());
    auto doc = app.Documents().Add(from);
    auto sel = app.Selection();
    for (const auto& [what, with] :
         std::vector<std::pair<std::string, std::string>>{{"[PH1]", "1,234.50"}, {"[PH2]", "甲方"}}) {
        auto find = sel.Find();
        find.setText(what);
        find.Replacement().setText(with);
        find.Execute(wd::ReplaceAll);
    }
    doc.SaveAs(to);
}

TEST(OtherSoftware, PythonDocxFilesLoadAndSaveBackWithWhatWeDoNotModel)
{
    if (!havePythonDocx()) GTEST_SKIP() << "no python-docx";
    Scratch dir;
    const auto made = run(pythonScript(dir, "make.py", kMakeWithPythonDocx) + " " + dir.file("made.docx"));
    ASSERT_EQ(made.status, 0) << made.output;
    word::Office office;
    refresh(office, dir.file("made.docx"), dir.file("ours.docx"));

    const auto read = run(pythonScript(dir, "read.py", kReadWithPythonDocx) + " " + dir.file("ours.docx"));
    ASSERT_EQ(read.status, 0) << read.output;
    const std::string out = read.output;
    EXPECT_NE(out.find("p=Heading 1|评估报告\n"), std::string::npos) << out;
    EXPECT_NE(out.find("p=List Number|账面价值为1,234.50元。\n"), std::string::npos) << out;
    EXPECT_NE(out.find("row=项目|\nrow=|甲方\n"), std::string::npos) << out;
    EXPECT_NE(out.find("header=页眉 [PH1]\n"), std::string::npos) << "headers are not replaced:\n" << out;
    EXPECT_NE(out.find("pictures=1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("author=tester\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bold=[None, True, None]"), std::string::npos) << "the value took the bold of [PH:\n"
                                                                      << out;

    // Every part is still there; those the engine does not edit are byte for byte the same.
    const auto before = partsOf(dir.file("made.docx")), after = partsOf(dir.file("ours.docx"));
    for (const auto& [name, data] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        if (name != "word/document.xml" && name != "[Content_Types].xml") {
            EXPECT_EQ(after.at(name), data) << name;
        }
    }
}

TEST(OtherSoftware, LibreOfficeDocumentsRefreshAndConvertToPdf)
{
    if (!haveLibreOffice() || !havePythonDocx()) GTEST_SKIP() << "no LibreOffice or python-docx";
    Scratch dir;
    const auto made = run(pythonScript(dir, "make.py", kMakeWithPythonDocx) + " " + dir.file("made.docx"));
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string soffice =
        "soffice -env:UserInstallation=file://" + dir.file("profile") + " --headless --norestore ";
    // Writer saves it as its own docx.
    std::filesystem::create_directories(dir.file("lo"));
    auto saved = run(soffice + "--convert-to docx:\"MS Word 2007 XML\" --outdir " + dir.file("lo") + " " +
                     dir.file("made.docx"));
    ASSERT_EQ(saved.status, 0) << saved.output;
    ASSERT_TRUE(std::filesystem::exists(dir.file("lo/made.docx"))) << saved.output;

    word::Office office;
    refresh(office, dir.file("lo/made.docx"), dir.file("refreshed.docx"));
    const auto before = partsOf(dir.file("lo/made.docx")), after = partsOf(dir.file("refreshed.docx"));
    for (const auto& [name, data] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        if (name != "word/document.xml" && name != "[Content_Types].xml") {
            EXPECT_EQ(after.at(name), data) << name;
        }
    }

    // Writer reads our file and turns it into a PDF and a text.
    std::filesystem::create_directories(dir.file("out"));
    auto pdf =
        run(soffice + "--convert-to pdf --outdir " + dir.file("out") + " " + dir.file("refreshed.docx"));
    ASSERT_EQ(pdf.status, 0) << pdf.output;
    ASSERT_TRUE(std::filesystem::exists(dir.file("out/refreshed.pdf"))) << pdf.output;
    EXPECT_GT(std::filesystem::file_size(dir.file("out/refreshed.pdf")), 1000u);
    auto txt =
        run(soffice + "--convert-to txt:Text --outdir " + dir.file("out") + " " + dir.file("refreshed.docx"));
    ASSERT_EQ(txt.status, 0) << txt.output;
    std::ifstream in(dir.file("out/refreshed.txt"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("账面价值为1,234.50元。"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("评估报告"), std::string::npos) << text.str();

    // python-docx reads it too.
    const auto read =
        run(pythonScript(dir, "read.py", kReadWithPythonDocx) + " " + dir.file("refreshed.docx"));
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("甲方"), std::string::npos) << read.output;
}

} // namespace
