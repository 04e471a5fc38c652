// Opening hostile documents made in code: a story of nested fields and one of bookmark ends that
// match no start (opening costs time in proportion to the file, whatever the nesting), and a small
// document whose four pictures inflate to 255 MiB each (the process's peak memory, "peak_MiB", as
// it is opened and saved: run it alone, --benchmark_filter=Pictures).
#include "hostile_files.h"

#include "office/writer/document.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

void open(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        auto doc = office::writer::Document::fromBytes(bytes);
        benchmark::DoNotOptimize(doc->main().text().pieces.size());
    }
    state.SetComplexityN(state.range(0));
}

void OpenNestedFields(benchmark::State& state)
{
    open(state, hostile::nestedFields(static_cast<int>(state.range(0))));
}
BENCHMARK(OpenNestedFields)->Arg(30'000)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->Complexity();

void OpenUnmatchedBookmarkEnds(benchmark::State& state)
{
    open(state, hostile::unmatchedBookmarkEnds(static_cast<int>(state.range(0))));
}
BENCHMARK(OpenUnmatchedBookmarkEnds)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The process's peak resident memory so far.
double peakMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void OpenAndSaveLargePictures(benchmark::State& state)
{
    const std::string bytes = hostile::largePictures(4, 255u << 20);
    for (auto _ : state) {
        auto doc = office::writer::Document::fromBytes(bytes);
        benchmark::DoNotOptimize(doc->toBytes(false).size());
    }
    state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(OpenAndSaveLargePictures)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
