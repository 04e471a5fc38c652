// Whatever sequence of writes, edits and pastes a workbook goes through, the results read lazily
// must equal those of a full recalculation from scratch. Random sequences from fixed seeds.

#include "office/automation/error.h"
#include "office/calc/clipboard.h"
#include "office/calc/structure.h"

#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace enginetest;

namespace {

class Steps
{
  public:
    // `edges`: rows at the bottom and columns at the right of the grid are read and edited too.
    explicit Steps(unsigned seed, bool edges = false) : rng_(seed), edges_(edges) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    int row() { return edges_ && pick(8) == 0 ? kMaxRows - pick(3) : 1 + pick(kSize); }
    int col() { return edges_ && pick(8) == 0 ? kMaxCols - pick(3) : 1 + pick(kSize); }

    std::string ref(bool otherSheet)
    {
        std::string r = otherSheet && pick(3) == 0 ? "S2!" : "";
        const bool abs = pick(4) == 0;
        r += (abs ? "$" : "") + columnLetters(col());
        r += (abs ? "$" : "") + std::to_string(row());
        return r;
    }

    std::string formula()
    {
        switch (pick(14)) {
        case 13:
            return "=SUM(Band)"; // a named area across columns and rows
        case 12: {
            const bool abs = pick(2) == 0;
            return "=COUNTA(" + std::string(abs ? "$" : "") + std::to_string(1 + pick(kSize)) + ":" +
                   std::to_string(1 + pick(kSize)) + ")"; // whole rows
        }
        case 11: {
            const std::string r = std::to_string(1 + pick(kSize));
            return "=SUM(" + columnLetters(col()) + r + ":" + columnLetters(col()) + r + ")"; // within a row
        }
        case 10:
            return "=INDEX(" + std::to_string(1 + pick(kSize)) + ":" + std::to_string(1 + pick(kSize)) + "," +
                   std::to_string(1 + pick(2)) + "," + std::to_string(1 + pick(kSize)) + ")";
        case 9:
            return "=Rate*2"; // a defined name: its text moves, the formula's stays
        case 8:
            return "=ROW()*10+COLUMN()";
        case 0:
            return "=" + ref(true) + "+" + ref(true);
        case 1:
            return "=SUM(" + ref(false) + ":" + ref(false) + ")";
        case 2:
            return "=SUM(S2!A1:" + ref(false) + ")*2";
        case 3:
            return "=IF(" + ref(true) + ">3," + ref(true) + ",1)";
        case 4:
            return "=ROW(" + ref(false) + ")";
        case 5:
            return "=COUNT(A:A)+COUNTA(" + ref(false) + ":F6)";
        case 6:
            return "=INDIRECT(\"B" + std::to_string(1 + pick(kSize)) + "\")";
        default:
            return "=" + ref(true) + "&\"\"";
        }
    }

    Variant content()
    {
        switch (pick(5)) {
        case 0:
        case 1:
            return formula();
        case 2:
            return double(pick(10));
        case 3:
            return "x";
        default:
            return Variant();
        }
    }

    static constexpr int kSize = 6;

  private:
    std::mt19937 rng_;
    bool edges_;
};

// b is the workbook edited; c, another open workbook, reads it through external references and
// receives pastes from it.
void step(Book& b, Book& c, Steps& st)
{
    Sheet& sheet = st.pick(3) == 0 ? b["S2"] : b["S1"];
    const int k = st.row();
    const int col = st.col();
    const int n = 1 + st.pick(2);
    try {
        switch (st.pick(11)) {
        case 0:
            insertRows(b.wb, sheet, k, n);
            break;
        case 1:
            deleteRows(b.wb, sheet, k, n);
            break;
        case 2:
            insertColumns(b.wb, sheet, col, n);
            break;
        case 3:
            deleteColumns(b.wb, sheet, col, n);
            break;
        case 4: {
            const CopySnapshot snap = copyRange(b.wb, sheet, Range::rows(k, std::min(k + n - 1, kMaxRows)));
            insertCopiedRows(b.wb, sheet, 1 + st.pick(Steps::kSize), snap);
            break;
        }
        case 5: {
            const CopySnapshot snap = copyRange(b.wb, sheet, Range{k, 1, std::min(k + n, kMaxRows), 3});
            const CellPos to{1 + st.pick(Steps::kSize), 1 + st.pick(3)};
            if (st.pick(4) == 0)
                paste(c.wb, c.first(), to, snap);
            else
                paste(b.wb, b[st.pick(2) ? "S1" : "S2"], to, snap);
            break;
        }
        case 6:
            writeValue(
                c.wb, c.first(), Range::cell(k, 1 + st.pick(3)),
                Variant("='/d/[a.xls]S" + std::to_string(1 + st.pick(2)) + "'!" + st.ref(false) + "+1"));
            break;
        default: {
            const Range r = Range::cell(k, 1 + st.pick(Steps::kSize));
            writeValue(b.wb, sheet, r, st.content());
            break;
        }
        }
    } catch (const office::Error&) {
        // refused edits change nothing
    }
}

// The names the formulas read: "Rate", one cell, and "Band", an area.
void defineRate(Book& b)
{
    for (const auto& [name, text] : {std::pair{"Rate", "=S1!$C$3"}, std::pair{"Band", "=S1!$B$2:$D$4"}})
        b.wb.defineName(name, std::nullopt, text,
                        b.engine->parse(b.wb, b["S1"].id(), {1, 1}, text, Notation::A1));
}

std::vector<Variant> readAll(Book& b, Book& other)
{
    std::vector<Variant> out;
    for (Sheet* sheet : {&b["S1"], &b["S2"], &other.first()})
        for (int r = 1; r <= Steps::kSize + 4; ++r)
            for (int c = 1; c <= Steps::kSize + 4; ++c)
                out.push_back(
                    b.engine->value(sheet == &other.first() ? other.wb : b.wb, sheet->id(), {r, c}));
    return out;
}

} // namespace

TEST(RecalcConsistency, LazyResultsMatchAFullRecalculation)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Book b({"S1", "S2"}, "/d/a.xls");
        Book c({"S1"}, "/d/b.xls", b.engine);
        defineRate(b);
        Steps st(seed);
        for (int i = 0; i < 80; ++i) {
            step(b, c, st);
            if (st.pick(3) != 0) continue;
            const auto lazy = readAll(b, c);
            const bool circular = !b.engine->circularReferences().empty();
            // once over the graph the edits kept, once over a graph indexed anew (as after opening)
            b.engine->calculateFull();
            const auto kept = readAll(b, c);
            b.engine->attach(b.wb, "/d/a.xls");
            b.engine->calculateFull();
            if (circular || !b.engine->circularReferences().empty())
                continue; // a circle's values depend on where its calculation started
            ASSERT_EQ(kept, readAll(b, c)) << "seed " << seed << " step " << i;
            ASSERT_EQ(lazy, kept) << "seed " << seed << " step " << i;
        }
    }
}

namespace {

// Plans every edit by adjusting every formula and rebuilds its graph after each: what the engine
// does without the index of the references an edit crosses.
class ScanningEngine : public FormulaEngine
{
  public:
    std::optional<std::vector<std::pair<SheetId, CellPos>>> formulasToAdjust(const Workbook&,
                                                                             const StructuralEdit&) override
    {
        return std::nullopt;
    }
};

std::vector<std::string> formulasOf(Book& b, Book& other)
{
    std::vector<std::string> out;
    for (Sheet* sheet : {&b["S1"], &b["S2"], &other.first()})
        for (const auto& row : sheet->cells().rows())
            for (const auto& e : row.cells)
                out.push_back(std::to_string(row.index) + "," + std::to_string(e.col) + " " +
                              formulaText(sheet == &other.first() ? other.wb : b.wb, *sheet,
                                          {row.index, e.col}, Notation::R1C1));
    return out;
}

} // namespace

// Row edits rewrite only the formulas whose references cross the edit: the texts and results must
// be those of an engine that looks at every formula.
TEST(RecalcConsistency, RowEditsRewriteWhatAFullScanRewrites)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Book b({"S1", "S2"}, "/d/a.xls");
        Book c({"S1"}, "/d/b.xls", b.engine);
        auto scanning = std::make_shared<ScanningEngine>();
        Book sb({"S1", "S2"}, "/d/a.xls", scanning);
        Book sc({"S1"}, "/d/b.xls", scanning);
        defineRate(b);
        defineRate(sb);
        Steps st(seed, true), ss(seed, true);
        for (int i = 0; i < 60; ++i) {
            step(b, c, st);
            step(sb, sc, ss);
            ASSERT_EQ(formulasOf(b, c), formulasOf(sb, sc)) << "seed " << seed << " step " << i;
            ASSERT_EQ(readAll(b, c), readAll(sb, sc)) << "seed " << seed << " step " << i;
        }
    }
}
