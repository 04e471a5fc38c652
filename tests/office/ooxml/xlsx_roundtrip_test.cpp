#include "office/automation/error.h"
#include "office/ooxml/docx.h"
#include "office/ooxml/xlsx.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace office;
using namespace office::ooxml;
using ooxml_test::richWorkbook;

namespace {

Workbook roundTrip(const Workbook& wb)
{
    return loadWorkbookFromBytes(workbookBytes(wb));
}

// Field by field first, so that a failure says what differs; then the whole.
void expectSameWorkbook(const Workbook& want, const Workbook& got)
{
    ASSERT_EQ(want.sheets.size(), got.sheets.size());
    EXPECT_EQ(want.styles, got.styles);
    for (std::size_t i = 0; i < want.sheets.size(); ++i) {
        const Sheet& w = want.sheets[i];
        const Sheet& g = got.sheets[i];
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.name, g.name);
        EXPECT_EQ(w.state, g.state);
        ASSERT_EQ(w.cells.size(), g.cells.size());
        for (std::size_t k = 0; k < w.cells.size(); ++k)
            EXPECT_EQ(w.cells[k], g.cells[k])
                << cellName({w.cells[k].row, w.cells[k].col}) << " " << w.cells[k].value.debugString()
                << " / " << g.cells[k].value.debugString();
        EXPECT_EQ(w.rows, g.rows);
        EXPECT_EQ(w.columns, g.columns);
        EXPECT_EQ(w.merges, g.merges);
        EXPECT_EQ(w.view, g.view);
        EXPECT_EQ(w.protection, g.protection);
        EXPECT_EQ(w.pageSetup, g.pageSetup);
        EXPECT_EQ(w.margins, g.margins);
        EXPECT_EQ(w.printOptions, g.printOptions);
        EXPECT_EQ(w.headerFooter, g.headerFooter);
        EXPECT_EQ(w.rowBreaks, g.rowBreaks);
        EXPECT_EQ(w.columnBreaks, g.columnBreaks);
        EXPECT_EQ(w, g);
    }
    EXPECT_EQ(want.definedNames, got.definedNames);
    EXPECT_EQ(want.externalLinks, got.externalLinks);
    EXPECT_EQ(want.protection, got.protection);
    EXPECT_EQ(want, got);
}

} // namespace

TEST(XlsxRoundTrip, EveryModelledFeatureComesBackEqual)
{
    const Workbook wb = richWorkbook();
    expectSameWorkbook(wb, roundTrip(wb));
}

TEST(XlsxRoundTrip, SavingTwiceGivesTheSameBytes)
{
    const Workbook wb = richWorkbook();
    const std::string first = workbookBytes(wb);
    EXPECT_EQ(first, workbookBytes(wb));
    EXPECT_EQ(first, workbookBytes(loadWorkbookFromBytes(first)));
}

TEST(XlsxRoundTrip, TemplateIsToldByContentTypeNotByName)
{
    Workbook wb = richWorkbook();
    wb.isTemplate = true;
    ooxml_test::ScratchDir dir;
    // A template under a workbook's extension and a workbook under a template's one.
    saveWorkbook(wb, dir.file("评估项目表.xlsx"));
    EXPECT_TRUE(loadWorkbook(dir.file("评估项目表.xlsx")).isTemplate);
    const Package p = Package::fromFile(dir.file("评估项目表.xlsx"));
    EXPECT_EQ(p.contentType("xl/workbook.xml"), kTemplateContentType);

    wb.isTemplate = false;
    saveWorkbook(wb, dir.file("评估项目表.xlt"));
    EXPECT_FALSE(loadWorkbook(dir.file("评估项目表.xlt")).isTemplate);
}

TEST(XlsxRoundTrip, ActiveSheetAndSelectionPerSheet)
{
    Workbook wb = richWorkbook();
    wb.activeSheet = 1;
    wb.sheets[0].view.tabSelected = false;
    wb.sheets[1].view.tabSelected = true;
    const Workbook back = roundTrip(wb);
    EXPECT_EQ(back.activeSheet, 1);
    EXPECT_EQ(back.sheets[0].view.activeCell, "C5");
    EXPECT_EQ(back.sheets[0].view.selection, "C5:D6 F8");
    EXPECT_EQ(back.sheets[1].view.activeCell, "B5");
    EXPECT_NE(back.sheets[1].view.paneXml.find("bottomLeft"), std::string::npos);
}

TEST(XlsxRoundTrip, ModelsThatCannotBeWrittenAreRefused)
{
    struct Case
    {
        const char* name;
        void (*spoil)(Workbook&);
    };
    const std::vector<Case> cases = {
        {"no sheets", [](Workbook& wb) { wb.sheets.clear(); }},
        {"empty sheet name", [](Workbook& wb) { wb.sheets[0].name = ""; }},
        {"sheet name with a slash", [](Workbook& wb) { wb.sheets[0].name = "a/b"; }},
        {"sheet name of 32 characters", [](Workbook& wb) { wb.sheets[0].name = std::string(32, 'x'); }},
        {"two sheets differing in case only",
         [](Workbook& wb) {
             wb.sheets[0].name = "Data";
             wb.sheets[1].name = "DATA";
         }},
        {"two sheets differing in the case of a non-ASCII letter",
         [](Workbook& wb) {
             wb.sheets[0].name = "Ärger";
             wb.sheets[1].name = "ärger";
         }},
        {"cell style out of range", [](Workbook& wb) { wb.sheets[0].cell(1, 1).style = 99; }},
        {"name local to a missing sheet", [](Workbook& wb) { wb.definedNames[0].sheet = 7; }},
    };
    for (const auto& c : cases) {
        Workbook wb = richWorkbook();
        c.spoil(wb);
        EXPECT_THROW(workbookBytes(wb), Error) << c.name;
    }
    Workbook cjk = richWorkbook();
    cjk.sheets[0].name =
        std::string("资产评估明细表资产评估明细表资产评估明细表资产评估明细表资产"); // 31 characters
    EXPECT_NO_THROW(workbookBytes(cjk));
}

TEST(XlsxRoundTrip, UnmodelledSheetContentSurvives)
{
    // What another office suite adds to a sheet: a conditional format, a validation, a comment with
    // its drawing, a picture. None is modelled; all must be written back in a valid place.
    Workbook wb = richWorkbook();
    Sheet& s = wb.sheets[0];
    s.carriedElements.push_back({"extLst", "<extLst><ext uri=\"{X}\"/></extLst>"});
    s.carriedElements.push_back(
        {"conditionalFormatting",
         "<conditionalFormatting sqref=\"A2:A9\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" "
         "operator=\"greaterThan\"><formula>100</formula></cfRule></conditionalFormatting>"});
    s.carriedElements.push_back({"drawing",
                                 "<drawing xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                                 "2006/relationships\" r:id=\"rId7\"/>"});
    s.carriedElements.push_back({"dataValidations",
                                 "<dataValidations count=\"1\"><dataValidation type=\"list\" sqref=\"B2\">"
                                 "<formula1>\"是,否\"</formula1></dataValidation></dataValidations>"});
    s.carriedRelationships.push_back(
        {"rId7", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing",
         "xl/drawings/drawing1.xml", false});
    s.carriedParts.push_back(
        {"xl/drawings/drawing1.xml",
         "application/vnd.openxmlformats-officedocument.drawing+xml",
         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>",
         {{"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
           "../media/image1.png", false}}});
    s.carriedParts.push_back(
        {"xl/media/image1.png", "image/png", std::string("\x89PNG\r\n\x1a\n\0\0", 10), {}});

    const std::string bytes = workbookBytes(wb);
    const Package p = Package::fromBytes(bytes);
    const std::string& xml = p.data("xl/worksheets/sheet1.xml");
    // Schema order: mergeCells < conditionalFormatting < dataValidations < printOptions < drawing < extLst.
    const auto at = [&](const char* tag) { return xml.find(tag); };
    EXPECT_LT(at("<mergeCells"), at("<conditionalFormatting"));
    EXPECT_LT(at("<conditionalFormatting"), at("<dataValidations"));
    EXPECT_LT(at("<dataValidations"), at("<printOptions"));
    EXPECT_LT(at("<colBreaks"), at("<drawing"));
    EXPECT_LT(at("<drawing"), at("<extLst"));
    EXPECT_EQ(p.contentType("xl/media/image1.png"), "image/png");

    const Workbook back = loadWorkbookFromBytes(bytes);
    const Sheet& t = back.sheets[0];
    ASSERT_EQ(t.carriedElements.size(), 4u);
    EXPECT_EQ(t.carriedRelationships, s.carriedRelationships);
    ASSERT_EQ(t.carriedParts.size(), 2u);
    EXPECT_EQ(t.carriedParts[1].data, s.carriedParts[1].data);
    // And a second save gives the same file.
    EXPECT_EQ(workbookBytes(back), bytes);
}

TEST(XlsxRoundTrip, SharedAndInlineStringsAndOtherReaderPaths)
{
    // Written by hand the way other writers do it: shared formulas, inline strings, a string
    // formula result, cells without addresses, rows out of order, a 1904 workbook.
    const std::string sheet = R"(<?xml version="1.0"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="3"><x:c r="A3"><x:v>3</x:v></x:c></x:row>
<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:r><x:t>富</x:t></x:r><x:r><x:t xml:space="preserve"> 文本</x:t></x:r></x:is></x:c>
<x:c><x:v>1</x:v></x:c><x:c t="s"><x:v>0</x:v></x:c></x:row>
<x:row r="2"><x:c r="B2"><x:f t="shared" ref="B2:D3" si="0">$A1+A$1+SUM(A1:A2)+Sheet2!A1</x:f><x:v>1</x:v></x:c>
<x:c r="C2"><x:f t="shared" si="0"/><x:v>2</x:v></x:c>
<x:c r="D2" t="str"><x:f>"a"&amp;"b"</x:f><x:v>ab</x:v></x:c>
<x:c r="E2" t="d"><x:v>2024-03-01T12:00:00</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)";
    const std::string workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="true"/>
<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    PackageWriter w;
    w.add("xl/workbook.xml", std::string(kWorkbookContentType), workbook);
    w.add("xl/worksheets/sheet1.xml",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml", sheet);
    w.add(
        "xl/sharedStrings.xml",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>共享_x000D_</t></si></sst>)");
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    w.addRelationships("xl/workbook.xml", {{"rId1", rel + "worksheet", "worksheets/sheet1.xml", false},
                                           {"rId2", rel + "sharedStrings", "/xl/sharedStrings.xml", false}});
    w.addRelationships("", {{"rId1", rel + "officeDocument", "xl/workbook.xml", false}});

    const Workbook wb = loadWorkbookFromBytes(w.bytes());
    ASSERT_EQ(wb.sheets.size(), 1u);
    EXPECT_TRUE(wb.date1904);
    const Sheet& s = wb.sheets[0];
    auto at = [&](const char* ref) {
        const auto r = *parseCellRef(ref);
        const Cell* c = s.findCell(r.row, r.col);
        return c ? *c : Cell{};
    };
    EXPECT_EQ(at("A1").value, Variant("富 文本"));
    EXPECT_EQ(at("B1").value, Variant(1.0));
    EXPECT_EQ(at("C1").value, Variant("共享\r"));
    EXPECT_EQ(at("B2").formula, "$A1+A$1+SUM(A1:A2)+Sheet2!A1");
    EXPECT_EQ(at("C2").formula, "$A1+B$1+SUM(B1:B2)+Sheet2!B1");
    EXPECT_EQ(at("D2").formula, "\"a\"&\"b\"");
    EXPECT_EQ(at("D2").value, Variant("ab"));
    EXPECT_EQ(at("E2").value, Variant(45352.5 - 1462)); // 1904 system
    EXPECT_EQ(at("A3").value, Variant(3.0));
    EXPECT_TRUE(std::is_sorted(s.cells.begin(), s.cells.end(), [](const Cell& a, const Cell& b) {
        return CellRef{a.row, a.col} < CellRef{b.row, b.col};
    }));
}

TEST(XlsxRoundTrip, DatesBecomeSerialsOfTheWorkbooksSystem)
{
    struct Case
    {
        double ole;
        bool date1904;
        double serial;
    };
    const std::vector<Case> cases = {
        {61, false, 61},             // 1900-03-01: both systems agree from here on
        {45352.5, false, 45352.5},   // 2024-03-01 noon
        {2, false, 1},               // 1900-01-01: the 1900 system counts the missing 29 February
        {45352, true, 45352 - 1462}, // the 1904 system starts 1462 days later
    };
    for (const auto& c : cases) {
        Workbook wb;
        wb.date1904 = c.date1904;
        wb.sheets.resize(1);
        wb.sheets[0].name = "S";
        wb.sheets[0].cell(1, 1).value = Variant::date(c.ole);
        const Workbook back = roundTrip(wb);
        EXPECT_EQ(back.sheets[0].cells.at(0).value, Variant(c.serial))
            << c.ole << (c.date1904 ? " 1904" : "");
    }
}

TEST(XlsxRoundTrip, CellsAndColumnsOutOfOrderAreWrittenInOrder)
{
    Workbook wb;
    wb.sheets.resize(1);
    wb.sheets[0].name = "S";
    auto& cells = wb.sheets[0].cells; // filled directly, not through cell()
    const auto put = [&](int row, int col, double value) {
        cells.emplace_back();
        cells.back().row = row;
        cells.back().col = col;
        cells.back().value = Variant(value);
    };
    put(3, 1, 3.0);
    put(1, 2, 1.0);
    put(3, 1, 4.0); // same address again: the later one counts
    wb.sheets[0].columns = {{5, 6, 9, true, false, 0, 0, false}, {1, 2, 7, true, false, 0, 0, false}};
    const Workbook back = roundTrip(wb);
    const auto& got = back.sheets[0];
    ASSERT_EQ(got.cells.size(), 2u);
    EXPECT_EQ(got.cells[0].value, Variant(1.0));
    EXPECT_EQ(got.cells[1].value, Variant(4.0));
    ASSERT_EQ(got.columns.size(), 2u);
    EXPECT_EQ(got.columns[0].min, 1);
}

TEST(XlsxRoundTrip, FormattedRunsStayWhileTheTextIsUnchanged)
{
    const std::string runs =
        "<r><rPr><b/><sz val=\"11\"/></rPr><t>资产</t></r><r><t xml:space=\"preserve\"> 评估</t></r>";
    Workbook wb;
    wb.sheets.resize(1);
    wb.sheets[0].name = "S";
    Cell& kept = wb.sheets[0].cell(1, 1);
    kept.value = Variant("资产 评估");
    kept.richText = runs;
    Cell& stale = wb.sheets[0].cell(2, 1); // the value changed after the runs were read
    stale.value = Variant("新文本");
    stale.richText = runs;

    const Workbook back = roundTrip(wb);
    const Sheet& s = back.sheets[0];
    EXPECT_EQ(s.findCell(1, 1)->value, Variant("资产 评估"));
    EXPECT_EQ(s.findCell(1, 1)->richText, runs);
    EXPECT_EQ(s.findCell(2, 1)->value, Variant("新文本"));
    EXPECT_EQ(s.findCell(2, 1)->richText, "");
}

namespace {

// A package of one sheet "S" with the given cells (the content of <sheetData>), shared strings
// (the content of <sst>) and extra <sheet> entries of the workbook.
std::string packageOf(const std::string& sheetData, const std::string& strings, const std::string& moreSheets = {})
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    PackageWriter w;
    w.add("xl/workbook.xml", std::string(kWorkbookContentType),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
              rel.substr(0, rel.size() - 1) + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>" +
              moreSheets + "</sheets></workbook>");
    w.add("xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
              "</sheetData></worksheet>");
    w.add("xl/sharedStrings.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + strings + "</sst>");
    w.addRelationships("xl/workbook.xml", {{"rId1", rel + "worksheet", "worksheets/sheet1.xml", false},
                                           {"rId2", rel + "sharedStrings", "sharedStrings.xml", false}});
    w.addRelationships("", {{"rId1", rel + "officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

} // namespace

// What other writers put in a cell reads as they meant it, and saving keeps it.
TEST(XlsxRoundTrip, CellsOfOtherWritersReadWhole)
{
    struct Case
    {
        const char* name;
        std::string cell;    // the <c> of A1
        std::string strings; // the shared strings
        Variant value;
    };
    const std::string plainThenRuns = "<si><t>tval</t><r><rPr><b/></rPr><t>rval1</t></r><r><t>rval2</t></r></si>";
    const std::vector<Case> cases = {
        {"a plain text followed by runs", "<c r=\"A1\" t=\"s\"><v>0</v></c>", plainThenRuns,
         Variant("tvalrval1rval2")},
        {"an inline string, plain text then a run",
         "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">t </t><r><t>r</t></r></is></c>", "",
         Variant("t r")},
        {"runs then a plain text", "<c r=\"A1\" t=\"s\"><v>0</v></c>",
         "<si><r><t>first</t></r><t>plain</t></si>", Variant("firstplain")},
        {"no shared string index", "<c r=\"A1\" t=\"s\"><v/></c>", "", Variant("")},
        {"an empty shared string", "<c r=\"A1\" t=\"s\"><v>0</v></c>", "<si/>", Variant("")},
        {"a time alone", "<c r=\"A1\" t=\"d\"><v>12:30:00</v></c>", "", Variant(0.5208333333333334)},
        {"a time alone after T", "<c r=\"A1\" t=\"d\"><v>T06:00</v></c>", "", Variant(0.25)},
    };
    for (const auto& c : cases) {
        Workbook wb;
        try {
            wb = loadWorkbookFromBytes(packageOf("<row r=\"1\">" + c.cell + "</row>", c.strings));
        } catch (const Error& e) {
            ADD_FAILURE() << c.name << ": " << e.description();
            continue;
        }
        const Cell* a1 = wb.sheets.at(0).findCell(1, 1);
        ASSERT_NE(a1, nullptr) << c.name;
        EXPECT_EQ(a1->value, c.value) << c.name;
        const Workbook back = roundTrip(wb);
        EXPECT_EQ(back.sheets.at(0).findCell(1, 1)->value, c.value) << c.name << ", saved";
        EXPECT_EQ(back.sheets.at(0).findCell(1, 1)->richText, a1->richText) << c.name << ", saved";
    }
}

TEST(XlsxRoundTrip, AVeryHiddenSheetWithoutAPartIsLeftOut)
{
    const std::string cell = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const Workbook wb = loadWorkbookFromBytes(
        packageOf(cell, "", "<sheet name=\"Gone\" sheetId=\"2\" state=\"veryHidden\" r:id=\"rId9\"/>"));
    ASSERT_EQ(wb.sheets.size(), 1u);
    EXPECT_EQ(wb.sheets[0].name, "S");
    // any other sheet without a part is damage
    EXPECT_THROW(loadWorkbookFromBytes(packageOf(cell, "", "<sheet name=\"Gone\" sheetId=\"2\" r:id=\"rId9\"/>")),
                 Error);
}

// A strict package reads as its ordinary equal and is saved wholly in the ordinary form: the parts
// carried along (the theme here) as well as those written anew.
TEST(XlsxRoundTrip, StrictPackagesReadAndSaveInTheOrdinaryForm)
{
    const std::string strict = ooxml_test::kStrictRoot;
    const std::string rel = strict + "officeDocument/relationships/";
    const std::string bytes = ooxml_test::strictWorkbook(
        "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"d\"><v>2024-03-01</v></c>"
        "<c r=\"C1\" t=\"s\"><v>0</v></c></row>",
        "<si><t>文本</t></si>",
        {{"xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml", "theme",
          "<a:theme xmlns:a=\"" + strict + "drawingml/main\" name=\"T\"><a:themeElements/></a:theme>"},
         {"docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml",
          "extendedProperties", "<Properties xmlns=\"" + strict + "officeDocument/extendedProperties\"/>"}});
    const Workbook wb = loadWorkbookFromBytes(bytes);
    ASSERT_EQ(wb.sheets.size(), 1u);
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.findCell(1, 1)->value, Variant(1.5));
    EXPECT_EQ(s.findCell(1, 2)->value, Variant(45352.0));
    EXPECT_EQ(s.findCell(1, 3)->value, Variant("文本"));

    const std::string saved = workbookBytes(wb);
    const Package back = Package::fromBytes(saved);
    for (const auto& part : back.partNames()) {
        EXPECT_EQ(back.data(part).find("purl.oclc.org"), std::string::npos) << part;
        EXPECT_EQ(back.data(part).find("conformance"), std::string::npos) << part;
    }
    EXPECT_NE(back.data("xl/theme/theme1.xml").find("http://schemas.openxmlformats.org/drawingml/2006/main"),
              std::string::npos);
    bool appLinked = false;
    for (const auto& r : back.relationships(""))
        appLinked |= r.type == "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
    EXPECT_TRUE(appLinked);
    EXPECT_EQ(loadWorkbookFromBytes(saved).sheets.at(0).findCell(1, 1)->value, Variant(1.5));

    // a document in the strict form is a document too
    PackageWriter d;
    d.add("word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
          "<w:document xmlns:w=\"" + strict + "wordprocessingml/main\" w:conformance=\"strict\"><w:body><w:p><w:r>"
          "<w:t>正文</w:t></w:r></w:p></w:body></w:document>");
    d.addRelationships("", {{"rId1", rel + "officeDocument", "word/document.xml", false}});
    const DocxPackage doc = readDocx(d.bytes());
    EXPECT_EQ(doc.mainPart, "word/document.xml");
    const auto main = std::find_if(doc.parts.begin(), doc.parts.end(),
                                   [](const auto& part) { return part.name == "word/document.xml"; });
    ASSERT_NE(main, doc.parts.end()) << "the document's main part was not read";
    EXPECT_EQ(main->data,
              "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
              "<w:body><w:p><w:r><w:t>正文</w:t></w:r></w:p></w:body></w:document>");
}
