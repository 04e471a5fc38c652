// Formulas through the engine: adding a page to a 100-page detail table (the edit alone, and the
// edit with the recalculation of what depends on it), and a chain of 200,000 formulas.
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/formula_engine.h"
#include "office/calc/structure.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace office::calc;
using office::Variant;

namespace {

constexpr int kFirst = 8, kRows = 2500, kCols = 30;
constexpr int kTotal = kFirst + kRows; // the total row, below the last data row

// 2,500 filled rows × 30 columns, a SUM per column in the total row, a hidden 25-row spare page
// below it, and a summary sheet whose formulas point at the total row.
struct PagedTable
{
    std::shared_ptr<FormulaEngine> engine = std::make_shared<FormulaEngine>();
    Workbook wb{engine};
    Sheet* table;
    Sheet* summary;

    // `pageSums`: a third sheet also sums every page of every column (3,000 formulas that the
    // edit leaves alone), as a project workbook holds many formulas elsewhere.
    explicit PagedTable(bool pageSums = false)
    {
        table = &wb.addSheet(-1, "机器设备");
        summary = &wb.addSheet(-1, "汇总");
        engine->attach(wb, "评估项目表1");
        writeValue(wb, *table, Range{kFirst, 1, kTotal - 1, kCols}, Variant(1.5));
        writeValue(wb, *table, Range{kTotal, 1, kTotal, kCols}, Variant("=SUM(R[-2500]C:R[-1]C)"),
                   Notation::R1C1);
        writeValue(wb, *table, Range{kTotal + 1, 1, kTotal + 25, kCols}, Variant(0.0));
        setRowsHidden(wb, *table, kTotal + 1, kTotal + 25, true);
        writeValue(wb, *table, Range::cell(1, 1), Variant("=ROW(A" + std::to_string(kTotal) + ")"));
        for (int c = 1; c <= kCols; ++c)
            writeValue(wb, *summary, Range::cell(c, 3),
                       Variant("=机器设备!R" + std::to_string(kTotal) + "C" + std::to_string(c)),
                       Notation::R1C1);
        if (pageSums) {
            Sheet& sums = wb.addSheet(-1, "分页");
            for (int page = 0; page < kRows / 25; ++page)
                writeValue(wb, sums, Range{page + 1, 1, page + 1, kCols},
                           Variant("=SUM(机器设备!R" + std::to_string(kFirst + 25 * page) + "C:R" +
                                   std::to_string(kFirst + 25 * page + 24) + "C)"),
                           Notation::R1C1);
        }
        readAll();
    }

    double readAll()
    {
        double sum = engine->value(wb, table->id(), {1, 1}).number();
        for (int c = 1; c <= kCols; ++c)
            sum += engine->value(wb, summary->id(), {c, 3}).number();
        return sum;
    }
};

void BM_AddPageEdit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<PagedTable>(state.range(0) != 0);
        const int spare = kTotal + 1;
        state.ResumeTiming();
        const CopySnapshot snap = copyRange(t->wb, *t->table, Range::rows(spare, spare + 24));
        insertCopiedRows(t->wb, *t->table, kTotal, snap);
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPageEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AddPageEditAndRecalc(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<PagedTable>();
        const int spare = kTotal + 1;
        state.ResumeTiming();
        const CopySnapshot snap = copyRange(t->wb, *t->table, Range::rows(spare, spare + 24));
        insertCopiedRows(t->wb, *t->table, kTotal, snap);
        // the page procedure rewrites the totals over the grown table, then reads the results
        writeValue(t->wb, *t->table, Range{kTotal + 25, 1, kTotal + 25, kCols},
                   Variant("=SUM(R[-2525]C:R[-1]C)"), Notation::R1C1);
        benchmark::DoNotOptimize(t->readAll());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPageEditAndRecalc)->Unit(benchmark::kMicrosecond);

// A workbook of one sheet with an engine of its own.
struct OneSheet
{
    std::shared_ptr<FormulaEngine> engine = std::make_shared<FormulaEngine>();
    Workbook wb{engine};
    Sheet& s = wb.addSheet(-1, "Sheet1");
    OneSheet() { engine->attach(wb, "Book1"); }
};

// 200,000 formulas, each the one above plus one; the grid has 65,536 rows: the chain runs down four
// columns, each head reading the tail before. Returns the tail's row (in column D).
constexpr int kChain = 200000;
int writeChain(Workbook& wb, Sheet& s)
{
    writeValue(wb, s, Range::cell(1, 1), Variant(1.0));
    for (int c = 1; c <= 4; ++c) {
        const int first = c == 1 ? 2 : 1;
        const int last = c == 4 ? kChain - 3 * 65536 : 65536;
        writeValue(wb, s, Range{first, c, last, c}, Variant("=R[-1]C+1"), Notation::R1C1);
        if (c > 1) writeValue(wb, s, Range::cell(1, c), Variant("=R65536C[-1]+1"), Notation::R1C1);
    }
    return kChain - 3 * 65536;
}

// Change the head, read the tail.
void BM_Chain200k(benchmark::State& state)
{
    OneSheet b;
    const int lastRow = writeChain(b.wb, b.s);
    double head = 1;
    for (auto _ : state) {
        writeValue(b.wb, b.s, Range::cell(1, 1), Variant(++head));
        benchmark::DoNotOptimize(b.engine->value(b.wb, b.s.id(), {lastRow, 4}));
    }
}
BENCHMARK(BM_Chain200k)->Unit(benchmark::kMillisecond);

// Change the head, then Calculate (everything out of date, as the Calculate command does).
void BM_Chain200kEditThenCalculate(benchmark::State& state)
{
    OneSheet b;
    writeChain(b.wb, b.s);
    b.engine->calculate();
    double head = 1;
    for (auto _ : state) {
        writeValue(b.wb, b.s, Range::cell(1, 1), Variant(++head));
        b.engine->calculate();
    }
}
BENCHMARK(BM_Chain200kEditThenCalculate)->Unit(benchmark::kMillisecond);

// Every formula again, as written in one go (bench_loadsave recalc times the same on opened files).
void BM_Chain200kCalculateFull(benchmark::State& state)
{
    OneSheet b;
    writeChain(b.wb, b.s);
    b.engine->calculate();
    for (auto _ : state)
        b.engine->calculateFull();
}
BENCHMARK(BM_Chain200kCalculateFull)->Unit(benchmark::kMillisecond);

// 200,000 SUMs, each of ten constants of its row, all calculated again.
void BM_Sums200kCalculateFull(benchmark::State& state)
{
    OneSheet b;
    writeValue(b.wb, b.s, Range{1, 10, 65536, 19}, Variant(2.0));
    for (int c = 1; c <= 4; ++c)
        writeValue(b.wb, b.s, Range{1, c, c == 4 ? kChain - 3 * 65536 : 65536, c}, Variant("=SUM(RC10:RC19)"),
                   Notation::R1C1);
    b.engine->calculate();
    for (auto _ : state)
        b.engine->calculateFull();
}
BENCHMARK(BM_Sums200kCalculateFull)->Unit(benchmark::kMillisecond);

} // namespace
