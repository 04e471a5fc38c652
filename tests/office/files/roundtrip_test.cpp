// Engine workbooks saved and loaded back: what the engine models comes back equal.
#include "support.h"

#include "office/automation/error.h"
#include "office/calc/cell_edits.h"
#include "office/calc/structure.h"
#include "office/files/workbook_file.h"
#include "office/formula/formula.h"
#include "office/ooxml/xlsx.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace office;
using namespace office::calc;
using namespace filestest;

std::unique_ptr<Workbook> reload(const Workbook& wb, std::shared_ptr<FormulaHooks> hooks,
                                 const files::SaveOptions& options = {})
{
    const auto bytes = ooxml::workbookBytes(files::toFileModel(wb, options));
    return files::fromFileModel(ooxml::loadWorkbookFromBytes(bytes), std::move(hooks));
}

TEST(WorkbookRoundTrip, EveryFeatureComesBackEqual)
{
    Book b;
    buildRichWorkbook(b);
    ScratchDir dir;
    const auto path = dir.file("rich.xlsx");
    files::saveWorkbookFile(*b.wb, path);

    Book back;
    back.wb = files::loadWorkbookFile(path, back.engine).book;
    back.engine->attach(*back.wb, path);
    expectSameWorkbook(*b.wb, *back.wb);

    // the loaded formulas compute, and their cached values were the ones saved
    EXPECT_EQ(back.value("评估明细表", "A1").number(), 8.5);
    EXPECT_EQ(back.value("评估明细表", "A2").string(), "正");
    EXPECT_EQ(back.value("Data 2", "C1").number(), 10 + 1.5 - 3 + 0); // A3 is text: SUM skips it
    back.set("参数", "B2", 20.0);
    EXPECT_EQ(back.value("评估明细表", "A1").number(), 18.5);
}

TEST(WorkbookRoundTrip, SavedAgainGivesTheSameFileModel)
{
    Book b;
    buildRichWorkbook(b);
    const auto once = files::toFileModel(*b.wb);
    auto back = reload(*b.wb, std::make_shared<FormulaHooks>());
    EXPECT_EQ(files::toFileModel(*back), once);
}

TEST(WorkbookRoundTrip, MarginsAreInchesInTheFile)
{
    Book b;
    Sheet& s = b.wb->addSheet(-1, "S");
    s.pageSetup().leftMargin = 36; // half an inch
    s.pageSetup().topMargin = 72;
    const auto bytes = ooxml::workbookBytes(files::toFileModel(*b.wb));
    const auto package = ooxml::Package::fromBytes(bytes);
    const std::string& xml = package.data("xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("left=\"0.5\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("top=\"1\""), std::string::npos) << xml;
}

TEST(WorkbookRoundTrip, TemplateIsToldByContentTypeNotName)
{
    Book b;
    b.wb->addSheet(-1, "S");
    ScratchDir dir;
    const auto path = dir.file("plain-name.xlsx");
    files::SaveOptions options;
    options.asTemplate = true;
    files::saveWorkbookFile(*b.wb, path, options);
    EXPECT_TRUE(files::loadWorkbookFile(path, nullptr).isTemplate);
    files::saveWorkbookFile(*b.wb, dir.file("book.xlt"));
    EXPECT_FALSE(files::loadWorkbookFile(dir.file("book.xlt"), nullptr).isTemplate);
}

// Content the engine does not model rides along with its sheet, also after the sheet moved.
TEST(WorkbookRoundTrip, CarriedPartsStayWithTheirSheet)
{
    ooxml::Workbook file;
    file.sheets.resize(2);
    file.sheets[0].name = "A";
    file.sheets[1].name = "B";
    file.sheets[1].cell(1, 1).value = Variant(std::string("x"));
    file.sheets[1].carriedElements.push_back(
        {"conditionalFormatting",
         R"(<conditionalFormatting sqref="A1"><cfRule type="cellIs" dxfId="0" priority="1" operator="equal"><formula>1</formula></cfRule></conditionalFormatting>)"});
    file.sheets[1].carriedElements.push_back(
        {"dataValidations",
         R"(<dataValidations count="1"><dataValidation type="list" sqref="A1"><formula1>"是,否"</formula1></dataValidation></dataValidations>)"});
    file.styles.dxfsXml = R"(<dxfs count="1"><dxf><font><b/></font></dxf></dxfs>)";

    auto wb = files::fromFileModel(ooxml::loadWorkbookFromBytes(ooxml::workbookBytes(file)),
                                   std::make_shared<FormulaHooks>());
    wb->moveSheet(wb->findSheet("B")->id(), 0);
    const auto back = ooxml::loadWorkbookFromBytes(ooxml::workbookBytes(files::toFileModel(*wb)));
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(back.sheets[0].name, "B");
    EXPECT_EQ(back.sheets[0].carriedElements, file.sheets[1].carriedElements);
    EXPECT_TRUE(back.sheets[1].carriedElements.empty());
    EXPECT_EQ(back.styles.dxfsXml, file.styles.dxfsXml);
}

// Files of other programs use the larger grid and their own names; what the engine cannot hold
// is left out instead of failing the load.
TEST(WorkbookLoad, FilesOfOtherProgramsBeyondTheGrid)
{
    ooxml::Workbook file;
    file.sheets.resize(1);
    file.sheets[0].name = "S";
    file.sheets[0].cell(1, 1).value = Variant(1.0);
    file.sheets[0].cell(70000, 1).style = 0; // a format alone is left out
    file.sheets[0].merges.push_back({{1, 250}, {2, 300}});
    file.sheets[0].view.selection = "A1:XFD1";
    file.definedNames.push_back({"_xlnm._FilterDatabase", 0, "S!$A$1:$B$2", true});
    file.definedNames.push_back({"_xlnm.Print_Area", 0, "S!$A$1:$C$1048576", false});
    file.definedNames.push_back({"Broken", std::nullopt, "S!$A$1:", false});

    auto wb = files::fromFileModel(file, std::make_shared<FormulaHooks>());
    const Sheet& s = wb->sheetAt(0);
    EXPECT_EQ(s.cells().cellCount(), 1u);
    EXPECT_EQ(s.merges(), (std::vector<Range>{{1, 250, 2, 256}}));
    EXPECT_EQ(s.view().selection, (std::vector<Range>{Range::rows(1, 1)}));
    EXPECT_EQ(s.pageSetup().printArea, (std::vector<Range>{Range::cols(1, 3)}));

    // a value out there would be lost on saving: the file is refused
    for (const auto& [row, col] : {std::pair{70000, 1}, std::pair{1, 300}}) {
        ooxml::Workbook beyond = file;
        beyond.sheets[0].cell(row, col).value = Variant(2.0);
        EXPECT_THROW(files::fromFileModel(beyond, std::make_shared<FormulaHooks>()), Error);
    }
}

TEST(WorkbookLoad, AFileHidingEverySheetShowsItsFirst)
{
    ooxml::Workbook file;
    file.sheets.resize(2);
    file.sheets[0].name = "A";
    file.sheets[1].name = "B";
    file.sheets[0].state = ooxml::Sheet::State::Hidden;
    file.sheets[1].state = ooxml::Sheet::State::VeryHidden;
    file.activeSheet = 1;
    auto wb = files::fromFileModel(file, std::make_shared<FormulaHooks>());
    EXPECT_EQ(wb->activeSheet().name(), "A");
    EXPECT_TRUE(wb->sheetAt(0).visible());
    EXPECT_EQ(wb->sheetAt(1).visibility(), Visibility::VeryHidden);
}

// A formula that was accepted stays a formula through edits, saving and loading, however long its
// text grew; one the engine cannot read is never turned into a constant.
TEST(WorkbookLoad, FormulasOfAFileStayFormulas)
{
    // a chain longer than typing accepts, as other software writes it, nearly as deep as a file's
    // formula may be: it evaluates, prints and saves within the stack
    std::string chain = "1";
    for (int i = 1; i < 8000; ++i)
        chain += "+1";
    ooxml::Workbook file;
    file.sheets.resize(1);
    file.sheets[0].name = "S";
    file.sheets[0].cell(1, 1).formula = chain;
    file.sheets[0].cell(1, 1).value = Variant(8000.0);
    file.sheets.push_back(file.sheets[0]); // two sheets: read and written on two threads
    file.sheets[1].name = "T";
    Book loaded;
    loaded.wb = files::fromFileModel(file, loaded.engine);
    ASSERT_TRUE(loaded.wb->sheetAt(0).cell({1, 1})->hasFormula());
    loaded.engine->calculateFull();
    EXPECT_EQ(loaded.value("S", "A1").number(), 8000);
    ScratchDir dir; // saving and loading print and parse sheets on threads of their own
    files::saveWorkbookFile(*loaded.wb, dir.file("chain.xlsx"));
    const auto again = files::loadWorkbookFile(dir.file("chain.xlsx"), std::make_shared<FormulaHooks>());
    EXPECT_TRUE(again.book->sheetAt(0).cell({1, 1})->hasFormula());
    EXPECT_TRUE(again.book->sheetAt(1).cell({1, 1})->hasFormula());

    // typed just under the limit, then grown past it by an insertion that lengthens every reference
    Book b;
    Sheet& s = b.wb->addSheet(-1, "S");
    std::string typed = "=0";
    for (int k = 0; typed.size() < 8150; ++k) {
        typed += "+SUM(";
        for (int i = 0; i < 100 && typed.size() < 8180; ++i)
            typed += (i ? ",B" : "B") + std::to_string(1000 + k * 100 + i);
        typed += ")";
    }
    writeValue(*b.wb, s, Range::cell({1, 1}), Variant(typed));
    insertRows(*b.wb, s, 2, 9000);
    const std::string grown = formulaText(*b.wb, s, {1, 1}, Notation::A1);
    ASSERT_GT(grown.size(), formula::kMaxFormulaChars);
    ASSERT_GT(formulaText(*b.wb, s, {1, 1}, Notation::R1C1).size(), formula::kMaxFormulaChars);
    auto back = reload(*b.wb, std::make_shared<FormulaHooks>());
    ASSERT_TRUE(back->sheetAt(0).cell({1, 1})->hasFormula());
    EXPECT_EQ(formulaText(*back, back->sheetAt(0), {1, 1}, Notation::A1), grown);

    // what the engine cannot read keeps the result the file saved and is saved back as the file
    // had it
    ooxml::Workbook other;
    other.sheets.resize(1);
    other.sheets[0].name = "明细";
    // a reference past our last column: the engine has no such cell
    other.sheets[0].cell(3, 2).formula = "SUM(XFD1:XFD3)";
    other.sheets[0].cell(3, 2).value = Variant(6.0);
    other.sheets[0].cell(4, 2).formula = "SUM(XFD1:XFD2)";
    other.sheets[0].cell(4, 2).value = Variant(3.0);
    Book opened;
    opened.wb = files::fromFileModel(other, opened.engine);
    Sheet& sheet = opened.wb->sheetAt(0);
    EXPECT_EQ(sheet.value({3, 2}), Variant(6.0));
    insertRows(*opened.wb, sheet, 1, 2);                   // B3 and B4 move to B5 and B6
    writeValue(*opened.wb, sheet, Range::cell({6, 2}), 1); // the user overwrote this one
    const auto saved = files::toFileModel(*opened.wb);
    const ooxml::Cell* kept = saved.sheets[0].findCell(5, 2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->formula, "SUM(XFD1:XFD3)");
    EXPECT_EQ(kept->value, Variant(6.0));
    ASSERT_NE(saved.sheets[0].findCell(6, 2), nullptr);
    EXPECT_EQ(saved.sheets[0].findCell(6, 2)->formula, "");
}

// Cells down a column holding the same formula (its references as far from each cell) share it, as
// after filling the column by typing; any difference keeps them apart.
TEST(WorkbookLoad, AColumnOfOneFormulaHoldsItOnce)
{
    struct Case
    {
        const char* above;
        const char* below;
        bool shared;
    };
    const Case cases[] = {
        {"B1*2", "B2*2", true},          {"$B$1*2", "$B$1*2", true}, {"B1*2", "B1*2", false},
        {"B1*2", "B2*3", false},         {"B1&\"x\"", "B2&\"y\"", false}, {"SUM(B1)", "MAX(B2)", false},
        {"S!B1+1", "T!B2+1", false},
    };
    ooxml::Workbook file;
    file.sheets.resize(2);
    file.sheets[0].name = "S";
    file.sheets[1].name = "T";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        file.sheets[0].cell(1, 3 + i).formula = cases[i].above;
        file.sheets[0].cell(2, 3 + i).formula = cases[i].below;
    }
    Book b;
    b.wb = files::fromFileModel(file, b.engine);
    const Sheet& s = b.wb->sheetAt(0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const int col = 3 + i;
        EXPECT_EQ(formulaText(*b.wb, s, {1, col}, Notation::A1), std::string("=") + c.above);
        EXPECT_EQ(formulaText(*b.wb, s, {2, col}, Notation::A1), std::string("=") + c.below);
        EXPECT_EQ(s.cell({1, col})->formula == s.cell({2, col})->formula, c.shared) << c.above << " " << c.below;
    }
}

struct BadFile
{
    const char* name;
    std::string bytes;
};

TEST(WorkbookLoad, BrokenFilesAreClearErrors)
{
    Book b;
    b.wb->addSheet(-1, "S");
    const std::string good = ooxml::workbookBytes(files::toFileModel(*b.wb));
    const BadFile cases[] = {
        {"empty", ""},
        {"not a zip", "hello, this is text"},
        {"truncated", good.substr(0, good.size() / 2)},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.file(std::string(c.name) + ".xlsx");
        writeFile(path, c.bytes);
        EXPECT_THROW(files::loadWorkbookFile(path, nullptr), office::Error);
    }
    EXPECT_THROW(files::loadWorkbookFile(dir.file("missing.xlsx"), nullptr), office::Error);
}

} // namespace

namespace {

// The engine keeps the 1900 system: dates of a 1904-based file keep their day, other numbers
// their value.
TEST(WorkbookLoad, DatesOfThe1904SystemKeepTheirDay)
{
    ooxml::Workbook file;
    file.date1904 = true;
    file.styles.numFmts[164] = "yyyy-m-d";
    ooxml::CellFormat date;
    date.numFmtId = 164;
    file.styles.cellXfs.push_back(date);
    file.sheets.resize(1);
    file.sheets[0].name = "S";
    file.sheets[0].cell(1, 1).value = Variant(0.0); // 1904-01-01
    file.sheets[0].cell(1, 1).style = 1;
    file.sheets[0].cell(1, 2).value = Variant(100.0);
    // durations are the same number in both systems: an elapsed time, a time of day alone
    file.styles.numFmts[165] = "[hh]:mm:ss";
    file.styles.numFmts[166] = "h:mm";
    for (int id : {165, 166}) {
        ooxml::CellFormat duration;
        duration.numFmtId = id;
        file.styles.cellXfs.push_back(duration);
    }
    file.sheets[0].cell(2, 1).value = Variant(1.5); // 36 hours
    file.sheets[0].cell(2, 1).style = 2;
    file.sheets[0].cell(2, 2).value = Variant(0.75); // 18:00
    file.sheets[0].cell(2, 2).style = 3;
    file.sheets[0].cell(2, 3).value = Variant(1.75); // 1904-01-02 18:00 shown as its time
    file.sheets[0].cell(2, 3).style = 3;
    auto wb = files::fromFileModel(file, std::make_shared<FormulaHooks>());
    EXPECT_EQ(wb->sheetAt(0).value({1, 1}).number(), 1462); // 1904-01-01 in the 1900 system
    EXPECT_EQ(wb->sheetAt(0).value({1, 2}).number(), 100);
    EXPECT_EQ(wb->sheetAt(0).value({2, 1}).number(), 1.5);
    EXPECT_EQ(wb->sheetAt(0).value({2, 2}).number(), 0.75);
    EXPECT_EQ(wb->sheetAt(0).value({2, 3}).number(), 1463.75);
}

} // namespace

namespace {

// A file's saved results are what a spreadsheet showed when it saved: they hold until something
// they read is calculated again, also where the file counts its dates from 1904, but not where it
// asks to be calculated when opened. The saved results below are deliberately not what the formulas give, so
// that a result calculated here shows.
TEST(WorkbookLoad, SavedResultsHoldUntilWhatTheyReadChanges)
{
    const auto fileWith = [](bool date1904, bool fullCalcOnLoad) {
        ooxml::Workbook file;
        file.date1904 = date1904;
        file.fullCalcOnLoad = fullCalcOnLoad;
        file.sheets.resize(1);
        file.sheets[0].name = "S";
        auto put = [&](int col, const char* formula, Variant saved) {
            auto& c = file.sheets[0].cell(1, col);
            c.formula = formula;
            c.value = std::move(saved);
        };
        file.sheets[0].cell(1, 1).value = Variant(1.0);
        put(2, "A1*2", Variant(99.0));        // B1: trusted
        put(3, "B1+1", Variant(100.0));       // C1: trusted, reads a trusted result
        put(4, "TODAY()*0+A1", Variant(5.0)); // D1: volatile, calculated
        put(5, "D1+1", Variant(77.0));        // E1: reads a volatile result
        put(6, "A1+1", Variant());            // F1: saved without a result
        put(7, "F1*10", Variant(55.0));       // G1: reads a result calculated afresh
        return file;
    };
    struct Case
    {
        const char* name;
        bool date1904, fullCalcOnLoad;
        double b1, c1;
    };
    const Case cases[] = {
        {"saved results", false, false, 99, 100},
        {"a file that asks to be calculated when opened", false, true, 2, 3},
        {"a 1904-based file", true, false, 99, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        b.wb = files::fromFileModel(fileWith(c.date1904, c.fullCalcOnLoad), b.engine);
        b.engine->attach(*b.wb, "book.xlsx");
        EXPECT_EQ(b.value("S", "B1").number(), c.b1);
        EXPECT_EQ(b.value("S", "C1").number(), c.c1);
        EXPECT_EQ(b.value("S", "D1").number(), 1);
        EXPECT_EQ(b.value("S", "E1").number(), 2);
        EXPECT_EQ(b.value("S", "F1").number(), 2);
        EXPECT_EQ(b.value("S", "G1").number(), 20);
        b.set("S", "A1", 3.0); // what they read changed
        EXPECT_EQ(b.value("S", "B1").number(), 6);
        EXPECT_EQ(b.value("S", "C1").number(), 7);
    }
    // an edit before anything was read
    Book edited;
    edited.wb = files::fromFileModel(fileWith(false, false), edited.engine);
    edited.engine->attach(*edited.wb, "book.xlsx");
    edited.set("S", "A1", 3.0);
    EXPECT_EQ(edited.value("S", "B1").number(), 6);
    // a sheet that formulas read goes, or takes the name they read
    for (const bool rename : {false, true}) {
        ooxml::Workbook file = fileWith(false, false);
        file.sheets.resize(2);
        file.sheets[1].name = "T";
        file.sheets[0].cell(2, 1).formula = "T!A1+1";
        file.sheets[0].cell(2, 1).value = Variant(1.0);
        file.sheets[0].cell(2, 2).formula = "U!A1+1";
        file.sheets[0].cell(2, 2).value = Variant(CellError::Ref);
        Book b;
        b.wb = files::fromFileModel(file, b.engine);
        b.engine->attach(*b.wb, "book.xlsx");
        if (rename) {
            b.wb->renameSheet(b.wb->sheetAt(1).id(), "U");
            EXPECT_EQ(b.value("S", "B2").number(), 1) << "renamed";
        } else {
            b.wb->deleteSheet(b.wb->sheetAt(1).id());
            EXPECT_EQ(b.value("S", "A2"), Variant(CellError::Ref)) << "deleted";
        }
    }
    // a full recalculation trusts nothing, also once the saved results were read
    for (const bool readFirst : {false, true}) {
        Book full;
        full.wb = files::fromFileModel(fileWith(false, false), full.engine);
        full.engine->attach(*full.wb, "book.xlsx");
        if (readFirst) {
            EXPECT_EQ(full.value("S", "C1").number(), 100);
        }
        full.engine->calculateFull();
        EXPECT_EQ(full.value("S", "B1").number(), 2) << readFirst;
        EXPECT_EQ(full.value("S", "C1").number(), 3) << readFirst;
    }
}

} // namespace

namespace {

// A large sheet goes into the engine a piece of rows at a time while it is read; a file whose rows
// go back to rows already taken (other programs' files may) still loads whole, later cells winning.
TEST(WorkbookLoad, RowsThatGoBackJoinThoseTakenBefore)
{
    const auto row = [](int r, const std::string& value, const std::string& attrs = "") {
        return "<row r=\"" + std::to_string(r) + "\"" + attrs + "><c r=\"A" + std::to_string(r) + "\"><v>" +
               value + "</v></c><c r=\"B" + std::to_string(r) + "\"><f>A" + std::to_string(r) +
               "*2</f></c></row>";
    };
    std::string rows;
    for (int r = 30001; r <= 40000; ++r) // several pieces in order: taken as they come
        rows += row(r, std::to_string(r));
    for (int r = 1; r <= 10000; ++r) // back to the top
        rows += row(r, std::to_string(r));
    rows += row(35000, "-1");                 // again, later: wins
    rows += row(20000, "7", " hidden=\"1\""); // between the two
    const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    ooxml::PackageWriter w;
    w.add("xl/workbook.xml", std::string(ooxml::kWorkbookContentType),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel +
              "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    w.add("xl/worksheets/sheet1.xml",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
              rows + "</sheetData></worksheet>");
    w.addRelationships("xl/workbook.xml", {{"rId1", kRel + "/worksheet", "worksheets/sheet1.xml", false}});
    w.addRelationships("", {{"rId1", kRel + "/officeDocument", "xl/workbook.xml", false}});
    ScratchDir dir;
    writeFile(dir.file("back.xlsx"), w.bytes());

    Book b;
    b.wb = files::loadWorkbookFile(dir.file("back.xlsx"), b.engine).book;
    b.engine->attach(*b.wb, dir.file("back.xlsx"));
    const Sheet& s = b.wb->sheetAt(0);
    EXPECT_EQ(s.cells().cellCount(), 2u * 20001);
    EXPECT_EQ(s.cells().formulaCount(), 20001u);
    for (int r : {1, 5000, 10000, 30001, 34999, 40000})
        EXPECT_EQ(s.value({r, 1}).number(), r) << "row " << r;
    EXPECT_EQ(s.value({35000, 1}).number(), -1);
    EXPECT_EQ(b.value("S", "B35000").number(), -2);
    EXPECT_EQ(s.value({20000, 1}).number(), 7);
    EXPECT_TRUE(s.rowHidden(20000));
    int last = 0; // rows in order, one entry each
    for (const auto& r : s.cells().rows()) {
        EXPECT_GT(r.index, last);
        last = r.index;
    }
}

} // namespace

namespace {

// Names of a file hold references, constants and calculations; a relative reference counts from the
// cell that uses the name; built-in names of other programs keep their prefix when saved.
TEST(WorkbookLoad, NamesOfAFileGiveWhatTheyHold)
{
    ooxml::Workbook file;
    file.sheets.resize(1);
    file.sheets[0].name = "S";
    file.sheets[0].cell(1, 1).value = Variant(10.0);
    file.sheets[0].cell(2, 1).value = Variant(20.0);
    file.sheets[0].cell(5, 2).value = Variant(5.0);
    file.sheets[0].cell(5, 4).value = Variant(6.0);
    auto put = [&](int row, int col, const char* formula) { file.sheets[0].cell(row, col).formula = formula; };
    put(1, 6, "Rate*100");  // F1
    put(2, 6, "Total");     // F2
    put(5, 1, "Right");     // A5: B5
    put(5, 3, "Right*2");   // C5: D5
    put(3, 6, "Twice");     // F3: a name built on another
    file.definedNames = {{"Rate", std::nullopt, "0.17", false},
                         {"Total", std::nullopt, "SUM(S!$A$1:$A$2)", false},
                         {"Right", std::nullopt, "S!B1", false}, // one column right of the cell using it
                         {"Twice", std::nullopt, "Total*2", false},
                         {"Loop", std::nullopt, "Loop+1", false},
                         {"_xlnm._FilterDatabase", 0, "S!$A$1:$B$2", true}};
    put(4, 6, "Loop"); // F4: a name defined by itself gives an error, not a crash
    Book b;
    b.wb = files::fromFileModel(file, b.engine);
    b.engine->attach(*b.wb, "book.xlsx");
    EXPECT_EQ(b.value("S", "F1"), Variant(17.0));
    EXPECT_EQ(b.value("S", "F2"), Variant(30.0));
    EXPECT_EQ(b.value("S", "A5"), Variant(5.0));
    EXPECT_EQ(b.value("S", "C5"), Variant(12.0));
    EXPECT_EQ(b.value("S", "F3"), Variant(60.0));
    EXPECT_TRUE(b.value("S", "F4").isError());
    b.set("S", "A1", 11.0); // what a calculated name reads changed
    EXPECT_EQ(b.value("S", "F2"), Variant(31.0));
    EXPECT_EQ(b.value("S", "F3"), Variant(62.0));

    const auto saved = ooxml::loadWorkbookFromBytes(ooxml::workbookBytes(files::toFileModel(*b.wb)));
    std::map<std::string, std::string> names;
    for (const auto& n : saved.definedNames)
        names[n.name] = n.formula;
    EXPECT_EQ(names["Rate"], "0.17");
    EXPECT_EQ(names["Total"], "SUM(S!$A$1:$A$2)");
    EXPECT_EQ(names["Right"], "S!B1");
    EXPECT_EQ(names["_xlnm._FilterDatabase"], "S!$A$1:$B$2");
    EXPECT_EQ(names.count("_FilterDatabase"), 0u);
}

} // namespace
