// Saving and loading a project-like workbook: 60 sheets, 20 of them with 1,000 filled rows of 20
// columns and a total row of SUM formulas (the rest small), as the appraisal projects are.
#include "office/ooxml/xlsx.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace office;
using namespace office::ooxml;

namespace {

Workbook projectWorkbook()
{
    Workbook wb;
    CellFormat money;
    money.numFmtId = 4;
    wb.styles.cellXfs.push_back(money);
    for (int s = 0; s < 60; ++s) {
        Sheet sheet;
        sheet.name = "表" + std::to_string(s + 1);
        const bool big = s % 3 == 0;
        const int rows = big ? 1000 : 10;
        for (int c = 1; c <= 20; ++c)
            sheet.cell(1, c).value = Variant("栏目" + std::to_string(c));
        for (int r = 2; r <= rows + 1; ++r)
            for (int c = 1; c <= 20; ++c) {
                Cell& cell = sheet.cell(r, c);
                if (c <= 2) {
                    cell.value = Variant("资产" + std::to_string(r * 7 + c));
                } else {
                    cell.value = Variant(r * 100.25 + c);
                    cell.style = 1;
                }
            }
        for (int c = 3; c <= 20; ++c) {
            Cell& total = sheet.cell(rows + 2, c);
            total.formula = "SUM(" + columnName(c) + "2:" + columnName(c) + std::to_string(rows + 1) + ")";
            total.value = Variant(1.0);
        }
        sheet.merges.push_back(*parseRange("A1:B1"));
        sheet.pageSetup.paperSize = 9;
        wb.sheets.push_back(std::move(sheet));
    }
    wb.definedNames.push_back({"_xlnm.Print_Area", 0, "'表1'!$A$1:$T$1002", false});
    return wb;
}

void SaveProject(benchmark::State& state)
{
    const Workbook wb = projectWorkbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = workbookBytes(wb);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond);

void LoadProject(benchmark::State& state)
{
    const std::string file = workbookBytes(projectWorkbook());
    for (auto _ : state) {
        Workbook wb = loadWorkbookFromBytes(file);
        benchmark::DoNotOptimize(wb.sheets.data());
    }
}
BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond);

// Through the disk, with the atomic save: what a user's Save and Open cost.
void SaveAndOpenOnDisk(benchmark::State& state)
{
    const Workbook wb = projectWorkbook();
    const auto path = std::filesystem::temp_directory_path() / "wz-bench-project.xlsx";
    for (auto _ : state) {
        saveWorkbook(wb, path.string());
        Workbook back = loadWorkbook(path.string());
        benchmark::DoNotOptimize(back.sheets.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(SaveAndOpenOnDisk)->Unit(benchmark::kMillisecond);

// The same file through the other programs, for comparison: one whole process each (start, load,
// save), as a user would see it. Skipped where the program is not installed.
int runQuiet(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

void OtherProgram(benchmark::State& state, const std::string& probe, const std::string& command)
{
    if (runQuiet(probe) != 0) {
        state.SkipWithError("not installed");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "wz-bench-other";
    std::filesystem::create_directories(dir / "out");
    const auto path = dir / "project.xlsx";
    saveWorkbook(projectWorkbook(), path.string());
    for (auto _ : state)
        if (runQuiet(command + " " + path.string() + " " + (dir / "out").string()) != 0)
            state.SkipWithError("failed");
    std::filesystem::remove_all(dir);
}

void LibreOfficeConvert(benchmark::State& state)
{
    OtherProgram(
        state, "command -v soffice",
        "sh -c 'soffice -env:UserInstallation=file:///tmp/wz-bench-lo-profile --headless --norestore "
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
