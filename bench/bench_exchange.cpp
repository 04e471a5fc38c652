// The table transfer in-process: 30 detail tables of 10 pages each carried from a filled project
// into a new one, against the cost of only adding the same pages. What is left after the pages is
// the value blocks, one assignment per range.
#include "support/project_world.h"

#include "exchange/import.h"
#include "exchange/transfer.h"
#include "tables/pages.h"
#include "templates/catalogue.h"
#include "workbook/protection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTables = 30;
constexpr int kPages = 10;

std::vector<std::string> pagedTables()
{
    std::vector<std::string> names;
    const auto list = templates::projectTables();
    for (const auto& e : list.entries)
        if (e.paged() && names.size() < kTables) names.emplace_back(e.tab);
    return names;
}

void addPages(projtest::World& w, const std::string& table)
{
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet(table).setVisible(true);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
    w.select(table, "B8");
    for (int p = 1; p < kPages; ++p)
        tables::AddPage(w.cx);
}

// A source project whose 30 tables are in use with 10 pages of names in column B.
std::unique_ptr<projtest::World> filledSource()
{
    auto w = std::make_unique<projtest::World>();
    w->open();
    const auto list = templates::projectTables();
    for (const auto& table : pagedTables()) {
        int row = 0;
        list.find(table, &row);
        w->poke("参数", "F" + std::to_string(row), "√");
        addPages(*w, table);
        auto sheet = w->sheet(table);
        workbook::unprotectSheet(sheet);
        office::Array names(25 * kPages, 1);
        for (int r = 1; r <= 25 * kPages; ++r)
            names(r, 1) = office::Variant("资产" + std::to_string(r));
        sheet.Range("B8:B" + std::to_string(7 + 25 * kPages)).setValue(office::Variant(std::move(names)));
        workbook::protectSheet(sheet);
    }
    return w;
}

void Export30TablesOf10Pages(benchmark::State& state)
{
    auto w = filledSource();
    for (auto _ : state) {
        state.PauseTiming();
        w->open();
        state.ResumeTiming();
        exchange::TransferProjectTables(w->cx, "评估项目表1", exchange::TransferVariant::Export, true);
        state.PauseTiming();
        w->app.ActiveWorkbook().Close(false);
        state.ResumeTiming();
    }
}
BENCHMARK(Export30TablesOf10Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pages alone, as the transfer adds them: the share of the export spent on paging.
void AddThePagesOnly(benchmark::State& state)
{
    projtest::World w;
    for (auto _ : state) {
        state.PauseTiming();
        w.open();
        state.ResumeTiming();
        for (const auto& table : pagedTables())
            addPages(w, table);
        state.PauseTiming();
        w.app.ActiveWorkbook().Close(false);
        state.ResumeTiming();
    }
}
BENCHMARK(AddThePagesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two shares of 20 tables of 5 pages each appended into a master that already holds data.
void AppendTwoSharesOf20Tables(benchmark::State& state)
{
    constexpr int kShareTables = 20;
    constexpr int kSharePages = 5;
    auto w = std::make_unique<projtest::World>();
    const auto list = templates::projectTables();
    std::vector<std::string> names;
    for (const auto& table : pagedTables())
        if (names.size() < kShareTables) names.push_back(table);
    for (int share = 0; share < 2; ++share) {
        w->open();
        for (const auto& table : names) {
            int row = 0;
            list.find(table, &row);
            w->poke("参数", "F" + std::to_string(row), "√");
            workbook::unprotectWorkbook(w->app.ActiveWorkbook());
            w->sheet(table).setVisible(true);
            workbook::protectWorkbook(w->app.ActiveWorkbook());
            w->select(table, "B8");
            for (int p = 1; p < kSharePages; ++p)
                tables::AddPage(w->cx);
            auto sheet = w->sheet(table);
            workbook::unprotectSheet(sheet);
            office::Array rows(25 * kSharePages, 1);
            for (int r = 1; r <= 25 * kSharePages; ++r)
                rows(r, 1) = office::Variant("份额" + std::to_string(r));
            sheet.Range("B8:B" + std::to_string(7 + 25 * kSharePages)).setValue(office::Variant(std::move(rows)));
            workbook::protectSheet(sheet);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        w->open(); // the master, holding data
        w->poke("现金", "B8", "主表");
        const std::string master = w->app.ActiveWorkbook().Name();
        std::vector<std::string> missing;
        state.ResumeTiming();
        for (const char* share : {"评估项目表1", "评估项目表2"})
            exchange::appendImport(w->cx, share, master, nullptr, missing);
        state.PauseTiming();
        w->app.ActiveWorkbook().Close(false);
        state.ResumeTiming();
    }
    state.counters["per_table"] = benchmark::Counter(static_cast<double>(state.iterations() * 2 * kShareTables),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AppendTwoSharesOf20Tables)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
