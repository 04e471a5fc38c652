// Random sequences of the page, row and subtotal operations on a table with data, checked after
// every step against the layout rules and against a plain list of the table's rows.
#include "table_fixture.h"

#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

#include <random>
#include <vector>

namespace {

using namespace tabletest;

struct Row
{
    std::string name;
    double amount = 0;
    std::string note;
    bool inUse() const { return !name.empty() || amount != 0 || !note.empty(); }
    friend bool operator==(const Row&, const Row&) = default;
};

struct Model
{
    std::vector<Row> rows = std::vector<Row>(25); // the list, 25 rows a page
    bool subtotals = false;

    long pages() const { return static_cast<long>(rows.size()) / 25; }
    long pageRows() const { return subtotals ? 26 : 25; }
    // The sheet row of list entry i.
    long sheetRow(long i) const { return 8 + i + (subtotals ? i / 25 : 0); }
};

// 应收账款: names in B, amounts in F (summed with G), notes in I, the last column; two extra rows.
constexpr long kExtraRows = 2;

void check(Table& t, const Model& m, const std::string& step)
{
    const long k = m.pageRows(), pages = m.pages(), total = 8 + k * pages;
    ASSERT_EQ(t.subtotals(), m.subtotals) << step;
    ASSERT_EQ(t.pages(), pages) << step;
    ASSERT_EQ(t.b1(), pages) << step;
    ASSERT_EQ(t.a1(), total) << step;
    EXPECT_EQ(t.value(cell("A", total)), Variant("合      计")) << step;
    const std::string sum = "=SUM(R[-" + std::to_string(k * pages) + "]C:R[-1]C)" + (m.subtotals ? "/2" : "");
    EXPECT_EQ(t.r1c1(cell("F", total)), sum) << step;
    EXPECT_EQ(t.r1c1(cell("G", total)), sum) << step;
    EXPECT_EQ(t.printArea(), "$A$8:$I$" + std::to_string(total + kExtraRows)) << step;
    EXPECT_EQ(t.number("R1"), m.subtotals ? total - 2 : total - 1) << step;
    // the spare page right after the extra rows, then its subtotal model row
    const long spare = total + kExtraRows + 1;
    EXPECT_TRUE(t.hidden(spare)) << step;
    EXPECT_TRUE(t.hidden(spare + 24)) << step;
    EXPECT_EQ(t.value(cell("A", spare + 25)), Variant("小      计")) << step;

    const Variant block = t.sheet().Range("A8:I" + std::to_string(total - 1)).Value();
    const auto& cells = block.array();
    double expectedTotal = 0;
    for (long i = 0; i < static_cast<long>(m.rows.size()); ++i) {
        const long r = m.sheetRow(i) - 8 + cells.lowerRow();
        Row got{office::vb::CStr(cells(r, cells.lowerCol() + 1)),
                cells(r, cells.lowerCol() + 5).isEmpty() ? 0
                                                         : office::vb::CDbl(cells(r, cells.lowerCol() + 5)),
                office::vb::CStr(cells(r, cells.lowerCol() + 8))};
        ASSERT_EQ(got, m.rows[i]) << step << ": list entry " << i << " at row " << m.sheetRow(i);
        expectedTotal += m.rows[i].amount;
    }
    if (m.subtotals) {
        for (long p = 1; p <= pages; ++p)
            EXPECT_EQ(t.value(cell("A", 7 + 26 * p)), Variant("小      计")) << step << " page " << p;
    }
    EXPECT_DOUBLE_EQ(t.number(cell("F", total)), expectedTotal) << step;
}

TEST(PagingProperty, RandomOperationsKeepLayoutAndRows)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 rng(seed);
        auto pick = [&](long n) {
            return static_cast<long>(std::uniform_int_distribution<long>(0, n - 1)(rng));
        };
        Table t("应收账款");
        Model m;
        int named = 0;
        for (int step = 0; step < 50; ++step) {
            const long op = pick(8);
            std::string what;
            switch (op) {
            case 0:
            case 1: { // the user types a row, often the last one, which insertions push out
                const long size = static_cast<long>(m.rows.size());
                const long i = pick(3) == 0 ? size - 1 : pick(size);
                Row& row = m.rows[i];
                const long r = m.sheetRow(i);
                switch (pick(3)) {
                case 0:
                    row.name = "asset " + std::to_string(++named);
                    t.put(cell("B", r), row.name);
                    break;
                case 1:
                    row.amount = double(1 + pick(1000));
                    t.put(cell("F", r), row.amount);
                    break;
                default:
                    row.note = "note " + std::to_string(++named);
                    t.put(cell("I", r), row.note);
                }
                what = "type at " + std::to_string(r);
                break;
            }
            case 2:
                what = "AddPage";
                ASSERT_TRUE(tables::AddPage(t.w.cx)) << what;
                m.rows.resize(m.rows.size() + 25);
                break;
            case 3: {
                what = "DeleteLastPage";
                if (m.pages() == 1) {
                    EXPECT_FALSE(tables::DeleteLastPage(t.w.cx));
                    break;
                }
                bool data = false;
                for (long i = static_cast<long>(m.rows.size()) - 25; i < static_cast<long>(m.rows.size());
                     ++i)
                    data = data || m.rows[i].inUse();
                if (data) t.w.ui.answerMsgBox(forms::vbOK);
                EXPECT_TRUE(tables::DeleteLastPage(t.w.cx));
                m.rows.resize(m.rows.size() - 25);
                break;
            }
            case 4:
                what = "AddPageSubtotals";
                tables::AddPageSubtotals(t.w.cx);
                m.subtotals = true;
                break;
            case 5:
                what = "RemovePageSubtotals";
                tables::RemovePageSubtotals(t.w.cx);
                m.subtotals = false;
                break;
            case 6: {
                const long i = pick(static_cast<long>(m.rows.size()));
                what = "InsertTableRow at " + std::to_string(m.sheetRow(i));
                t.at(cell("C", m.sheetRow(i)));
                tables::InsertTableRow(t.w.cx);
                if (m.rows.back().inUse()) m.rows.resize(m.rows.size() + 25);
                m.rows.insert(m.rows.begin() + i, Row{});
                m.rows.pop_back();
                m.subtotals = false;
                break;
            }
            default: {
                const long i = pick(static_cast<long>(m.rows.size()));
                what = "DeleteTableRow at " + std::to_string(m.sheetRow(i));
                t.at(cell("C", m.sheetRow(i)));
                tables::DeleteTableRow(t.w.cx);
                m.rows.erase(m.rows.begin() + i);
                m.rows.emplace_back();
                m.subtotals = false;
            }
            }
            const std::string where =
                "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what;
            ASSERT_EQ(t.w.ui.pendingAnswers(), 0u) << where;
            ASSERT_NO_FATAL_FAILURE(check(t, m, where));
        }
    }
}

} // namespace
