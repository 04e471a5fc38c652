#include "support.h"

#include "office/ooxml/xlsx.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

namespace ooxml_test {

using namespace office;
using namespace office::ooxml;

ScratchDir::ScratchDir()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("wz-ooxml-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

CommandResult run(const std::string& command)
{
    CommandResult r;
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

bool haveOpenpyxl()
{
    return run(std::string(kSystemPython) + " -c 'import openpyxl'").status == 0;
}
bool haveLibreOffice()
{
    return run("command -v soffice").status == 0;
}

std::filesystem::path sharedDir()
{
    const char* source = std::getenv("WZ_SOURCE_DIR");
    const std::filesystem::path base = source ? source : ".";
    for (const auto& up : {base / "..", base / ".." / ".."})
        if (std::filesystem::is_directory(up / "shared")) return up / "shared";
    return base / ".." / "shared";
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary);
    out << data;
}

Workbook richWorkbook()
{
    Workbook wb;
    auto& st = wb.styles;
    st.numFmts[164] = "#,##0.00_);[Red]\\(#,##0.00\\)";
    st.numFmts[165] = "yyyy\"年\"m\"月\"d\"日\"";
    Font bold;
    bold.name = "宋体";
    bold.size = 12;
    bold.bold = true;
    bold.underline = "double";
    bold.color = {Color::Kind::Indexed, {}, 10, 0};
    bold.charset = 134;
    Font red;
    red.italic = true;
    red.strike = true;
    red.color = {Color::Kind::Rgb, "FFFF0000", 0, 0};
    st.fonts.push_back(bold);
    st.fonts.push_back(red);
    st.fills.push_back(
        Fill{"solid", {Color::Kind::Rgb, "FFFFFF00", 0, 0}, {Color::Kind::Indexed, {}, 64, 0}, {}});
    Border box;
    box.left = {"thin", {Color::Kind::Auto, {}, 0, 0}};
    box.right = {"medium", {}};
    box.top = {"double", {Color::Kind::Theme, {}, 4, -0.25}};
    box.bottom = {"dashed", {}};
    box.diagonal = {"thin", {}};
    box.diagonalUp = true;
    box.diagonalDown = true;
    st.borders.push_back(box);
    CellFormat wrap;
    wrap.numFmtId = 164;
    wrap.fontId = 1;
    wrap.fillId = 2;
    wrap.borderId = 1;
    wrap.alignment = {"center", "top", true, false, 0, 45};
    wrap.locked = false;
    CellFormat shrink;
    shrink.numFmtId = 165;
    shrink.fontId = 2;
    shrink.alignment = {"left", "center", false, true, 2, 255};
    shrink.hidden = true;
    st.cellXfs.push_back(wrap);
    st.cellXfs.push_back(shrink);

    Sheet a;
    a.name = "评估明细表";
    a.tabColor = Color{Color::Kind::Rgb, "FF00B050", 0, 0};
    a.cell(1, 1).value = Variant("资产名称 & <编号>");
    a.cell(1, 1).style = 1;
    a.cell(1, 2).value = Variant("  leading and trailing  ");
    a.cell(1, 3).value = Variant("line\nbreak\ttab");
    a.cell(1, 4).value = Variant("_x0041_ literal");
    a.cell(2, 1).value = Variant(1234.5);
    a.cell(2, 2).value = Variant(-0.1);
    a.cell(2, 3).value = Variant(1e-300);
    a.cell(2, 4).value = Variant(45291.0);
    a.cell(2, 4).style = 2;
    a.cell(3, 1).value = Variant(true);
    a.cell(3, 2).value = Variant(CellError::Div0);
    a.cell(3, 3).style = 1; // styled, no value
    a.cell(4, 1).formula = "SUM(A2:D2)";
    a.cell(4, 1).value = Variant(46525.4);
    a.cell(4, 2).formula = "IF(A3,\"是\",\"否\")";
    a.cell(4, 2).value = Variant("是");
    a.cell(4, 3).formula = "A3";
    a.cell(4, 3).value = Variant(true);
    a.cell(4, 4).formula = "1/0";
    a.cell(4, 4).value = Variant(CellError::Div0);
    a.cell(5, 1).formula = "'其他 表'!B2*2";
    a.cell(5, 1).value = Variant(84.0);
    a.cell(5, 2).formula = "[1]Sheet1!$A$1";
    a.cell(5, 2).value = Variant(7.0);
    a.cell(5, 3).formula = "NOW()";   // no cached value yet
    a.cell(6, 1).formula = "A2:B2*2"; // an array formula over two cells
    a.cell(6, 1).arrayRange = "A6:B6";
    a.cell(6, 1).value = Variant(2469.0);
    a.cell(6, 2).value = Variant(-0.2);
    a.cell(40, 12).value = Variant(1.0);
    a.rows[1] = {30.75, true, false, -1, 0, false};
    a.rows[3] = {0, false, true, -1, 1, false}; // a hidden group of detail rows
    a.rows[4] = {0, false, false, -1, 0, true}; // its collapsed summary
    a.rows[7] = {12, true, true, 2, 0, false};
    a.columns.push_back({1, 1, 20.5, true, false, 0, 0, false});
    a.columns.push_back({3, 5, 9, true, true, 1, 2, true});
    a.defaultRowHeight = 14.25;
    a.customDefaultRowHeight = true;
    a.defaultColumnWidth = 10;
    a.merges.push_back(*parseRange("A10:D10"));
    a.merges.push_back(*parseRange("B12:B15"));
    a.view.showGridLines = false;
    a.view.showZeros = false;
    a.view.zoomScale = 85;
    a.view.tabSelected = true;
    a.view.activeCell = "C5";
    a.view.selection = "C5:D6 F8";
    a.protection.sheet = true;
    a.protection.password = "CC3D";
    a.protection.formatCells = false;
    a.protection.selectLockedCells = true;
    a.protection.objects = true;
    a.protection.scenarios = true;
    a.pageSetup.orientation = "landscape";
    a.pageSetup.paperSize = 9;
    a.pageSetup.scale = 85;
    a.pageSetup.firstPageNumber = 3;
    a.margins = {36, 36, 54, 54, 21.6, 21.6};
    a.printOptions.gridLines = true;
    a.printOptions.horizontalCentered = true;
    a.headerFooter.oddHeader = "&C&\"宋体,加粗\"&16资产评估明细表";
    a.headerFooter.oddFooter = "&C第 &P 页，共 &N 页";
    a.rowBreaks = {20, 40};
    a.columnBreaks = {6};

    Sheet b;
    b.name = "其他 表";
    b.state = Sheet::State::Hidden;
    b.cell(2, 2).value = Variant(42.0);
    b.pageSetup.fitToPage = true;
    b.pageSetup.fitToWidth = 1;
    b.pageSetup.fitToHeight = 0;
    b.view.paneXml = "<pane ySplit=\"3\" topLeftCell=\"A4\" activePane=\"bottomLeft\" state=\"frozen\"/>";
    b.view.activeCell = "B5";
    b.view.selection = "B5";

    Sheet c;
    c.name = "Hidden'Very";
    c.state = Sheet::State::VeryHidden;
    c.rowsHiddenByDefault = true;

    wb.sheets = {a, b, c};
    wb.activeSheet = 0;
    wb.protection = {true, false, "83AF"};
    wb.definedNames.push_back({"_xlnm.Print_Area", 0, "'评估明细表'!$A$1:$L$40", false});
    wb.definedNames.push_back({"_xlnm.Print_Titles", 0, "'评估明细表'!$1:$2", false});
    wb.definedNames.push_back({"税率", std::nullopt, "'其他 表'!$B$2", false});
    wb.definedNames.push_back({"内部", 1, "'其他 表'!$A$1:$C$3", true});

    ExternalLink link;
    link.target = "分公司/branch.xlsx";
    link.sheets.push_back(
        {"Sheet1", {{1, 1, Variant(7.0)}, {1, 2, Variant("文本")}, {3, 1, Variant(CellError::NA)}}});
    link.sheets.push_back({"空", {}});
    wb.externalLinks.push_back(link);
    return wb;
}

std::string strictWorkbook(const std::string& sheetData, const std::string& sharedStrings,
                           const std::vector<ExtraPart>& moreParts)
{
    using namespace office::ooxml;
    const std::string rel = kStrictRoot + "officeDocument/relationships/";
    PackageWriter w;
    w.add("xl/workbook.xml", std::string(kWorkbookContentType),
          "<workbook xmlns=\"" + kStrictRoot + "spreadsheetml/main\" xmlns:r=\"" + kStrictRoot +
              "officeDocument/relationships\" conformance=\"strict\"><sheets>"
              "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    w.add("xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          "<worksheet xmlns=\"" + kStrictRoot + "spreadsheetml/main\"><sheetData>" + sheetData +
              "</sheetData></worksheet>");
    w.add("xl/sharedStrings.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
          "<sst xmlns=\"" + kStrictRoot + "spreadsheetml/main\">" + sharedStrings + "</sst>");
    std::vector<Relationship> fromBook = {{"rId1", rel + "worksheet", "worksheets/sheet1.xml", false},
                                          {"rId2", rel + "sharedStrings", "sharedStrings.xml", false}};
    std::vector<Relationship> fromPackage = {{"rId1", rel + "officeDocument", "xl/workbook.xml", false}};
    for (const auto& p : moreParts) {
        w.add(p.name, p.contentType, p.xml);
        const bool fromDocProps = p.name.rfind("docProps/", 0) == 0;
        auto& list = fromDocProps ? fromPackage : fromBook;
        list.push_back({"rId" + std::to_string(list.size() + 1), rel + p.relationship,
                        fromDocProps ? p.name : relativeTarget("xl/workbook.xml", p.name), false});
    }
    w.addRelationships("xl/workbook.xml", fromBook);
    w.addRelationships("", fromPackage);
    return w.bytes();
}

} // namespace ooxml_test
