// A workbook from another program is never changed behind its owner's back: what the office cannot
// keep is refused or named on opening, macros stay in a macro-enabled file, and the producer's
// results stand (a formula we cannot calculate keeps its result and the saved file asks the next
// program to calculate it).
#include "support.h"
#include "support/libreoffice.h"

#include "office/automation/error.h"
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xlsx.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace office;
using namespace office::calc;
using namespace filestest;

const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kSheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// A workbook package written the way another program writes one: worksheets by name with their
// sheetData, and whatever else a case adds.
struct FilePackage
{
    std::string mainType = std::string(ooxml::kWorkbookContentType);
    std::string workbookPr, calcPr;
    std::vector<std::pair<std::string, std::string>> sheets; // name, inside of <worksheet>
    std::vector<std::string> chartSheets;
    std::vector<ooxml::Relationship> firstSheetRels;
    std::vector<std::pair<std::string, std::string>> parts; // name, content type; data "x"
    std::string vbaProject;                                  // bytes of xl/vbaProject.bin; none when empty

    std::string bytes() const
    {
        ooxml::PackageWriter w;
        std::string book = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel.substr(0, kRel.size() - 1) +
                           "\">" + workbookPr + "<sheets>";
        std::vector<ooxml::Relationship> rels;
        int n = 0;
        for (const auto& [name, inside] : sheets) {
            const std::string id = "rId" + std::to_string(++n), part = "worksheets/sheet" + std::to_string(n) + ".xml";
            book += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"" + id + "\"/>";
            rels.push_back({id, kRel + "worksheet", part, false});
            w.add("xl/" + part, kSheetType, "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel.substr(0, kRel.size() - 1) + "\">" + inside + "</worksheet>");
        }
        for (const auto& name : chartSheets) {
            const std::string id = "rId" + std::to_string(++n), part = "chartsheets/sheet" + std::to_string(n) + ".xml";
            book += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(n) + "\" r:id=\"" + id + "\"/>";
            rels.push_back({id, kRel + "chartsheet", part, false});
            w.add("xl/" + part, "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml",
                  "<chartsheet xmlns=\"" + kMain + "\"/>");
        }
        book += "</sheets>" + calcPr + "</workbook>";
        if (!vbaProject.empty()) {
            rels.push_back({"rId" + std::to_string(++n), "http://schemas.microsoft.com/office/2006/relationships/vbaProject",
                            "vbaProject.bin", false});
            w.add("xl/vbaProject.bin", "application/vnd.ms-office.vbaProject", vbaProject);
        }
        w.add("xl/workbook.xml", mainType, book);
        w.addRelationships("xl/workbook.xml", rels);
        w.addRelationships("xl/worksheets/sheet1.xml", firstSheetRels);
        for (const auto& [name, type] : parts)
            w.add(name, type, "<x/>");
        w.addRelationships("", {{"rId1", kRel + "officeDocument", "xl/workbook.xml", false}});
        return w.bytes();
    }

    std::string write(const ScratchDir& dir, const std::string& name) const
    {
        const std::string path = dir.file(name);
        writeFile(path, bytes());
        return path;
    }
};

std::string refusal(const std::string& path)
{
    try {
        files::loadWorkbookFile(path, std::make_shared<FormulaHooks>());
    } catch (const Error& e) {
        return e.description();
    }
    return "(opened)";
}

TEST(KeptOrTold, ContentBeyondTheGridRefusesTheFile)
{
    struct Case
    {
        const char* what;
        const char* sheetData;
        const char* refused; // "" when it opens
    };
    const std::vector<Case> cases{
        {"a value below row 65,536", R"(<row r="65537"><c r="A65537"><v>1</v></c></row>)",
         "sheet \"S\" has a value in cell A65537, beyond the office's grid of 65,536 rows and 256 columns (A to IV)."},
        {"a formula right of column IV", R"(<row r="3"><c r="B3"><v>2</v></c><c r="IW3"><f>B3*2</f><v>4</v></c></row>)",
         "sheet \"S\" has a formula in cell IW3, beyond the office's grid"},
        {"text far out", R"(<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>end</t></is></c></row>)",
         "has a value in cell XFD1048576"},
        {"cells out of order", R"(<row r="2"><c r="IX2"><v>1</v></c><c r="A2"><v>1</v></c></row>)",
         "has a value in cell IX2"},
        {"a format alone out there", R"(<row r="70000"><c r="A70000" s="0"/></row>)", ""},
        {"the grid's last cell", R"(<row r="65536"><c r="IV65536"><v>1</v></c></row>)", ""},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilePackage p;
        p.sheets = {{"S", std::string("<sheetData>") + c.sheetData + "</sheetData>"}};
        const std::string got = refusal(p.write(dir, "grid.xlsx"));
        if (*c.refused == 0) {
            EXPECT_EQ(got, "(opened)");
        } else {
            EXPECT_NE(got.find(c.refused), std::string::npos) << got;
            EXPECT_NE(got.find("The file is refused"), std::string::npos) << got;
        }
    }
}

TEST(KeptOrTold, ChartSheetsAndPivotTablesAreNamedOnOpening)
{
    ScratchDir dir;
    FilePackage p;
    p.sheets = {{"数据", "<sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c></row></sheetData>"}, {"其他", "<sheetData/>"}};
    p.chartSheets = {"图表1"};
    p.firstSheetRels = {{"rId7", kRel + "pivotTable", "../pivotTables/pivotTable1.xml", false}};
    p.parts = {{"xl/pivotTables/pivotTable1.xml",
                "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml"}};
    const auto loaded = files::loadWorkbookFile(p.write(dir, "told.xlsx"), std::make_shared<FormulaHooks>());
    EXPECT_EQ(loaded.notKept, "此工作簿中的以下内容在保存时不会保留：图表工作表“图表1”；工作表“数据”中的数据透视表（其单元格的值保留）。");
    EXPECT_EQ(loaded.book->sheetAt(0).value({1, 1}), Variant(5.0));

    FilePackage plain;
    plain.sheets = {{"S", "<sheetData/>"}};
    EXPECT_EQ(files::loadWorkbookFile(plain.write(dir, "plain.xlsx"), std::make_shared<FormulaHooks>()).notKept, "");
}

// A macro-enabled workbook: the project's bytes (not a real project: they are carried, not read).
FilePackage macroWorkbook()
{
    FilePackage p;
    p.mainType = std::string(ooxml::kMacroWorkbookContentType);
    p.workbookPr = "<workbookPr codeName=\"ThisWorkbook\"/>";
    p.sheets = {{"Sheet1", "<sheetPr codeName=\"Sheet1\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c>"
                           "<c r=\"B1\"><f>A1*2</f><v>14</v></c></row></sheetData>"}};
    p.vbaProject = std::string("\xD0\xCF\x11\xE0 macro project bytes \x00\x01\x02", 28);
    return p;
}

TEST(KeptOrTold, MacroEnabledWorkbookKeepsItsMacrosUnderItsOwnName)
{
    ScratchDir dir;
    const FilePackage source = macroWorkbook();
    auto book = files::loadWorkbookFile(source.write(dir, "in.xlsm"), std::make_shared<FormulaEngine>()).book;
    struct Case
    {
        const char* name;
        bool macros;
    };
    for (const Case c : {Case{"out.xlsm", true}, Case{"OUT2.XLSM", true}, Case{"out.xlsx", false}, Case{"out.xls", false}}) {
        SCOPED_TRACE(c.name);
        files::saveWorkbookFile(*book, dir.file(c.name));
        const auto pkg = ooxml::Package::fromFile(dir.file(c.name));
        EXPECT_EQ(pkg.contentType("xl/workbook.xml"),
                  c.macros ? ooxml::kMacroWorkbookContentType : ooxml::kWorkbookContentType);
        EXPECT_EQ(pkg.contains("xl/vbaProject.bin"), c.macros);
        bool linked = false;
        for (const auto& r : pkg.relationships("xl/workbook.xml"))
            linked = linked || r.type.ends_with("/vbaProject");
        EXPECT_EQ(linked, c.macros);
        if (c.macros) {
            EXPECT_EQ(pkg.data("xl/vbaProject.bin"), source.vbaProject);
            EXPECT_NE(pkg.data("xl/workbook.xml").find("codeName=\"ThisWorkbook\""), std::string::npos);
            EXPECT_NE(pkg.data("xl/worksheets/sheet1.xml").find("codeName=\"Sheet1\""), std::string::npos);
        }
    }
}

// The macro workbook as the office saves it, in `dir`.
std::string savedMacroWorkbook(const ScratchDir& dir)
{
    auto book = files::loadWorkbookFile(macroWorkbook().write(dir, "in.xlsm"), std::make_shared<FormulaEngine>()).book;
    const std::string saved = dir.file("kept.xlsm");
    files::saveWorkbookFile(*book, saved);
    return saved;
}

TEST(KeptOrTold, OpenpyxlOpensTheSavedMacroWorkbook)
{
    if (run(std::string(kSystemPython) + " -c 'import openpyxl'").status != 0) GTEST_SKIP() << "no openpyxl";
    ScratchDir dir;
    const std::string saved = savedMacroWorkbook(dir);
    writeFile(dir.file("read.py"), R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], keep_vba=True)
ws = wb["Sheet1"]
print(ws["A1"].value, ws["B1"].value, ws.sheet_properties.codeName, "xl/vbaProject.bin" in wb.vba_archive.namelist())
)");
    const auto r = run(std::string(kSystemPython) + " " + dir.file("read.py") + " " + saved);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "7 =A1*2 Sheet1 True\n");
}

TEST(KeptOrTold, LibreOfficeOpensTheSavedMacroWorkbook)
{
    if (run("command -v soffice").status != 0) GTEST_SKIP() << "no LibreOffice";
    ScratchDir dir;
    const std::string saved = savedMacroWorkbook(dir);
    const auto r = testsupport::runLibreOffice("soffice -env:UserInstallation=file://" + dir.file("profile") +
                                                   " --headless --norestore --convert-to csv --outdir '" +
                                                   dir.file("lo") + "' '" + saved + "'",
                                               dir.file("lo/kept.csv"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readFile(dir.file("lo/kept.csv")), "7,14\n");
}

// A1 = 2; B1 = A1*3 saved as 999 (the producer's result, whatever it was); C1 calls a function we
// lack; D1 is a structured reference we cannot read; E1 = C1+1.
FilePackage savedResults(const std::string& calcPr)
{
    FilePackage p;
    p.calcPr = calcPr;
    p.sheets = {{"S", "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>A1*3</f><v>999</v></c>"
                      "<c r=\"C1\"><f>_xlfn.NOSUCHFUNCTION(A1)</f><v>42</v></c>"
                      "<c r=\"D1\"><f>Table1[[#This Row],[Amount]]</f><v>7</v></c>"
                      "<c r=\"E1\"><f>C1+1</f><v>43</v></c></row></sheetData>"}};
    return p;
}

// Saved results stand, unless the file asks to be calculated when opened; a function we lack keeps
// its saved result either way.
TEST(KeptOrTold, SavedResultsStandUntilWhatTheyReadChanges)
{
    for (const auto& [calcPr, b1] : {std::pair{"", 999.0}, std::pair{"<calcPr fullCalcOnLoad=\"1\"/>", 6.0}}) {
        SCOPED_TRACE(calcPr);
        ScratchDir dir;
        Book b;
        b.wb = files::loadWorkbookFile(savedResults(calcPr).write(dir, "in.xlsx"), b.engine).book;
        b.engine->attach(*b.wb, dir.file("in.xlsx"));
        EXPECT_EQ(b.value("S", "B1"), Variant(b1));
        EXPECT_EQ(b.value("S", "C1"), Variant(42.0));
        EXPECT_EQ(b.value("S", "D1"), Variant(7.0));
        EXPECT_EQ(b.value("S", "E1"), Variant(43.0));
        b.set("S", "A1", Variant(5.0));
        EXPECT_EQ(b.value("S", "B1"), Variant(15.0));
        EXPECT_EQ(b.value("S", "C1"), Variant(42.0)) << "a function we lack keeps its result";
        EXPECT_EQ(b.value("S", "E1"), Variant(43.0));
        b.engine->calculateFull();
        EXPECT_EQ(b.value("S", "C1"), Variant(42.0));
        b.set("S", "F1", Variant("=NOSUCHFUNCTION(A1)")); // typed here: no result to keep
        EXPECT_EQ(b.value("S", "F1"), Variant(CellError::Name));

        // Saved: the formulas as written with the results they hold, and the file asks the next
        // program to calculate them.
        const std::string out = dir.file("out.xlsx");
        files::saveWorkbookFile(*b.wb, out);
        const auto file = ooxml::loadWorkbook(out);
        EXPECT_TRUE(file.fullCalcOnLoad);
        const auto& s = file.sheets[0];
        ASSERT_NE(s.findCell(1, 3), nullptr);
        EXPECT_EQ(s.findCell(1, 3)->formula, "_xlfn.NOSUCHFUNCTION(A1)");
        EXPECT_EQ(s.findCell(1, 3)->value, Variant(42.0));
        ASSERT_NE(s.findCell(1, 4), nullptr);
        EXPECT_EQ(s.findCell(1, 4)->formula, "Table1[[#This Row],[Amount]]");
        EXPECT_EQ(s.findCell(1, 4)->value, Variant(7.0));
        b.engine->detach(*b.wb);
    }
}

TEST(KeptOrTold, OnlyAFileThatAskedOrHoldsWhatWeCannotCalculateAsksTheNextProgram)
{
    struct Case
    {
        const char* what;
        std::string calcPr;
        std::string cells;
        bool asks;
    };
    const std::vector<Case> cases{
        {"all calculated here", "", "<c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>A1*3</f><v>6</v></c>", false},
        {"the file asked", "<calcPr fullCalcOnLoad=\"1\"/>", "<c r=\"A1\"><v>2</v></c>", true},
        {"a function we lack", "", "<c r=\"A1\"><f>_xlfn.NOSUCHFUNCTION(1)</f><v>1</v></c>", true},
        {"a structured reference", "", "<c r=\"A1\"><f>T[a]</f><v>1</v></c>", true},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilePackage p;
        p.calcPr = c.calcPr;
        p.sheets = {{"S", "<sheetData><row r=\"1\">" + c.cells + "</row></sheetData>"}};
        auto wb = files::loadWorkbookFile(p.write(dir, "in.xlsx"), std::make_shared<FormulaEngine>()).book;
        files::saveWorkbookFile(*wb, dir.file("out.xlsx"));
        EXPECT_EQ(ooxml::loadWorkbook(dir.file("out.xlsx")).fullCalcOnLoad, c.asks);
    }
}

TEST(KeptOrTold, OpenpyxlReadsTheResultsOfAFunctionWeLackAfterOpenAndSave)
{
    if (run(std::string(kSystemPython) + " -c 'import openpyxl'").status != 0) GTEST_SKIP() << "no openpyxl";
    ScratchDir dir;
    Book b; // opened as the office opens it: the workbook is one of the engine's
    b.wb = files::loadWorkbookFile(savedResults("<calcPr fullCalcOnLoad=\"1\"/>").write(dir, "in.xlsx"), b.engine).book;
    b.engine->attach(*b.wb, dir.file("in.xlsx"));
    files::saveWorkbookFile(*b.wb, dir.file("out.xlsx"));
    b.engine->detach(*b.wb);
    writeFile(dir.file("read.py"), R"(
import sys, openpyxl
values = openpyxl.load_workbook(sys.argv[1], data_only=True)["S"]
formulas = openpyxl.load_workbook(sys.argv[1])["S"]
print([c.value for c in values[1]])
print([c.value for c in formulas[1]])
)");
    const auto r = run(std::string(kSystemPython) + " " + dir.file("read.py") + " " + dir.file("out.xlsx"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "[2, 6, 42, 7, 43]\n"
                        "[2, '=A1*3', '=_xlfn.NOSUCHFUNCTION(A1)', '=Table1[[#This Row],[Amount]]', '=C1+1']\n");
}

// Another program's array formula: E1:E5 holds one DATE over A2:A6 (saved results deliberately
// wrong), F1:F2 one over a range of three rows, G1 one in a single cell.
FilePackage arrayFormulas()
{
    std::string rows;
    for (int r = 1; r <= 6; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + std::to_string(2000 + r) + "</v></c>";
        if (r == 1)
            rows += "<c r=\"E1\"><f t=\"array\" ref=\"E1:E5\">DATE(A2:A6,1,1)</f><v>0</v></c>"
                    "<c r=\"F1\"><f t=\"array\" ref=\"F1:F2\">A1:A3*2</f><v>0</v></c>"
                    "<c r=\"G1\"><f t=\"array\" ref=\"G1\">SUM(A1:A3*2)</f><v>0</v></c>";
        else if (r <= 5)
            rows += "<c r=\"E" + n + "\"><v>0</v></c>" + (r == 2 ? "<c r=\"F2\"><v>0</v></c>" : "");
        rows += "</row>";
    }
    FilePackage p;
    p.calcPr = "<calcPr fullCalcOnLoad=\"1\"/>";
    p.sheets = {{"S", "<sheetData>" + rows + "</sheetData>"}};
    return p;
}

TEST(KeptOrTold, ArrayFormulasAreCalculatedOverTheirRangeAndSavedWithTheirMark)
{
    ScratchDir dir;
    Book b;
    b.wb = files::loadWorkbookFile(arrayFormulas().write(dir, "in.xlsx"), b.engine).book;
    b.engine->attach(*b.wb, dir.file("in.xlsx"));
    const char* cells[] = {"E1", "E2", "E3", "E4", "E5", "F1", "F2", "G1"};
    const double expected[] = {37257, 37622, 37987, 38353, 38718, 4002, 4004, 12012}; // 2002-01-01 …
    for (std::size_t i = 0; i < std::size(cells); ++i)
        EXPECT_EQ(b.value("S", cells[i]), Variant(expected[i])) << cells[i];
    b.set("S", "A2", Variant(2010.0));
    EXPECT_EQ(b.value("S", "E1"), Variant(40179.0)) << "2010-01-01";
    EXPECT_EQ(b.value("S", "F2"), Variant(4020.0));
    EXPECT_EQ(b.value("S", "G1"), Variant(12028.0));
    // a cell of the array pasted elsewhere is a formula of its own, saved as one
    b.set("S", "C2", Variant(3.0));
    Sheet& sheet = b.wb->sheetAt(0);
    paste(*b.wb, sheet, {2, 8}, copyRange(*b.wb, sheet, Range::cell(2, 6)));
    EXPECT_EQ(b.value("S", "H2"), Variant(6.0)) << "=C1:C3*2 read in its own row: 3 * 2";

    files::saveWorkbookFile(*b.wb, dir.file("out.xlsx"));
    b.engine->detach(*b.wb);
    const auto file = ooxml::loadWorkbook(dir.file("out.xlsx"));
    const auto& s = file.sheets[0];
    struct Saved
    {
        int row, col;
        const char* formula;
        const char* range;
        double value;
    };
    const Saved saved[] = {
        {1, 5, "DATE(A2:A6,1,1)", "E1:E5", 40179}, {2, 5, "", "", 37622}, {5, 5, "", "", 38718},
        {1, 6, "A1:A3*2", "F1:F2", 4002},          {2, 6, "", "", 4020},  {1, 7, "SUM(A1:A3*2)", "G1", 12028},
        {2, 8, "C1:C3*2", "", 6},
    };
    for (const auto& c : saved) {
        const auto* cell = s.findCell(c.row, c.col);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(cell->formula, c.formula) << c.row << "," << c.col;
        EXPECT_EQ(cell->arrayRange, c.range) << c.row << "," << c.col;
        EXPECT_EQ(cell->value, Variant(c.value)) << c.row << "," << c.col;
    }
    if (run("command -v soffice").status == 0) {
        const auto r = testsupport::runLibreOffice("soffice -env:UserInstallation=file://" + dir.file("profile") +
                                                       " --headless --norestore --convert-to csv --outdir '" +
                                                       dir.file("lo") + "' '" + dir.file("out.xlsx") + "'",
                                                   dir.file("lo/out.csv"));
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string csv = readFile(dir.file("lo/out.csv"));
        EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1)),
                  "2001,,,,40179,4002,12028,\n2010,,3,,37622,4020,,6")
            << csv;
    }
}

// A SUBTOTAL leaves out the rows the sheet's filter hid, in every form, and never counts a subtotal
// again, also one the engine could not read (kept as its saved number).
TEST(KeptOrTold, SubtotalsLeaveOutFilteredRowsAndCountNothingTwice)
{
    struct Case
    {
        const char* what;
        std::string extra; // after sheetData
        double b7, b8, b9;
    };
    // A2:A6 hold 1, 2, 4, 8, 16; rows 3 and 5 are hidden; A6 is a structured reference saved as 16
    const std::vector<Case> cases = {
        {"hidden by a filter", "<autoFilter ref=\"A1:A6\"/>", 1 + 4 + 0, 1 + 4, 2},
        {"hidden by hand", "", 1 + 2 + 4 + 8, 1 + 4, 4},
        {"a filter elsewhere", "<autoFilter ref=\"C1:C2\"/>", 1 + 2 + 4 + 8, 1 + 4, 4},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>n</v></c></row>";
        const int values[] = {1, 2, 4, 8};
        for (int r = 2; r <= 5; ++r)
            rows += "<row r=\"" + std::to_string(r) + "\"" + (r == 3 || r == 5 ? " hidden=\"1\"" : "") + "><c r=\"A" +
                    std::to_string(r) + "\"><v>" + std::to_string(values[r - 2]) + "</v></c></row>";
        rows += "<row r=\"6\"><c r=\"A6\"><f>SUBTOTAL(9,Table1[Amount])</f><v>16</v></c></row>"
                "<row r=\"7\"><c r=\"B7\"><f>SUBTOTAL(9,A2:A6)</f><v>0</v></c></row>"
                "<row r=\"8\"><c r=\"B8\"><f>SUBTOTAL(109,A2:A6)</f><v>0</v></c></row>"
                "<row r=\"9\"><c r=\"B9\"><f>SUBTOTAL(2,A2:A6)</f><v>0</v></c></row>";
        FilePackage p;
        p.calcPr = "<calcPr fullCalcOnLoad=\"1\"/>";
        p.sheets = {{"S", "<sheetData>" + rows + "</sheetData>" + c.extra}};
        Book b;
        b.wb = files::loadWorkbookFile(p.write(dir, "in.xlsx"), b.engine).book;
        b.engine->attach(*b.wb, dir.file("in.xlsx"));
        EXPECT_EQ(b.value("S", "A6"), Variant(16.0));
        EXPECT_EQ(b.value("S", "B7"), Variant(c.b7));
        EXPECT_EQ(b.value("S", "B8"), Variant(c.b8));
        EXPECT_EQ(b.value("S", "B9"), Variant(c.b9));
        b.engine->detach(*b.wb);
    }
}

} // namespace
