// Engine workbooks to files and back: a project-like workbook of 60 sheets, 20 of them with 40
// pages of 25 filled rows by 20 columns and a total row of SUM formulas. The same file goes through
// LibreOffice and openpyxl in the same run for comparison.
#include "office/calc/formula_engine.h"
#include "office/files/workbook_file.h"
#include "office/ooxml/xlsx.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace office;
using namespace office::calc;

namespace {

struct Project
{
    std::shared_ptr<FormulaEngine> engine = std::make_shared<FormulaEngine>();
    std::unique_ptr<Workbook> wb = std::make_unique<Workbook>(engine);
};

std::unique_ptr<Project> projectWorkbook()
{
    auto p = std::make_unique<Project>();
    Workbook& wb = *p->wb;
    Style money;
    money.numberFormat = "#,##0.00";
    const StyleId moneyId = wb.styles().intern(money);
    for (int s = 0; s < 60; ++s) {
        Sheet& sheet = wb.appendSheetAsLoaded("表" + std::to_string(s + 1));
        const bool big = s % 3 == 0;
        const int rows = big ? 40 * 25 : 10;
        for (int c = 1; c <= 20; ++c)
            sheet.cells().put({1, c}, Cell{Variant("栏目" + std::to_string(c)), nullptr, kDefaultStyle});
        for (int r = 2; r <= rows + 1; ++r)
            for (int c = 1; c <= 20; ++c) {
                if (c <= 2)
                    sheet.cells().put(
                        {r, c}, Cell{Variant("资产" + std::to_string(r * 7 + c)), nullptr, kDefaultStyle});
                else
                    sheet.cells().put({r, c}, Cell{Variant(r * 100.25 + c), nullptr, moneyId});
            }
        for (int c = 3; c <= 20; ++c) {
            const std::string col = columnLetters(c);
            auto f =
                p->engine->parse(wb, sheet.id(), {rows + 2, c},
                                 "=SUM(" + col + "2:" + col + std::to_string(rows + 1) + ")", Notation::A1);
            sheet.cells().put({rows + 2, c}, Cell{Variant(1.0), f, moneyId});
        }
        sheet.merges().push_back(parseA1("A1:B1").value());
        sheet.pageSetup().printArea = {Range{1, 1, rows + 2, 20}};
    }
    return p;
}

void SaveProject(benchmark::State& state)
{
    const auto p = projectWorkbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = ooxml::workbookBytes(files::toFileModel(*p->wb));
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond);

void LoadProject(benchmark::State& state)
{
    const std::string file = ooxml::workbookBytes(files::toFileModel(*projectWorkbook()->wb));
    for (auto _ : state) {
        auto wb = files::fromFileModel(ooxml::loadWorkbookFromBytes(file), std::make_shared<FormulaEngine>());
        benchmark::DoNotOptimize(wb.get());
    }
}
BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond);

// What a user's Open and Save cost: from the file on disk to the engine and back, atomically.
void OpenAndSaveOnDisk(benchmark::State& state)
{
    const auto path = (std::filesystem::temp_directory_path() / "wz-bench-files.xlsx").string();
    files::saveWorkbookFile(*projectWorkbook()->wb, path);
    for (auto _ : state) {
        auto loaded = files::loadWorkbookFile(path, std::make_shared<FormulaEngine>());
        files::saveWorkbookFile(*loaded.book, path);
    }
    std::filesystem::remove(path);
}
BENCHMARK(OpenAndSaveOnDisk)->Unit(benchmark::kMillisecond);

int runQuiet(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// One whole process of the other program (start, load, save) on the same file.
void OtherProgram(benchmark::State& state, const std::string& probe, const std::string& command)
{
    if (runQuiet(probe) != 0) {
        state.SkipWithError("not installed");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "wz-bench-files-other";
    std::filesystem::create_directories(dir / "out");
    const auto path = dir / "project.xlsx";
    files::saveWorkbookFile(*projectWorkbook()->wb, path.string());
    for (auto _ : state)
        if (runQuiet(command + " " + path.string() + " " + (dir / "out").string()) != 0)
            state.SkipWithError("failed");
    std::filesystem::remove_all(dir);
}

void LibreOfficeConvert(benchmark::State& state)
{
    OtherProgram(state, "command -v soffice",
                 "sh -c 'soffice -env:UserInstallation=file:///tmp/wz-bench-files-lo --headless --norestore "
                 "--convert-to xlsx --outdir \"$1\" \"$0\"'");
}
BENCHMARK(LibreOfficeConvert)->Unit(benchmark::kMillisecond)->Iterations(1);

void OpenpyxlLoadSave(benchmark::State& state)
{
    OtherProgram(
        state, "/usr/bin/python3 -c 'import openpyxl'",
        "/usr/bin/python3 -c 'import sys, openpyxl; openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2] + "
        "\"/o.xlsx\")'");
}
BENCHMARK(OpenpyxlLoadSave)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
