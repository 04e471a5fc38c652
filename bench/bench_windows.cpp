// The grid window over a long table: measuring the sheet after a change (what every sync does) and
// drawing the part in sight after a scroll. A 200-page detail table must do both without delay.

#include "office/calc/pagination.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/host/windows/grid_view.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace office;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_windows";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication qt(argc, argv);
    return qt;
}

// 200 pages of 25 rows and 16 columns, each with values, formats and a subtotal row.
struct LongTable {
    excel::Office office;
    std::shared_ptr<excel::Application> instance = office.create();
    xl::Application xl{instance};
    std::unique_ptr<windows::GridView> grid;
    LongTable()
    {
        app();
        xl.Workbooks().Add();
        auto s = xl.ActiveSheet();
        s.Range("A8:P5207").setValue(1234.5);
        s.Range("A8:P5207").setNumberFormat("#,##0.00");
        s.Range("A8:P5207").setRowHeight(15.25);
        for (int page = 0; page < 200; ++page)
            s.Rows(8 + page * 26 + 25).Font().setBold(true);
        grid = std::make_unique<windows::GridView>(instance->activeWorkbook());
        grid->resize(1200, 800);
    }
};

void GridMeasure(benchmark::State& state)
{
    LongTable t;
    for (auto _ : state)
        t.grid->refresh();
}
BENCHMARK(GridMeasure)->Unit(benchmark::kMillisecond);

void GridPaintAfterScroll(benchmark::State& state)
{
    LongTable t;
    QPixmap target(t.grid->size());
    int step = 0;
    for (auto _ : state) {
        t.grid->verticalScrollBar()->setValue((step++ % 100) * 800);
        t.grid->viewport()->render(&target);
    }
}
BENCHMARK(GridPaintAfterScroll)->Unit(benchmark::kMillisecond);

} // namespace
