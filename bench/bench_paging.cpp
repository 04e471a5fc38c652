// The paging engine in-process on a real template table: adding pages (one block copy and one
// insertion each) and inserting a row into a table of 100 pages. Neither should grow with the size
// of the grid.
#include "support/project_world.h"

#include "tables/pages.h"
#include "tables/rows.h"
#include "workbook/protection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<projtest::World> tableWorld(const std::string& table)
{
    auto w = std::make_unique<projtest::World>();
    w->open();
    w->select(table, "A8");
    return w;
}

// Time per page: AddPages of 100 pages, each iteration on a fresh one-page table.
void AddPages100(benchmark::State& state)
{
    constexpr int kPages = 100;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = tableWorld("机器设备");
        w->ui.answerInputBox(std::to_string(kPages));
        state.ResumeTiming();
        tables::AddPages(w->cx);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPages),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AddPages100)->Unit(benchmark::kMillisecond)->Iterations(3);

// Time per row: InsertTableRow at a row of page 1 of a 100-page table with a filled first page.
void InsertTableRowOn100Pages(benchmark::State& state)
{
    auto w = tableWorld("机器设备");
    w->ui.answerInputBox("99");
    tables::AddPages(w->cx);
    auto sheet = w->sheet("机器设备");
    workbook::unprotectSheet(sheet);
    for (int r = 8; r <= 32; ++r)
        sheet.Range("B" + std::to_string(r)).setValue("asset " + std::to_string(r));
    workbook::protectSheet(sheet);
    for (auto _ : state) {
        w->select("机器设备", "C20");
        tables::InsertTableRow(w->cx);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InsertTableRowOn100Pages)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
