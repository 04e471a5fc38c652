// A consolidation run in-process over 20 listed branch projects saved on disk: 20 × 54 × 2
// reference formulas, each cell selected and its value read. Every branch file is read once per
// run, through the engine's cache of closed files: the counter `reads` says so.
#include "app/commands.h"
#include "exchange/consolidation.h"
#include "office/excel/formula_services.h"
#include "office/files/closed_files.h"
#include "program_templates.h"
#include "runner.h"
#include "script.h"
#include "workbook/protection.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr int kSources = 20;

const shell::CommandTable& commands()
{
    static const shell::CommandTable table = [] {
        shell::CommandTable t;
        app::registerSubsystemCommands(t);
        return t;
    }();
    return table;
}

bool run(scenario::Harness& h, const std::string& steps)
{
    std::ostringstream transcript;
    return h.run(scenario::parseScript(steps, "steps"), transcript).passed;
}

// Removes the benchmark's folder at exit.
struct Folder
{
    fs::path path;
    ~Folder() { fs::remove_all(path); }
};

// The 20 branch projects, saved once for the whole benchmark.
const fs::path& branchFolder()
{
    static const Folder folder{[] {
        const fs::path dir =
            fs::temp_directory_path() / ("wz-bench-consolidation-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        scenario::Harness h(commands());
        scenario::addProgramTemplates(h);
        for (int k = 1; k <= kSources; ++k) {
            const std::string name = "分公司" + std::to_string(k) + ".xls";
            run(h, "new 评估项目表.xlt\nselect 现金 F8\ntype F8 " + std::to_string(k * 100) +
                       "\nselect 现金 G8\ntype G8 " + std::to_string(k * 110) + "\nsave \"" +
                       (dir / name).string() + "\"\nclose \"" + name + "\"\n");
        }
        return dir;
    }()};
    return folder.path;
}

void BM_ConsolidateTwentySources(benchmark::State& state)
{
    const fs::path& dir = branchFolder();
    int reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_shared<office::excel::FormulaEngineServices>();
        auto files = std::make_shared<office::files::ClosedFiles>();
        engine->engine().setExternalFiles(files);
        scenario::HarnessOptions options;
        options.engine = engine;
        scenario::Harness h(commands(), options);
        scenario::addProgramTemplates(h);
        run(h, "new 汇总项目表.xlt\n");
        auto app = h.context().attachExcel();
        auto params = app.ActiveWorkbook().Worksheets("参数");
        workbook::unprotectSheet(params);
        for (int k = 1; k <= kSources; ++k) {
            const auto r = std::to_string(99 + k);
            const std::string name = "分公司" + std::to_string(k) + ".xls";
            params.Range("H" + r).setValue("'" + (dir / name).string());
            params.Range("N" + r).setValue("'" + dir.string());
            params.Range("O" + r).setValue("'" + name);
        }
        params.Select();
        h.ui().answerMsgBox(forms::vbOK);
        state.ResumeTiming();

        exchange::ConsolidateProjects(h.context());

        state.PauseTiming();
        reads = files->reads();
        if (app.ActiveWorkbook().Worksheets("分类汇总-账面").Range("C8").Value().number() != 100.0 * 210)
            state.SkipWithError("the totals are not the branches' sum");
        state.ResumeTiming();
    }
    state.counters["reads"] = reads;
    state.counters["per_source"] = benchmark::Counter(
        double(state.iterations()) * kSources, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConsolidateTwentySources)->Unit(benchmark::kMillisecond);

} // namespace
