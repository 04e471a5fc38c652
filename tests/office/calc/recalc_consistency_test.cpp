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
    explicit Steps(unsigned seed) : rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string ref(bool otherSheet)
    {
        std::string r = otherSheet && pick(3) == 0 ? "S2!" : "";
        const bool abs = pick(4) == 0;
        r += (abs ? "$" : "") + std::string(1, char('A' + pick(kSize)));
        r += (abs ? "$" : "") + std::to_string(1 + pick(kSize));
        return r;
    }

    std::string formula()
    {
        switch (pick(9)) {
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
};

// b is the workbook edited; c, another open workbook, reads it through external references and
// receives pastes from it.
void step(Book& b, Book& c, Steps& st)
{
    Sheet& sheet = st.pick(3) == 0 ? b["S2"] : b["S1"];
    const int k = 1 + st.pick(Steps::kSize);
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
            insertColumns(b.wb, sheet, k, n);
            break;
        case 3:
            deleteColumns(b.wb, sheet, k, n);
            break;
        case 4: {
            const CopySnapshot snap = copyRange(b.wb, sheet, Range::rows(k, k + n - 1));
            insertCopiedRows(b.wb, sheet, 1 + st.pick(Steps::kSize), snap);
            break;
        }
        case 5: {
            const CopySnapshot snap = copyRange(b.wb, sheet, Range{k, 1, k + n, 3});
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
        Steps st(seed);
        for (int i = 0; i < 80; ++i) {
            step(b, c, st);
            if (st.pick(3) != 0) continue;
            const auto lazy = readAll(b, c);
            const bool circular = !b.engine->circularReferences().empty();
            b.engine->calculateFull();
            if (circular || !b.engine->circularReferences().empty())
                continue; // a circle's values depend on where its calculation started
            ASSERT_EQ(lazy, readAll(b, c)) << "seed " << seed << " step " << i;
        }
    }
}
