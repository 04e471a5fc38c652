// Opening a workbook that holds what a save will not keep tells the user, through the office's
// dialogs, before anything else is asked.
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xlsx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace office;
namespace fs = std::filesystem;

struct Notices : excel::DialogHost
{
    std::vector<std::pair<std::string, std::string>> told; // workbook, text
    void fileNotice(const std::string& workbook, const std::string& text) override { told.emplace_back(workbook, text); }
};

// One worksheet and, when asked, a chart sheet named "图表1".
std::string workbookBytes(bool chartSheet)
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    ooxml::PackageWriter w;
    std::string sheets = "<sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/>";
    std::vector<ooxml::Relationship> rels{{"rId1", rel + "worksheet", "worksheets/sheet1.xml", false}};
    if (chartSheet) {
        sheets += "<sheet name=\"图表1\" sheetId=\"2\" r:id=\"rId2\"/>";
        rels.push_back({"rId2", rel + "chartsheet", "chartsheets/sheet1.xml", false});
        w.add("xl/chartsheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml",
              "<chartsheet xmlns=\"" + main + "\"/>");
    }
    w.add("xl/workbook.xml", std::string(ooxml::kWorkbookContentType),
          "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel.substr(0, rel.size() - 1) + "\"><sheets>" + sheets +
              "</sheets></workbook>");
    w.add("xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>3</v></c></row></sheetData></worksheet>");
    w.addRelationships("xl/workbook.xml", rels);
    w.addRelationships("", {{"rId1", rel + "officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

TEST(FileNotice, WorkbooksOpenNamesWhatASaveWillNotKeep)
{
    std::string tmpl = (fs::temp_directory_path() / "wz-notice-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());
    for (bool chartSheet : {true, false}) {
        SCOPED_TRACE(chartSheet ? "with a chart sheet" : "without");
        const fs::path path = dir / (chartSheet ? "图表.xlsx" : "plain.xlsx");
        std::ofstream(path, std::ios::binary) << workbookBytes(chartSheet);
        auto notices = std::make_shared<Notices>();
        excel::Office office{excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), notices}};
        xl::Application app{office.create()};
        auto book = app.Workbooks().Open(path.string());
        EXPECT_EQ(book.Worksheets(1).Range("A1").Value(), Variant(3.0));
        if (chartSheet) {
            ASSERT_EQ(notices->told.size(), 1u);
            EXPECT_EQ(notices->told[0].first, "图表.xlsx");
            EXPECT_EQ(notices->told[0].second, "此工作簿中的以下内容在保存时不会保留：图表工作表“图表1”。");
        } else {
            EXPECT_TRUE(notices->told.empty());
        }
    }
    fs::remove_all(dir);
}

} // namespace
