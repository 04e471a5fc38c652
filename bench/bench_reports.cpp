// The report refresh: a new report made from BG.dot and filled from sheet "bg" of a project made
// from the project template (658 replace-alls, 96 table figures, the header). Once called directly
// in-process, and once as the scenario runner runs the command, in-process and through the socket
// of a private office, the project and the office made before timing.
#include "support/project_world.h"

#include "app/commands.h"
#include "office/word/office.h"
#include "program_templates.h"
#include "reports/refresh.h"
#include "runner.h"
#include "script.h"
#include "templates/report_templates.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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

bool run(scenario::Harness& harness, const char* steps)
{
    std::ostringstream transcript;
    return harness.run(scenario::parseScript(steps, "bench"), transcript).passed;
}

void RefreshNewReportCommand(benchmark::State& state, bool remote)
{
    shell::CommandTable commands;
    app::registerSubsystemCommands(commands);
    for (auto _ : state) {
        state.PauseTiming();
        scenario::HarnessOptions options;
        if (remote) options.remoteOfficeProgram = WZ_SCENARIO_TOOL;
        auto harness = std::make_unique<scenario::Harness>(commands, options);
        scenario::addProgramTemplates(*harness);
        const bool made = run(*harness, "new 评估项目表.xlt\n"
                                        "select 参数 H5\ntype H5 甲公司\n"
                                        "select 现金 F8\ntype F8 12345678.9\n"
                                        "select 现金 G8\ntype G8 23456789.12\n");
        state.ResumeTiming();
        if (!made || !run(*harness, "answer msgbox ok\nrun RefreshNewReport\nexpect word-instances 1\n")) {
            state.SkipWithError("the refresh failed");
            break;
        }
        state.PauseTiming();
        harness.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(RefreshNewReportCommand, in_process, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RefreshNewReportCommand, remote, true)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
