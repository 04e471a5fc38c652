// Calls through weizhou-office's socket against the same calls in-process: the round trip of one
// late-bound property get (Range.Value of a cell), and the scenario that adds pages, rows and
// subtotals to a detail table of the project template, run in-process and remote. And hostile
// documents opened in the office: how long each open takes, and the office's peak memory.
#include "app/commands.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "program_templates.h"
#include "runner.h"
#include "script.h"
#include "shell/remote_office.h"
#include "test_template.h"

#include "hostile_files.h"
#include "private_office.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace xl = office::xl;

void getValue(benchmark::State& state, xl::Application app)
{
    app.Workbooks().Add();
    auto cell = app.ActiveSheet().Range("C8");
    cell.setValue(1250.5);
    const office::ObjectRef object = cell.object();
    for (auto _ : state)
        benchmark::DoNotOptimize(object->get("Value"));
}

void PropertyGetInProcess(benchmark::State& state)
{
    office::excel::Office office;
    getValue(state, xl::Application(office.create()));
}
BENCHMARK(PropertyGetInProcess);

void PropertyGetRemote(benchmark::State& state)
{
    PrivateWeizhouOffice office;
    getValue(state, office.office().create());
}
BENCHMARK(PropertyGetRemote)->Repetitions(5)->ReportAggregatesOnly(true);

// The same beside the user's windows: the office shows a project workbook (offscreen) as well
// as the one read, and its windows follow the model while the calls come.
void PropertyGetRemoteBesideAWindow(benchmark::State& state)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1); // the office shows windows on any platform Qt is given
    PrivateWeizhouOffice office;
    auto app = office.office().create();
    app.setVisible(true);
    app.Workbooks().Add(std::string(WZ_PROGRAM_DIR) + "/评估项目表.xlt");
    getValue(state, app);
}
BENCHMARK(PropertyGetRemoteBesideAWindow)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole paging scenario, the office started before timing.
void PagingScenario(benchmark::State& state, bool remote)
{
    const std::string file = std::string(WZ_SOURCE_DIR) + "/tests/scenarios/add_pages_rows_and_subtotals.txt";
    const scenario::Script script = scenario::readScript(file);
    shell::CommandTable commands;
    app::registerSubsystemCommands(commands);
    for (auto _ : state) {
        state.PauseTiming();
        scenario::HarnessOptions options;
        options.baseDir = std::string(WZ_SOURCE_DIR) + "/tests/scenarios";
        if (remote) options.remoteOfficeProgram = WZ_SCENARIO_TOOL;
        auto harness = std::make_unique<scenario::Harness>(commands, options);
        scenario::addProgramTemplates(*harness);
        harness->addTemplate(scenario::kTestTemplateName, scenario::buildTestTemplate);
        std::ostringstream transcript;
        state.ResumeTiming();
        if (!harness->run(script, transcript).passed) state.SkipWithError("the scenario failed");
        state.PauseTiming();
        harness.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(PagingScenario, in_process, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(PagingScenario, remote, true)->Unit(benchmark::kMillisecond)->Iterations(5);

// The resident memory a process held at most, from its status.
double peakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void OpenHostileDocument(benchmark::State& state, std::string (*make)())
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "wz-bench-hostile.docx";
    std::ofstream(file, std::ios::binary) << make();
    PrivateWeizhouOffice office;
    auto word = office.office().createWord();
    for (auto _ : state) {
        auto doc = word.Documents().Open(file.string());
        state.PauseTiming();
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["office_peak_MiB"] = peakMiB(office.office().connection()->officePid());
    std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(OpenHostileDocument, nested_fields_300000, [] { return hostile::nestedFields(300'000); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(OpenHostileDocument, unmatched_bookmark_ends_100000,
                  [] { return hostile::unmatchedBookmarkEnds(100'000); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(OpenHostileDocument, four_pictures_of_255_MiB, [] { return hostile::largePictures(4, 255u << 20); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
