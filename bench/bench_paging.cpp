// The paging engine in-process on a real template table: adding a page (one block copy and one
// insertion), inserting a row and inserting or deleting a column, each on tables of 10, 100, 400
// and 800 pages, and a mistyped page count that adds pages until the grid is full. None of them
// should grow with the size of the table.
#include "support/project_world.h"

#include "tables/columns.h"
#include "tables/pages.h"
#include "tables/rows.h"
#include "workbook/protection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A table of `pages` pages, the cursor on its first row.
std::unique_ptr<projtest::World> tableWorld(const std::string& table, int pages)
{
    auto w = std::make_unique<projtest::World>();
    w->open();
    w->select(table, "A8");
    if (pages > 1) {
        w->ui.answerInputBox(std::to_string(pages - 1));
        tables::AddPages(w->cx);
    }
    return w;
}

// Tables of 10 to 800 pages, each command timed over 20 calls.
void overPageCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(20);
}

// Time per page added to a table of range(0) pages (the table grows by one page an iteration).
void AddPage(benchmark::State& state)
{
    auto w = tableWorld("机器设备", static_cast<int>(state.range(0)));
    for (auto _ : state)
        tables::AddPage(w->cx);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddPage)->Apply(overPageCounts);

// Time per row: InsertTableRow at a row of page 1 of a table of range(0) pages whose first page is
// filled.
void InsertTableRow(benchmark::State& state)
{
    auto w = tableWorld("机器设备", static_cast<int>(state.range(0)));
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
BENCHMARK(InsertTableRow)->Apply(overPageCounts);

// Time per column: InsertTableColumn at column E of a table of range(0) pages.
void InsertTableColumn(benchmark::State& state)
{
    auto w = tableWorld("机器设备", static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w->select("机器设备", "E20");
        w->ui.answerMsgBox(forms::vbOK);
        tables::InsertTableColumn(w->cx);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InsertTableColumn)->Apply(overPageCounts);

// Time per column: DeleteTableColumn at column E of a table of range(0) pages (a column is
// inserted there first, untimed, so that the table keeps its width).
void DeleteTableColumn(benchmark::State& state)
{
    auto w = tableWorld("机器设备", static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w->select("机器设备", "E20");
        w->ui.answerMsgBox(forms::vbOK);
        tables::InsertTableColumn(w->cx);
        w->select("机器设备", "E20");
        w->ui.answerMsgBox(forms::vbOK);
        state.ResumeTiming();
        tables::DeleteTableColumn(w->cx);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DeleteTableColumn)->Apply(overPageCounts);

// "99999" pages asked for on a one-page table: pages are added until the grid is full.
void AddPagesUntilGridFull(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = tableWorld("现金", 1);
        w->ui.answerInputBox("99999");
        state.ResumeTiming();
        tables::AddPages(w->cx);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AddPagesUntilGridFull)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
