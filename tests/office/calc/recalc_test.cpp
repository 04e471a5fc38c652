#include "office/automation/error.h"
#include "office/calc/structure.h"

#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace enginetest;
using office::CellError;

TEST(Recalc, ReadsAreCurrentAfterEveryWrite)
{
    Book b({"Sheet1", "汇总"});
    b.set("A1", 1.0);
    b.set("A2", "=A1*2");
    b.set("A3", "=SUM(A1:A2)");
    b.set(b["汇总"], "B1", "=Sheet1!A3+SUM(Sheet1!A:A)");
    EXPECT_EQ(b.value("A3"), Variant(3.0));
    EXPECT_EQ(b.value(b["汇总"], "B1"), Variant(9.0)); // A3 + (1 + 2 + 3)
    b.set("A1", 10.0);
    EXPECT_EQ(b.value("A2"), Variant(20.0));
    EXPECT_EQ(b.value("A3"), Variant(30.0));
    EXPECT_EQ(b.value(b["汇总"], "B1"), Variant(90.0));
    b.set("A1", ""); // blank counts as 0
    EXPECT_EQ(b.value("A3"), Variant(0.0));
    b.set("A5", 4.0); // a new cell inside a whole-column reference
    EXPECT_EQ(b.value(b["汇总"], "B1"), Variant(4.0));
}

TEST(Recalc, ALongChainDoesNotRecurse)
{
    Book b;
    const int n = 20000;
    b.set("A1", 1.0);
    writeValue(b.wb, b.first(), Range{2, 1, n, 1}, Variant("=R[-1]C+1"), Notation::R1C1);
    EXPECT_EQ(b.value("A20000"), Variant(double(n)));
    b.set("A1", 5.0);
    EXPECT_EQ(b.value("A20000"), Variant(double(n + 4)));
}

// A defined name that is added, given another cell or deleted reaches the formulas reading
// through it at once, and a full recalculation reads the same.
TEST(Recalc, FormulasFollowTheirDefinedNames)
{
    Book b;
    auto define = [&](const char* name, const char* text) {
        b.wb.defineName(name, std::nullopt, text, b.engine->parse(b.wb, b.first().id(), {1, 1}, text, Notation::A1));
    };
    define("Rate", "=Sheet1!$D$2");
    b.set("D2", 2.0);
    b.set("E2", 5.0);
    b.set("A1", Variant("=Rate*10"));
    b.set("A2", Variant("=Later*3"));
    b.set("A3", Variant("=A1+1"));
    b.set("B1", Variant("=INDIRECT(\"Rate\")"));
    b.set("B2", Variant("=INDIRECT(\"A1\")"));
    EXPECT_EQ(b.value("A1"), Variant(20.0));
    EXPECT_EQ(b.value("B1"), Variant(2.0));
    EXPECT_EQ(b.value("B2"), Variant(20.0));
    EXPECT_EQ(b.value("A2"), Variant(CellError::Name));

    define("Rate", "=Sheet1!$E$2");
    define("Later", "=Sheet1!$E$2");
    EXPECT_EQ(b.value("A1"), Variant(50.0));
    EXPECT_EQ(b.value("A3"), Variant(51.0));
    EXPECT_EQ(b.value("A2"), Variant(15.0));
    EXPECT_EQ(b.value("B1"), Variant(5.0));
    EXPECT_EQ(b.value("B2"), Variant(50.0));
    b.set("E2", 7.0);
    b.set("D2", 100.0);
    EXPECT_EQ(b.value("A1"), Variant(70.0));
    EXPECT_EQ(b.value("A2"), Variant(21.0));

    b.wb.deleteName("Later", std::nullopt);
    EXPECT_EQ(b.value("A2"), Variant(CellError::Name));
    b.engine->calculateFull();
    EXPECT_EQ(b.value("A1"), Variant(70.0));
    EXPECT_EQ(b.value("A2"), Variant(CellError::Name));
}

TEST(Recalc, CircularReferencesGiveZeroAndAreReported)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> cells;
        std::vector<const char*> circular;
        std::vector<std::pair<const char*, Variant>> values;
        std::function<void(Book&)> edit; // after everything was calculated once
    };
    const Case cases[] = {
        {"itself", {{"A1", "=A1+1"}}, {"A1"}, {{"A1", 0.0}}, nullptr},
        {"two cells",
         {{"A1", "=B1+1"}, {"B1", "=A1+1"}, {"C1", "=A1+5"}},
         {"A1", "B1"},
         {{"A1", 0.0}, {"B1", 0.0}, {"C1", 5.0}},
         nullptr},
        {"through a range",
         {{"A1", "=SUM(A2:A3)"}, {"A2", "=A1*2"}, {"A3", "3"}},
         {"A1", "A2"},
         {{"A1", 0.0}, {"A2", 0.0}},
         nullptr},
        {"none", {{"A1", "=B1+1"}, {"B1", "2"}}, {}, {{"A1", 3.0}}, nullptr},
        // the deleted formula reads a line before its own, so no reference of it changes its text
        {"the row of one of its cells deleted",
         {{"A1", "=A2+1"}, {"A2", "=$A$1+1"}},
         {},
         {{"A1", CellError::Ref}},
         [](Book& b) { deleteRows(b.wb, b.first(), 2, 1); }},
        {"the column of one of its cells deleted",
         {{"A1", "=B1+1"}, {"B1", "=$A$1+1"}},
         {},
         {{"A1", CellError::Ref}},
         [](Book& b) { deleteColumns(b.wb, b.first(), 2, 1); }},
    };
    for (const auto& c : cases) {
        Book b;
        for (const auto& [cell, text] : c.cells)
            b.set(cell, text);
        for (const auto& [cell, text] : c.cells)
            b.value(cell);
        if (c.edit) c.edit(b);
        for (const auto& [cell, v] : c.values)
            EXPECT_EQ(b.value(cell), v) << c.name << " " << cell;
        std::vector<CircularCell> want;
        for (const char* cell : c.circular)
            want.push_back({&b.wb, b.first().id(), at(cell)});
        auto got = b.engine->circularReferences();
        auto order = [](const CircularCell& x, const CircularCell& y) {
            return std::pair(x.pos.row, x.pos.col) < std::pair(y.pos.row, y.pos.col);
        };
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST(Recalc, VolatileFunctionsRecomputeOnEveryChange)
{
    Book b;
    double today = 40000;
    b.engine->setClock([&] { return today; });
    b.set("A1", "=TODAY()");
    b.set("B1", "=INDIRECT(\"C\"&D1)");
    b.set("D1", 1.0);
    b.set("C1", "one");
    b.set("C2", "two");
    EXPECT_EQ(b.value("A1"), Variant(40000.0));
    EXPECT_EQ(b.value("B1"), Variant("one"));
    today = 40001;
    b.set("D1", 2.0);
    EXPECT_EQ(b.value("A1"), Variant(40001.0));
    EXPECT_EQ(b.value("B1"), Variant("two"));
    b.set("C2", "zwei"); // INDIRECT's target is known only while evaluating
    EXPECT_EQ(b.value("B1"), Variant("zwei"));
}

TEST(Recalc, NowAndRandomNumbersRecomputeOnEveryChange)
{
    Book b;
    double now = 40000.25;
    b.engine->setClock([&] { return now; });
    b.set("A1", "=NOW()");
    b.set("A2", "=A1+1");
    b.set("B1", "=RAND()");
    b.set("B2", "=RANDBETWEEN(1,1000000000)");
    EXPECT_EQ(b.value("A2"), Variant(40001.25));
    const Variant rand = b.value("B1"), between = b.value("B2");
    ASSERT_TRUE(rand.isNumber());
    EXPECT_GE(rand.number(), 0.0);
    EXPECT_LT(rand.number(), 1.0);
    now = 40000.5;
    b.set("D1", 1.0); // any change
    EXPECT_EQ(b.value("A1"), Variant(40000.5));
    EXPECT_EQ(b.value("A2"), Variant(40001.5));
    EXPECT_NE(b.value("B1"), rand);
    EXPECT_NE(b.value("B2"), between); // one chance in a billion to fail
}

TEST(Recalc, SubtotalFollowsRowsHiddenAndShown)
{
    Book b;
    for (int r = 1; r <= 4; ++r)
        b.set("A" + std::to_string(r), double(r));
    b.set("A5", "=SUBTOTAL(109,A1:A4)");
    b.set("A6", "=SUBTOTAL(9,A1:A5)");
    b.set("B1", "=A5*10");
    EXPECT_EQ(b.value("B1"), Variant(100.0));
    setRowsHidden(b.wb, b.first(), 2, 3, true);
    EXPECT_EQ(b.value("A5"), Variant(5.0));
    EXPECT_EQ(b.value("B1"), Variant(50.0));
    EXPECT_EQ(b.value("A6"), Variant(10.0)); // hidden rows count for 9, the nested subtotal does not
    setRowHeight(b.wb, b.first(), 3, 3, 15);
    EXPECT_EQ(b.value("A5"), Variant(8.0));
    setRowHeight(b.wb, b.first(), 1, 1, 0);
    EXPECT_EQ(b.value("A5"), Variant(7.0));
    b.set("A5", "=SUM(A1:A4)"); // no longer a subtotal: the grand total counts it
    EXPECT_EQ(b.value("A6"), Variant(20.0));
}

TEST(Recalc, ManualModeWaitsForCalculate)
{
    Book b;
    b.set("A1", 1.0);
    b.set("B1", "=A1*2");
    b.set("D1", "=A1+100"); // not read before the switch
    b.engine->setMode(CalculationMode::Manual);
    EXPECT_EQ(b.value("D1"), Variant(101.0));
    EXPECT_EQ(b.value("B1"), Variant(2.0));
    b.set("A1", 5.0);
    EXPECT_EQ(b.value("B1"), Variant(2.0));
    b.set("C1", "=B1+A1"); // a formula just entered is calculated once, from the values as they stand
    EXPECT_EQ(b.value("C1"), Variant(7.0));
    b.engine->calculate();
    EXPECT_EQ(b.value("B1"), Variant(10.0));
    EXPECT_EQ(b.value("C1"), Variant(15.0));
    b.set("A1", 1.0);
    b.engine->setMode(CalculationMode::Automatic);
    EXPECT_EQ(b.value("C1"), Variant(3.0));
}

namespace {

// A closed workbook read whole.
struct WholeBook : ClosedWorkbook
{
    explicit WholeBook(std::shared_ptr<Workbook> wb) : wb(std::move(wb)) {}
    std::shared_ptr<Workbook> wb;
    const Workbook& workbook() const override { return *wb; }
    const Sheet* sheet(std::string_view name) override { return wb->findSheet(name); }
};

// Files on disk as the file layer would give them: workbooks holding saved values.
struct FakeFiles : ExternalFiles
{
    std::map<std::string, std::shared_ptr<Workbook>> files;
    int loads = 0;
    std::shared_ptr<ClosedWorkbook> load(const std::string& path) override
    {
        ++loads;
        auto it = files.find(path);
        return it == files.end() ? nullptr : std::make_shared<WholeBook>(it->second);
    }
};

} // namespace

TEST(Recalc, OtherWorkbooksOpenOrOnDisk)
{
    auto engine = std::make_shared<FormulaEngine>();
    auto files = std::make_shared<FakeFiles>();
    engine->setExternalFiles(files);
    auto saved = std::make_shared<Workbook>();
    Sheet& s = saved->appendSheetAsLoaded("分类汇总2");
    s.cells().put(at("D9"), Cell{Variant(123.0), nullptr, kDefaultStyle});
    s.cells().put(at("A1"), Cell{Variant(1.0), nullptr, kDefaultStyle});
    files->files["/data/分公司B.xls"] = saved;

    Book summary({"分类汇总-评估"}, "/data/汇总.xls", engine);
    auto branch =
        std::make_unique<Book>(std::initializer_list<const char*>{"分类汇总2"}, "/data/分公司A.xls", engine);
    branch->set("d9", 7.0);
    Sheet& out = summary.first();
    struct Case
    {
        const char* cell;
        const char* formula;
        Variant value;
    };
    const Case cases[] = {
        {"D40", "='/data/[分公司A.xls]分类汇总2'!d9", 7.0},               // open: live
        {"D41", "='/data/[分公司A.xls]分类汇总2'!d10", 0.0},              // empty cell
        {"D42", "='/data/[分公司A.xls]没有'!d9", CellError::Ref},         // missing sheet
        {"D43", "='/data/[分公司B.xls]分类汇总2'!D9", 123.0},             // closed: saved value
        {"D44", "='/data/[分公司C.xls]分类汇总2'!D9", CellError::Ref},    // missing file
        {"D45", "=INDIRECT(\"'/data/[分公司B.xls]分类汇总2'!A1\")", 1.0}, // through INDIRECT
        {"D46", "=ISERROR(INDIRECT(\"'/data/[分公司C.xls]x'!A1\"))", true},
    };
    for (const auto& c : cases) {
        summary.set(out, c.cell, c.formula);
        EXPECT_EQ(summary.value(out, c.cell), c.value) << c.formula;
    }
    branch->set("D9", 8.0);
    EXPECT_EQ(summary.value(out, "D40"), Variant(8.0));
    EXPECT_EQ(files->loads, 2); // each file read once

    // closing the branch: its references turn to the file on disk (missing here)
    branch.reset();
    EXPECT_EQ(summary.value(out, "D40"), Variant(CellError::Ref));

    // a file read while closed, then opened and closed again, is read again (it may have been saved)
    {
        Book reopened({"分类汇总2"}, "/data/分公司B.xls", engine);
        reopened.set("D9", 5.0);
        EXPECT_EQ(summary.value(out, "D43"), Variant(5.0));
        auto resaved = std::make_shared<Workbook>();
        resaved->appendSheetAsLoaded("分类汇总2")
            .cells()
            .put(at("D9"), Cell{Variant(5.0), nullptr, kDefaultStyle});
        files->files["/data/分公司B.xls"] = resaved;
    }
    EXPECT_EQ(summary.value(out, "D43"), Variant(5.0));
}

TEST(Recalc, ChainsKnownOnlyWhileEvaluating)
{
    // each cell reads the one above through INDIRECT: nothing to see before evaluating
    Book b;
    b.set("A1", 1.0);
    writeValue(b.wb, b.first(), area("A2:A500"), Variant("=INDIRECT(\"A\"&(ROW()-1))+1"));
    EXPECT_EQ(b.value("A500"), Variant(500.0));
    b.set("A1", 2.0);
    EXPECT_EQ(b.value("A500"), Variant(501.0));
    // and a circle closed through INDIRECT, deeper than calculations nest
    b.set("A1", "=INDIRECT(\"A500\")");
    EXPECT_EQ(b.value("A500").kind(), Variant::Kind::Double);
    EXPECT_FALSE(b.engine->circularReferences().empty());
}
