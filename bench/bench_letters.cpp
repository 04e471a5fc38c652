// Confirmation letters in-process on the real letters template: 600 marked counterparties made
// into letters. The cost of a letter must not grow with the letters already pasted.
#include "support/project_world.h"

#include "letters/letters.h"
#include "workbook/protection.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void GenerateLetters(benchmark::State& state)
{
    const long count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<projtest::World>();
        auto& w = *world;
        w.open("往来询证函.xlt");
        auto info = w.sheet("函证信息");
        workbook::unprotectSheet(info);
        office::Array rows(count, 2);
        for (long i = 1; i <= count; ++i) {
            rows(i, 1) = office::Variant("√");
            rows(i, 2) = office::Variant("单位" + std::to_string(i));
        }
        info.Range("B4:C" + std::to_string(3 + count)).setValue(office::Variant(std::move(rows)));
        workbook::protectSheet(info);
        w.ui.answerMsgBox(forms::vbOK);
        state.ResumeTiming();
        letters::GenerateConfirmationLetters(w.cx);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per_letter"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(GenerateLetters)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
