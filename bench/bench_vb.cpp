// The number-format renderer and CStr on the paths that fill and refresh tables.
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<double> sampleNumbers()
{
    std::vector<double> values;
    values.reserve(100000);
    double x = 0.37;
    for (int i = 0; i < 100000; ++i) {
        x = x * 7.31 + 13.7;
        if (x > 1e9) x /= 997.0;
        values.push_back(i % 2 ? x : -x / 3);
    }
    return values;
}

void FormatGroupedTwoDecimals(benchmark::State& state)
{
    const auto values = sampleNumbers();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(office::numfmt::format(v, "#,##0.00"));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(FormatGroupedTwoDecimals)->Unit(benchmark::kMillisecond);

void CStrOfDoubles(benchmark::State& state)
{
    const auto values = sampleNumbers();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(office::vb::CStr(v));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(CStrOfDoubles)->Unit(benchmark::kMillisecond);

} // namespace
