// Formulas that read other workbooks: closed files give the values saved in them, and a saved
// workbook carries its links with their cached values.
#include "support.h"

#include "office/files/closed_files.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/xlsx.h"
#include "office/ooxml/zip_archive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

using namespace office;
using namespace office::calc;
using namespace filestest;

// A branch file: S!B2 = 5, S!B3 = B2*2 saved with its result.
void writeBranch(const std::string& path, double b2)
{
    Book b;
    b.wb->addSheet(-1, "S");
    b.engine->attach(*b.wb, path);
    b.set("S", "B2", b2);
    b.set("S", "B3", std::string("=B2*2"));
    b.value("S", "B3");
    files::saveWorkbookFile(*b.wb, path);
}

void setMtime(const std::string& path, long seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimes(path.c_str(), times);
}

struct Linked
{
    ScratchDir dir;
    std::shared_ptr<files::ClosedFiles> closed = std::make_shared<files::ClosedFiles>();
    Book b;
    Linked()
    {
        b.engine->setExternalFiles(closed);
        b.wb->addSheet(-1, "汇总");
        b.engine->attach(*b.wb, dir.file("main.xlsx"));
    }
    std::string ref(const std::string& file, const std::string& sheet, const std::string& cell) const
    {
        return "='" + dir.path().string() + "/[" + file + "]" + sheet + "'!" + cell;
    }
};

TEST(ClosedFiles, FormulasReadTheSavedValuesAndRefWhenMissing)
{
    Linked l;
    writeBranch(l.dir.file("branch.xlsx"), 5);
    struct Case
    {
        const char* cell;
        std::string formula;
        Variant expected;
    };
    const Case cases[] = {
        {"A1", l.ref("branch.xlsx", "S", "B2"), Variant(5.0)},
        {"A2", l.ref("branch.xlsx", "S", "B3"), Variant(10.0)}, // the cached result, not recalculated
        {"A3", l.ref("branch.xlsx", "Nope", "B2"), Variant(CellError::Ref)},
        {"A4", l.ref("gone.xlsx", "S", "B2"), Variant(CellError::Ref)},
    };
    // a formula whose saved result differs from what it would compute now: the saved one is read
    {
        ooxml::Workbook stale;
        stale.sheets.resize(1);
        stale.sheets[0].name = "S";
        stale.sheets[0].cell(2, 2).value = Variant(5.0);
        stale.sheets[0].cell(4, 2).formula = "B2*2";
        stale.sheets[0].cell(4, 2).value = Variant(99.0);
        ooxml::saveWorkbook(stale, l.dir.file("stale.xlsx"));
    }
    l.b.set("汇总", "A5", l.ref("stale.xlsx", "S", "B4"));
    EXPECT_EQ(l.b.value("汇总", "A5").number(), 99);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        l.b.set("汇总", c.cell, c.formula);
        const Variant v = l.b.value("汇总", c.cell);
        if (c.expected.isError()) {
            ASSERT_TRUE(v.isError());
            EXPECT_EQ(v.error(), c.expected.error());
        } else {
            EXPECT_EQ(v.number(), c.expected.number());
        }
    }
}

TEST(ClosedFiles, EachFileIsReadOncePerModificationTime)
{
    ScratchDir dir;
    const auto path = dir.file("b.xlsx");
    writeBranch(path, 1);
    setMtime(path, 1000000);
    files::ClosedFiles closed;
    const auto first = closed.load(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(closed.load(path), first);
    EXPECT_EQ(closed.reads(), 1);

    writeBranch(path, 2);
    setMtime(path, 2000000);
    const auto second = closed.load(path);
    EXPECT_EQ(closed.reads(), 2);
    EXPECT_EQ(second->sheet("S")->value({2, 2}).number(), 2);

    writeFile(dir.file("bad.xlsx"), "not a workbook");
    EXPECT_EQ(closed.load(dir.file("bad.xlsx")), nullptr);
    EXPECT_EQ(closed.load(dir.file("none.xlsx")), nullptr);
}

// Sheets S, T and U with B2 = s, t and u; T's part replaced by `damagedT` when given.
void writeThreeSheets(const std::string& path, double s, double t, double u, const std::string& damagedT = {})
{
    ooxml::Workbook wb;
    for (const auto& [name, value] : {std::pair{"S", s}, std::pair{"T", t}, std::pair{"U", u}}) {
        wb.sheets.emplace_back();
        wb.sheets.back().name = name;
        wb.sheets.back().cell(2, 2).value = Variant(value);
    }
    auto entries = ooxml::readZip(ooxml::workbookBytes(wb));
    std::vector<ooxml::ZipEntryRef> refs;
    for (auto& e : entries) {
        if (e.name == "xl/worksheets/sheet2.xml" && !damagedT.empty()) e.data = damagedT;
        refs.push_back({e.name, e.data});
    }
    writeFile(path, ooxml::writeZip(refs));
}

// A sheet is read when a formula first names it, from the file as it was when first read; one whose
// part cannot be read gives #REF! (as an unreadable file did) and the file's other sheets their values.
TEST(ClosedFiles, SheetsAreReadWhenNamedFromTheFileAsFirstRead)
{
    Linked l;
    const auto branch = l.dir.file("branch.xlsx");
    writeThreeSheets(branch, 1, 2, 3);
    setMtime(branch, 1000000);
    l.b.set("汇总", "A1", l.ref("branch.xlsx", "S", "B2"));
    EXPECT_EQ(l.b.value("汇总", "A1").number(), 1);

    // changed on disk after the first read: sheets named later are still the first read's
    writeThreeSheets(branch, 10, 20, 30);
    setMtime(branch, 2000000);
    l.b.set("汇总", "A2", l.ref("branch.xlsx", "T", "B2"));
    EXPECT_EQ(l.b.value("汇总", "A2").number(), 2);
    EXPECT_EQ(l.closed->reads(), 1);
    // a full calculation reads the file again
    l.b.engine->calculateFull();
    EXPECT_EQ(l.b.value("汇总", "A1").number(), 10);
    EXPECT_EQ(l.b.value("汇总", "A2").number(), 20);
    EXPECT_EQ(l.closed->reads(), 2);

    // T damaged at its end, after pieces of its rows were taken (B2 = 9 among them)
    std::string damaged = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<sheetData><row r=\"2\"><c r=\"B2\"><v>9</v></c></row>";
    for (int r = 3; r < 20000; ++r)
        damaged += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>1</v></c></row>";
    damaged += "<row></sheetData></worksheet>";
    const auto bad = l.dir.file("bad.xlsx");
    writeThreeSheets(bad, 4, 5, 6, damaged);
    struct Case
    {
        const char* cell;
        const char* sheet;
        Variant expected;
    };
    const Case cases[] = {{"B1", "T", Variant(CellError::Ref)}, {"B2", "S", Variant(4.0)}, {"B3", "U", Variant(6.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        l.b.set("汇总", c.cell, l.ref("bad.xlsx", c.sheet, "B2"));
        EXPECT_EQ(l.b.value("汇总", c.cell), c.expected);
    }
    // a name of the file that reads another of its sheets reads that sheet's saved values too
    {
        ooxml::Workbook named;
        for (const char* name : {"S", "T"}) {
            named.sheets.emplace_back();
            named.sheets.back().name = name;
        }
        named.sheets[1].cell(2, 2).value = Variant(42.0);
        named.definedNames.push_back({"Rate", std::nullopt, "T!$B$2", false});
        ooxml::saveWorkbook(named, l.dir.file("named.xlsx"));
        l.b.set("汇总", "C1", l.ref("named.xlsx", "S", "Rate"));
        EXPECT_EQ(l.b.value("汇总", "C1"), Variant(42.0));
    }
    // and it holds nothing of what was read before the damage
    const auto file = files::openSavedValues(bad);
    EXPECT_EQ(file->sheet("T"), nullptr);
    EXPECT_FALSE(file->workbook().findSheet("T")->usedRange());
    EXPECT_EQ(file->sheet("u")->value({2, 2}), Variant(6.0)); // sheet names are case-blind
    EXPECT_EQ(file->sheet("V"), nullptr);
}

TEST(ExternalLinks, SavedWithTargetAndCachedValuesAndReadBack)
{
    Linked l;
    const auto branch = l.dir.file("branch.xlsx");
    writeBranch(branch, 5);
    l.b.set("汇总", "A1", l.ref("branch.xlsx", "S", "B2") + "+1");
    l.b.set("汇总", "A2", std::string("=SUM(") + l.ref("branch.xlsx", "S", "B2:B3").substr(1) + ")");
    EXPECT_EQ(l.b.value("汇总", "A2").number(), 15);

    files::SaveOptions options;
    options.externalValues = [&](const std::string& book, const std::string& sheet, int row,
                                 int col) -> Variant {
        auto wb = l.closed->load(book);
        const Sheet* s = wb ? wb->sheet(sheet) : nullptr;
        return s ? s->value({row, col}) : Variant{};
    };
    const auto main = l.dir.file("main.xlsx");
    files::saveWorkbookFile(*l.b.wb, main, options);

    const auto file = ooxml::loadWorkbook(main);
    ASSERT_EQ(file.externalLinks.size(), 1u);
    EXPECT_EQ(file.externalLinks[0].target, branch);
    ASSERT_EQ(file.externalLinks[0].sheets.size(), 1u);
    const auto& cache = file.externalLinks[0].sheets[0];
    EXPECT_EQ(cache.name, "S");
    ASSERT_EQ(cache.cells.size(), 2u);
    EXPECT_EQ(cache.cells[1].value.number(), 10);
    EXPECT_EQ(file.sheets[0].cells[0].formula, "[1]S!B2+1");

    // loaded back, the formulas name the file again and read it while it is closed
    Book back;
    back.engine->setExternalFiles(l.closed);
    back.wb = files::loadWorkbookFile(main, back.engine).book;
    back.engine->attach(*back.wb, main);
    EXPECT_EQ(formulaText(*back.wb, back.wb->sheetAt(0), {1, 1}, Notation::A1),
              l.ref("branch.xlsx", "S", "B2") + "+1");
    back.engine->calculateFull();
    EXPECT_EQ(back.value("汇总", "A2").number(), 15);
}

} // namespace

namespace {

// A link whose last refresh failed holds no values to trust: formulas reading it give #REF!, as in
// the program that saved it, while a link refreshed fine gives its saved values.
TEST(ExternalLinks, ASheetWhoseRefreshFailedReadsAsRef)
{
    ScratchDir dir;
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "refresh failed" : "refreshed");
        ooxml::Workbook file;
        file.sheets.resize(1);
        file.sheets[0].name = "汇总";
        file.sheets[0].cell(1, 1).formula = "[1]S!B2";
        file.sheets[0].cell(1, 1).value = Variant(7.0);
        ooxml::ExternalLink link;
        link.target = dir.file("gone.xlsx");
        link.sheets.push_back({"S", {{2, 2, Variant(7.0)}}, failed});
        file.externalLinks.push_back(link);
        const auto path = dir.file(failed ? "failed.xlsx" : "fine.xlsx");
        ooxml::saveWorkbook(file, path);
        ASSERT_EQ(ooxml::loadWorkbook(path).externalLinks.at(0).sheets.at(0).refreshError, failed);

        Book back;
        back.wb = files::loadWorkbookFile(path, back.engine).book;
        back.engine->attach(*back.wb, path);
        back.engine->calculateFull();
        EXPECT_EQ(back.value("汇总", "A1"), failed ? Variant(CellError::Ref) : Variant(7.0));
    }
}

} // namespace
