// The late-bound call path in-process: one get and one put through a member table. Remote calls
// are compared with these figures.
#include "office/automation/object.h"

#include <benchmark/benchmark.h>

namespace {

class Probe : public office::Object {
public:
    office::Variant value = 0.0;
    const office::MemberTable& members() const override
    {
        static const auto table = office::MemberTableOf<Probe>("Probe")
                                      .property(
                                          "Value", [](Probe& p, const office::Params&) { return p.value; },
                                          [](Probe& p, const office::Params&, const office::Variant& v) { p.value = v; })
                                      .property("Formula", [](Probe&, const office::Params&) { return office::Variant(); })
                                      .property("Row", [](Probe&, const office::Params&) { return office::Variant(1); })
                                      .property("Column", [](Probe&, const office::Params&) { return office::Variant(1); });
        return table;
    }
};

void LateBoundGet(benchmark::State& state)
{
    auto p = std::make_shared<Probe>();
    for (auto _ : state)
        benchmark::DoNotOptimize(p->get("Value"));
}
BENCHMARK(LateBoundGet);

void LateBoundPut(benchmark::State& state)
{
    auto p = std::make_shared<Probe>();
    double x = 0;
    for (auto _ : state)
        p->put("value", x += 1);
}
BENCHMARK(LateBoundPut);

void LateBoundPutString(benchmark::State& state)
{
    auto p = std::make_shared<Probe>();
    for (auto _ : state)
        p->put("Value", "苇舟评估 detail row");
}
BENCHMARK(LateBoundPutString);

} // namespace
