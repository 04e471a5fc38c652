// The report refresh in-process: a new report made from BG.dot and filled from sheet "bg" of a
// project made from the project template (658 replace-alls, 96 table figures, the header).
#include "support/project_world.h"

#include "office/word/office.h"
#include "reports/refresh.h"
#include "templates/report_templates.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

void RefreshNewReport(benchmark::State& state)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("wz-bench-reports-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "BG.dot", std::ios::binary)
        << templates::buildReportTemplate(templates::ReportTemplateKind::Report);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<projtest::World>();
        auto& w = *world;
        w.open();
        w.poke("参数", "H5", office::Variant("甲公司"));
        office::word::Office word;
        shell::InProcessOffice connection{w.office, &word};
        shell::Context cx{connection, w.ui, w.ui, folder.string(), w.clock};
        w.ui.answerMsgBox(forms::vbOK);
        state.ResumeTiming();
        reports::RefreshNewReport(cx);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(RefreshNewReport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
