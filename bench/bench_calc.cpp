// The heart of adding a page to a detail table: copy 25 whole rows (the spare page) and insert them
// above the total row of a sheet with 2,500 filled rows by 30 columns. And the memory of an empty
// sheet and of a 60-sheet project workbook.
#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/structure.h"
#include "office/calc/workbook.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

using namespace office::calc;

namespace {

constexpr int kFirstRow = 8;
constexpr int kRows = 2500;
constexpr int kCols = 30;

// Rows 8 … 2507 filled (text in A–C, numbers elsewhere, unlocked, number formats), the total row
// after them, then a hidden spare page of 25 rows.
void fillTable(Workbook& wb, Sheet& s, int rows, int cols)
{
    const StyleId data = wb.styles().intern([] {
        Style st;
        st.numberFormat = "#,##0.00_ ";
        st.locked = false;
        return st;
    }());
    const int total = kFirstRow + rows;
    for (int r = kFirstRow; r < total + 26; ++r)
        for (int c = 1; c <= cols; ++c) {
            Cell cell;
            cell.style = data;
            if (r == total)
                cell.value = c == 1 ? office::Variant("合      计") : office::Variant(0.0);
            else if (c <= 3)
                cell.value = office::Variant("资产" + std::to_string(r));
            else
                cell.value = office::Variant(r * 1.5 + c);
            s.cells().put({r, c}, std::move(cell));
        }
    for (int r = total + 1; r <= total + 25; ++r)
        s.setRowProps(r, RowProps{15.25, true, std::nullopt});
    wb.defineName("Print_Area", s.id(), "$A$8:$AD$" + std::to_string(total));
}

// Bytes the allocator has handed out. Freed small blocks kept for reuse still count as in use,
// so figures are taken over many objects at once.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void AddPageInsertCopiedRows(benchmark::State& state)
{
    Workbook wb;
    Sheet& s = wb.addSheet(-1, "机器设备");
    const int rows = static_cast<int>(state.range(0));
    fillTable(wb, s, rows, kCols);
    int total = kFirstRow + rows;
    for (auto _ : state) {
        const CopySnapshot spare = copyRange(wb, s, Range::rows(total + 1, total + 25));
        insertCopiedRows(wb, s, total, spare);
        total += 25;
        state.PauseTiming();
        // back to the starting shape, outside the measurement
        deleteRows(wb, s, total - 25, 25);
        total -= 25;
        state.ResumeTiming();
    }
}
// 2,500 rows is the 100-page table; 20,000 shows that the cost follows the rows moved, not the sheet.
BENCHMARK(AddPageInsertCopiedRows)->Arg(kRows)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Inserting one copied spare row at the first data row moves every row below: the cost follows
// their number.
void InsertRowAtTheTop(benchmark::State& state)
{
    Workbook wb;
    Sheet& s = wb.addSheet(-1, "机器设备");
    const int rows = static_cast<int>(state.range(0));
    fillTable(wb, s, rows, kCols);
    const int spare = kFirstRow + rows + 1;
    for (auto _ : state) {
        const CopySnapshot row = copyRange(wb, s, Range::rows(spare, spare));
        insertCopiedRows(wb, s, kFirstRow, row);
        state.PauseTiming();
        deleteRows(wb, s, kFirstRow, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(InsertRowAtTheTop)->Arg(kRows)->Arg(20000)->Unit(benchmark::kMicrosecond);

void EmptySheetMemory(benchmark::State& state)
{
    constexpr int kBooks = 1000;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Workbook>> books;
        books.reserve(kBooks);
        const std::size_t before = heapInUse();
        for (int i = 0; i < kBooks; ++i) {
            books.push_back(std::make_unique<Workbook>());
            books.back()->addSheet();
        }
        state.counters["bytes"] = static_cast<double>(heapInUse() - before) / kBooks;
    }
}
BENCHMARK(EmptySheetMemory);

// Sixty sheets like a project workbook's: most tables one page (25 rows) with titles and a spare
// page; a few long ones.
void ProjectWorkbookMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        Workbook wb;
        for (int i = 0; i < 60; ++i) {
            Sheet& s = wb.addSheet(-1, "表" + std::to_string(i));
            fillTable(wb, s, i % 10 == 0 ? 500 : 25, 20);
            for (int r = 2; r <= 7; ++r)
                writeValue(wb, s, Range{r, 1, r, 12}, "标题");
        }
        state.counters["MB"] = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(ProjectWorkbookMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
