#include "evaluator_fixture.h"

#include "office/automation/dates.h"
#include "office/formula/evaluator.h"

#include <gtest/gtest.h>

#include <string>

using namespace office;
using namespace office::formula;
using office::formula::testing::TestCells;

namespace {

struct Case {
    const char* formula;
    Variant expected;
};

void expectAll(TestCells& cells, std::initializer_list<Case> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(cells.eval(c.formula), c.expected) << c.formula;
}

TEST(Evaluate, BlankAndTypeSemanticsOfComparisons)
{
    TestCells cells;
    cells.set("B1", 5.0);
    cells.set("C1", "√");
    cells.set("D1", "abc");
    expectAll(cells, {
        // a blank cell equals 0, "" and FALSE
        {"=Q1=TRUE", false},
        {"=Q1=FALSE", true},
        {"=Q1=0", true},
        {"=Q1=\"\"", true},
        {"=Q1<1", true},
        // values of different kinds are never equal; numbers < text < logicals
        {"=B1=TRUE", false},
        {"=1=TRUE", false},
        {"=\"1\"=1", false},
        {"=C1<>0", true},
        {"=1<\"a\"", true},
        {"=\"z\"<FALSE", true},
        // text compares ignoring case
        {"=D1=\"ABC\"", true},
        {"=\"a\"<\"B\"", true},
        {"=\"b\">=\"B\"", true},
        // errors win over comparison, the left one first
        {"=#N/A=1", CellError::NA},
        {"=1<>#DIV/0!", CellError::Div0},
        {"=#REF!=#N/A", CellError::Ref},
    });
}

TEST(Evaluate, Operators)
{
    TestCells cells;
    cells.set("A1", "3");
    cells.set("A2", "abc");
    cells.set("A3", true);
    expectAll(cells, {
        {"=1+2*3", 7.0},
        {"=(1+2)*3", 9.0},
        {"=2^3^2", 64.0},
        {"=-2^2", 4.0},
        {"=2^-1", 0.5},
        {"=10%", 0.1},
        {"=50%*4", 2.0},
        {"=7-2-1", 4.0},
        {"=8/2/2", 2.0},
        {"=1&2=\"12\"", true},
        {"=\"a\"&1.5&TRUE&Q9", "a1.5TRUE"},
        {"=A1+1", 4.0},
        {"=A1&A1", "33"},
        {"=A2+1", CellError::Value},
        {"=-A2", CellError::Value},
        {"=A3+1", 2.0},
        {"=Q9+1", 1.0},
        {"=-Q9", -0.0},
        {"=+A2", "abc"},
        {"=1/0", CellError::Div0},
        {"=1/Q9", CellError::Div0},
        {"=0^0", CellError::Num},
        {"=0^-1", CellError::Div0},
        {"=(-8)^(1/3)", CellError::Num},
        {"=1E+300*1E+300", CellError::Num},
        {"=#N/A+1", CellError::NA},
        {"=1+#N/A", CellError::NA},
        {"=#NULL!&\"x\"", CellError::Null},
    });
}

TEST(Evaluate, CellResults)
{
    TestCells cells;
    cells.set("A5", 42.0);
    cells.formula("B1", "=Q1");
    cells.formula("B2", "=\"\"");
    cells.formula("B5", "=A1:A10");   // the cell of the column in the formula's own row
    cells.formula("B11", "=A1:A10");  // outside the rows of the column
    cells.formula("B6", "=Nowhere!A1");
    cells.formula("B7", "=nosuchname");
    cells.formula("B8", "=NOSUCHFUNCTION(1)");
    cells.formula("B9", "=SUM(1,2,\"3\")");
    cells.set("C1", Variant::date(39813.0));
    cells.formula("B10", "=C1+1");
    EXPECT_EQ(cells.get("B1"), Variant(0.0));
    EXPECT_EQ(cells.get("B2"), Variant(""));
    EXPECT_EQ(cells.get("B5"), Variant(42.0));
    EXPECT_EQ(cells.get("B11"), Variant(CellError::Value));
    EXPECT_EQ(cells.get("B6"), Variant(CellError::Ref));
    EXPECT_EQ(cells.get("B7"), Variant(CellError::Name));
    EXPECT_EQ(cells.get("B8"), Variant(CellError::Name));
    EXPECT_EQ(cells.get("B9"), Variant(6.0));
    EXPECT_EQ(cells.get("B10"), Variant(39814.0));
}

TEST(Evaluate, SheetsWorkbooksAndNames)
{
    TestCells cells;
    cells.set("参数!H6", 39813.0);
    cells.set("成本-投资性房地产!A1", 7.0);
    const SheetId ext = cells.sheetIn("/data/分公司A.xls", "分类汇总2");
    cells.set(CellAddress{ext, 9, 4}, 123.5);
    cells.set(CellAddress{ext, 1, 1}, 1.0);
    cells.name("Total", Area{cells.sheet("参数"), 6, 8, 6, 8});
    expectAll(cells, {
        {"=参数!$H$6", 39813.0},
        {"=参数!h6+1", 39814.0},
        {"='成本-投资性房地产'!A1*2", 14.0},
        {"='/data/[分公司A.xls]分类汇总2'!d9", 123.5},
        {"='\\data\\\\[分公司A.xls]分类汇总2'!D9", 123.5},
        {"='/data/[分公司A.xls]分类汇总2'!A1=1", true},
        {"='/data/[分公司A.xls]无此表'!A1", CellError::Ref},
        {"='/elsewhere/[分公司A.xls]分类汇总2'!A1", CellError::Ref},
        {"=Total", 39813.0},
        {"=SUM((参数!H6,参数!H6:H7))", 2 * 39813.0},
        {"=INDIRECT(\"参数!H6\")", 39813.0},
    });
}

TEST(Evaluate, IndirectReachesWhatTheTextNames)
{
    TestCells cells;
    cells.set("参数!H6", 39813.0);
    cells.set("B3", "参数");
    cells.set("Z99", 5.0);
    const SheetId ext = cells.sheetIn("/d/a.xls", "S");
    cells.set(CellAddress{ext, 1, 1}, 1.0);
    expectAll(cells, {
        {"=INDIRECT(\"参数!H6\")", 39813.0},
        {"=INDIRECT(\"'\"&B3&\"'!H6\")", 39813.0},
        {"=INDIRECT(\"R[-1]C\",FALSE)", 5.0},
        {"=INDIRECT(\"'/d/[a.xls]S'!A1\")", 1.0},
        {"=ISERROR(INDIRECT(\"'/d/[b.xls]S'!A1\"))", true},
        {"=INDIRECT(\"nosheet!A1\")", CellError::Ref},
        {"=INDIRECT(\"=A1\")", CellError::Ref},
        {"=INDIRECT(\"1+1\")", CellError::Ref},
        {"=SUM(INDIRECT(\"Z98:Z99\"))", 5.0},
    });
    EXPECT_TRUE(parseA1("=INDIRECT(\"A1\")", {1, 1}).formula().isVolatile());
    EXPECT_FALSE(parseA1("=SUM(A1)", {1, 1}).formula().isVolatile());
}

TEST(Evaluate, CircularReferencesGiveZeroAndAreRecorded)
{
    TestCells cells;
    cells.formula("A1", "=A1");
    cells.formula("B1", "=B2+1");
    cells.formula("B2", "=B1+1");
    cells.formula("C1", "=SUM(C1:C3)+1");
    EXPECT_EQ(cells.get("A1"), Variant(0.0));
    EXPECT_EQ(cells.get("B1"), Variant(2.0));
    EXPECT_EQ(cells.get("C1"), Variant(1.0));
    EXPECT_EQ(cells.circular().size(), 3u);
}

TEST(Evaluate, PrecedentsAndReads)
{
    TestCells cells;
    cells.sheet("参数");
    cells.name("Total", Area{cells.sheet("参数"), 6, 8, 6, 8});
    const CellAddress at = cells.at("C5");
    auto f = parseA1("=SUM(A1:B2)+参数!C3+Missing!A1+IF(Q1,Total,A:A)", {5, 3});
    ASSERT_TRUE(f);
    const SheetId s1 = cells.sheet("Sheet1"), p = cells.sheet("参数");
    const std::vector<Area> expected = {
        {s1, 1, 1, 2, 2}, {p, 3, 3, 3, 3}, {s1, 1, 17, 1, 17}, {p, 6, 8, 6, 8}, {s1, 1, 1, kMaxRow, 1},
    };
    EXPECT_EQ(f.formula().precedents(at, cells), expected);

    cells.reads.clear();
    f.formula().evaluate(at, cells);
    // Q1 is blank, so the false branch is read (the column meets the formula's row in A5) and the
    // true one never is.
    ASSERT_FALSE(cells.reads.empty());
    EXPECT_EQ(cells.reads.back(), (Area{s1, 5, 1, 5, 1}));
    for (const Area& a : cells.reads)
        EXPECT_NE(a, (Area{p, 6, 8, 6, 8}));
}

TEST(Evaluate, DeepButAcceptedNestingEvaluates)
{
    TestCells cells;
    const std::string text = "=" + std::string(120, '(') + "1" + std::string(120, ')') + "+" +
                             std::string(100, '-') + "1";
    EXPECT_EQ(cells.eval(text), Variant(2.0));
}

// The table formulas the system writes, evaluated where it writes them.
TEST(Evaluate, LastRowPointers)
{
    TestCells cells;
    cells.set("A1", 83.0);
    cells.formula("R1", "=IF(Q1=TRUE,A1-2,A1-1)");
    cells.formula("S1", "=IF(R1=TRUE,A1-2,A1-1)");
    EXPECT_EQ(cells.get("R1"), Variant(82.0));
    EXPECT_EQ(cells.get("S1"), Variant(82.0));
    cells.set("Q1", true);
    EXPECT_EQ(cells.get("R1"), Variant(81.0));
    EXPECT_EQ(cells.get("S1"), Variant(82.0)); // a number is never equal to TRUE

    cells.set("参数!F5", "√");
    cells.set("cs!I5", 3.0);
    auto r = parseR1C1("=IF(参数!RC[-12]<>0,RC[-9],0)");
    ASSERT_TRUE(r);
    const CellAddress csR5 = cells.at("cs!R5");
    EXPECT_EQ(r.formula().evaluate(csR5, cells), Variant(3.0));
    cells.set("参数!F5", Variant());
    EXPECT_EQ(r.formula().evaluate(csR5, cells), Variant(0.0));
}

constexpr const char* kAging =
    "=IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<12,IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<1,\"\","
    "CONCATENATE(INT(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30),\"月\")),CONCATENATE(CONCATENATE(INT(IF(RC[-1]"
    "=0,0,DAYS360(RC[-1],参数!R6C8))/30/12),\"年\"),IF(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)<1,\"\","
    "CONCATENATE(INT(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)),\"月\"))))";

TEST(Evaluate, AgingFormula)
{
    TestCells cells;
    cells.set("参数!H6", excelSerial(2008, 12, 30));
    auto f = parseR1C1(kAging);
    ASSERT_TRUE(f);
    struct Row {
        const char* what;
        Variant entry;
        const char* age;
    } rows[] = {
        {"45 days", excelSerial(2008, 11, 15), "1月"},
        {"360 days", excelSerial(2007, 12, 30), "1年"},
        {"400 days", excelSerial(2007, 11, 20), "1年1月"},
        {"20 days", excelSerial(2008, 12, 10), ""},
        {"after the base date", excelSerial(2009, 1, 5), ""},
        {"no date", Variant(), ""},
        {"3 years 5 months", excelSerial(2005, 7, 30), "3年5月"},
    };
    for (const auto& row : rows) {
        cells.set("AU8", row.entry);
        EXPECT_EQ(f.formula().evaluate(cells.at("AV8"), cells), Variant(row.age)) << row.what;
    }
}

TEST(Evaluate, NewnessFormula)
{
    TestCells cells;
    const double base = excelSerial(2008, 12, 31);
    cells.set("参数!H6", base);
    auto f = parseR1C1(
        "=IF(AND(RC[-7]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-7]))/360)/RC[4]*100,2),0)");
    ASSERT_TRUE(f);
    struct Row {
        const char* what;
        Variant entry;
        Variant life;
        Variant rate;
    } rows[] = {
        {"3600 days, life 20", base - 3600, 20.0, 50.0},
        {"7200 days, life 10", base - 7200, 10.0, -100.0},
        {"life 0", base - 3600, 0.0, 0.0},
        {"no date", Variant(), 20.0, 0.0},
        {"date as text", "2000-01-01", 20.0, 54.35},
        {"text that is no date", "soon", 20.0, CellError::Value},
    };
    for (const auto& row : rows) {
        cells.set("AJ8", row.entry);
        cells.set("AU8", row.life);
        EXPECT_EQ(f.formula().evaluate(cells.at("AQ8"), cells), row.rate) << row.what;
    }
}

} // namespace

namespace {

// Column A holds a long chain, A1 = 1 and A(k) = A(k-1)+1, calculated on demand with a bounded
// recursion depth and an explicit stack, the way an engine reads a cell of a big loaded sheet.
class LazyChain final : public CellProvider {
public:
    explicit LazyChain(int rows, const std::string& text)
        : f_(parseA1(text, {2, 1}).formula()), cache_(rows + 1), busy_(rows + 1), waiting_(rows + 1)
    {
    }

    Variant read(int row)
    {
        std::vector<int> todo{row};
        while (!todo.empty()) {
            try {
                value({SheetId{}, todo.back(), 1});
                waiting_[todo.back()] = false;
                todo.pop_back();
            } catch (const CalculateFirst& first) {
                if (waiting_[first.cell.row])
                    throw std::logic_error("cycles are answered, never re-queued");
                waiting_[first.cell.row] = true;
                todo.push_back(first.cell.row);
            }
        }
        return *cache_[row];
    }

    Variant value(const CellAddress& at) override
    {
        const auto r = static_cast<std::size_t>(at.row);
        if (at.col != 1 || r >= cache_.size())
            return {};
        if (at.row == 1)
            return 1.0;
        if (cache_[r])
            return *cache_[r];
        if (busy_[r] || (waiting_[r] && depth_ > 0)) {
            ++cycles;
            return 0.0;
        }
        if (depth_ >= kMaxDepth)
            throw CalculateFirst{at};
        struct Enter {
            LazyChain& c;
            std::size_t r;
            Enter(LazyChain& chain, std::size_t row) : c(chain), r(row) { ++c.depth_, c.busy_[r] = true; }
            ~Enter() { --c.depth_, c.busy_[r] = false; }
        } enter(*this, r);
        cache_[r] = f_.evaluate(at, *this);
        return *cache_[r];
    }
    std::optional<Area> usedArea(SheetId s) override { return Area{s, 1, 1, static_cast<int>(cache_.size()) - 1, 1}; }
    std::optional<SheetId> findSheet(SheetId, std::string_view) override { return std::nullopt; }

    int cycles = 0;

private:
    static constexpr int kMaxDepth = 64;
    Formula f_;
    std::vector<std::optional<Variant>> cache_;
    std::vector<char> busy_, waiting_;
    int depth_ = 0;
};

TEST(Evaluate, LongChainsNeedNoDeepRecursion)
{
    LazyChain chain(kMaxRow, "=A1+1");
    EXPECT_EQ(chain.read(kMaxRow), Variant(double(kMaxRow)));
    EXPECT_EQ(chain.cycles, 0);
}

TEST(Evaluate, LongCycleThroughTheExplicitStackIsACycle)
{
    // A2 reads the last row, every other row the row above it: one cycle 65,535 cells long.
    LazyChain cycle(kMaxRow, "=IF(ROW()=2,A65536,A1)+1");
    const Variant v = cycle.read(kMaxRow);
    EXPECT_EQ(cycle.cycles, 1);
    EXPECT_TRUE(v.isNumber());
}

} // namespace
