// The office's workbook files on disk: templates open as new workbooks, saves replace files whole.
#include "fixture.h"

#include "office/files/workbook_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace office;
using namespace xltest;
namespace fs = std::filesystem;

struct DiskOffice
{
    fs::path dir = fs::temp_directory_path() / ("wz-excel-files-" + std::to_string(std::random_device{}()));
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    Office office{excel::OfficeServices{std::make_shared<excel::EngineServices>(), excel::diskWorkbookFiles(),
                                        dialogs, "11.0"}};
    std::shared_ptr<excel::Application> app = office.create();
    xl::Application xl{app};

    DiskOffice() { fs::create_directories(dir); }
    ~DiskOffice()
    {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    // A one-sheet workbook file whose A1 holds `text`.
    void writeBook(const std::string& path, const std::string& text, bool asTemplate)
    {
        calc::Workbook wb;
        calc::Sheet& s = wb.appendSheetAsLoaded("首页");
        s.cells().put({1, 1}, calc::Cell{Variant(text), nullptr, calc::kDefaultStyle});
        files::SaveOptions options;
        options.asTemplate = asTemplate;
        files::saveWorkbookFile(wb, path, options);
    }
};

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DiskFiles, TemplateOpensAsNumberedNewWorkbooksAndStaysUntouched)
{
    DiskOffice o;
    const auto path = o.file("评估项目表.xlt");
    o.writeBook(path, "模板", true);
    const auto before = bytesOf(path);

    auto first = o.xl.Workbooks().Open(path);
    auto second = o.xl.Workbooks().Open(path);
    EXPECT_EQ(first.Name(), "评估项目表1");
    EXPECT_EQ(second.Name(), "评估项目表2");
    EXPECT_EQ(first.Path(), "");
    EXPECT_EQ(first.ActiveSheet().Range("A1").Value().string(), "模板");
    first.ActiveSheet().Range("A1").setValue(std::string("changed"));
    EXPECT_EQ(bytesOf(path), before);
}

TEST(DiskFiles, TemplateIsRecognisedByContentWhateverTheName)
{
    DiskOffice o;
    const auto path = o.file("plain.xlsx");
    o.writeBook(path, "x", true);
    EXPECT_EQ(o.xl.Workbooks().Open(path).Name(), "plain1");
    const auto book = o.file("book.xls");
    o.writeBook(book, "y", false);
    auto opened = o.xl.Workbooks().Open(book);
    EXPECT_EQ(opened.Name(), "book.xls");
    EXPECT_EQ(opened.FullName(), book);
}

TEST(DiskFiles, SaveAsWritesAFileThatOpensAgain)
{
    DiskOffice o;
    auto wb = o.xl.Workbooks().Add();
    wb.ActiveSheet().Range("B2").setValue(42.0);
    const auto path = o.file("项目.xls");
    wb.SaveAs(path);
    EXPECT_EQ(wb.Name(), "项目.xls");
    EXPECT_EQ(wb.FullName(), path);
    wb.Close();
    auto again = o.xl.Workbooks().Open(path);
    EXPECT_EQ(again.ActiveSheet().Range("B2").Value().number(), 42);
}

// The rename cannot replace a folder: the save fails late, after the temporary file was written.
TEST(DiskFiles, FailedSaveAsRaisesAndChangesNothing)
{
    DiskOffice o;
    const auto target = o.file("taken.xls");
    fs::create_directories(fs::path(target) / "inner");
    auto wb = o.xl.Workbooks().Add();
    const auto name = wb.Name();
    EXPECT_NE(errorOf([&] { wb.SaveAs(target); }), 0);
    EXPECT_EQ(wb.Name(), name);
    EXPECT_EQ(wb.Path(), "");
    EXPECT_TRUE(fs::is_directory(fs::path(target) / "inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(o.dir), fs::directory_iterator{}), 1); // no temporary left
}

TEST(DiskFiles, ExistsIsARegularFileAtExactlyThatPath)
{
    DiskOffice o;
    const auto path = o.file("Book.xls");
    o.writeBook(path, "x", false);
    auto files = excel::diskWorkbookFiles();
    EXPECT_TRUE(files->exists(path));
    EXPECT_FALSE(files->exists(o.file("book.xls")));
    EXPECT_FALSE(files->exists(o.dir.string()));
    EXPECT_FALSE(files->exists(""));
}

TEST(DiskFiles, OpeningSomethingThatIsNotAWorkbookRaises)
{
    DiskOffice o;
    std::ofstream(o.file("notes.xls")) << "plain text";
    EXPECT_NE(errorOf([&] { o.xl.Workbooks().Open(o.file("notes.xls")); }), 0);
    EXPECT_NE(errorOf([&] { o.xl.Workbooks().Open(o.file("missing.xls")); }), 0);
    EXPECT_EQ(o.xl.Workbooks().Count(), 0);
}

} // namespace
