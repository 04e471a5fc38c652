// The calculation-form generators in-process on a project made from the project template: the
// largest form at full capacity (436 building estimates, 150 rows each, ending at row 65,400) and
// 100 and 500 vehicle forms. A form should cost the same whether it is the first or the last:
// time per form is reported, and the save of the result.
#include "support/project_world.h"

#include "office/files/workbook_file.h"
#include "sheets/generators.h"
#include "sheets/survey_generators.h"
#include "workbook/protection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::unique_ptr<projtest::World> markedProject(const std::string& table, long forms)
{
    auto w = std::make_unique<projtest::World>();
    w->open();
    w->poke("参数", "H5", "苇舟测试有限公司");
    auto ws = w->sheet(table);
    workbook::unprotectSheet(ws);
    ws.Range("A1").setValue(static_cast<double>(forms)); // the rows examined
    ws.Range("IV8:IV" + std::to_string(7 + forms)).setValue("√");
    for (long r = 8; r < 8 + forms; r += 7)
        ws.Range("C" + std::to_string(r)).setValue("资产" + std::to_string(r));
    workbook::protectSheet(ws);
    w->select(table);
    return w;
}

void run(benchmark::State& state, const std::string& table, void (*generate)(shell::Context&),
         int lastRowCheck)
{
    const long forms = state.range(0);
    double saveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = markedProject(table, forms);
        w->okTo();
        state.ResumeTiming();
        generate(w->cx);
        state.PauseTiming();
        auto book = w->app.ActiveWorkbook();
        auto& model = dynamic_cast<office::excel::Workbook&>(*book.object()).model();
        const auto& out = model.activeSheet();
        if (lastRowCheck && out.rowBreaks().back() != lastRowCheck + 1)
            state.SkipWithError("the last form does not end where expected");
        const auto file = std::filesystem::temp_directory_path() / "bench_sheets.xlsx";
        const auto start = std::chrono::steady_clock::now();
        office::files::saveWorkbookFile(model, file.string());
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove(file);
        w.reset();
        state.ResumeTiming();
    }
    state.counters["per_form"] =
        benchmark::Counter(static_cast<double>(state.iterations() * forms),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["save_ms"] = saveSeconds * 1000 / static_cast<double>(state.iterations());
}

void BuildingEstimateFullCapacity(benchmark::State& state)
{
    run(state, "房屋建筑物", sheets::GenerateBuildingEstimateSheets, 65400);
}
BENCHMARK(BuildingEstimateFullCapacity)->Arg(436)->Unit(benchmark::kMillisecond)->Iterations(2);

void VehicleCost(benchmark::State& state)
{
    run(state, "车辆", sheets::GenerateVehicleCostSheets, static_cast<int>(state.range(0)) * 33);
}
BENCHMARK(VehicleCost)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

// The building site survey: 500 forms (54 rows each) against 10. Equal time per form means the
// last form costs what the first did.
void BuildingSurvey(benchmark::State& state)
{
    run(state, "房屋建筑物", sheets::GenerateBuildingSurveySheets, 0);
}
BENCHMARK(BuildingSurvey)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
