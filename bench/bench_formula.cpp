// Formula parsing, printing and evaluation speed.
#include "office/formula/formula.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace office::formula;

namespace {

const char* const kMixed[] = {
    "=IF(Q1=TRUE,A1-2,A1-1)",
    "=SUM(C8:C82)",
    "=SUM(C8:C85)/2",
    "=IF(参数!F5<>0,I5,0)",
    "=SUM($R$4:R9)+1",
    "='成本-投资性房地产'!A1+'在建（设备）'!B2",
    "='/data/[分公司A.xls]分类汇总2'!D9",
    "=IF(AND(AJ8<>0,AU8<>0),ROUND((AU8-(VALUE(参数!$H$6)-VALUE(AJ8))/360)/AU8*100,2),0)",
    "=COUNTIF(B4:B30003,\"√\")",
    "=3+COUNTA(参数!$B$4:$B$98)",
    "=IF(COUNTA(INDIRECT(\"'\"&$B4&\"'!B8:B65536\"))=0,\"\",COUNTA(INDIRECT(\"'\"&$B4&\"'!B8:B65536\")))",
    "=ROW(A34)",
    "=SUM(A:A)+SUM(2:7)*10%",
    "=CONCATENATE(INT(A1/30),\"月\")&TEXT(B2,\"0.00\")",
};

void ParseAndPrint100k(benchmark::State& state)
{
    constexpr int kCount = 100000;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            const GridPos at{10 + i % 1000, 20};
            auto r = parseA1(kMixed[i % std::size(kMixed)], at);
            std::string text = r.formula().toA1(at);
            bytes += text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["formulas/s"] = benchmark::Counter(double(kCount) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ParseAndPrint100k)->Unit(benchmark::kMillisecond);

// Cells in a flat array: column after column, 50,000 rows each.
class ChainCells final : public CellProvider {
public:
    static constexpr int kRows = 50000;
    explicit ChainCells(int count) : values_(static_cast<std::size_t>(count) + 1) {}
    office::Variant value(const CellAddress& at) override { return values_[index(at.row, at.col)]; }
    std::optional<Area> usedArea(SheetId s) override { return Area{s, 1, 1, kRows, 5}; }
    std::optional<SheetId> findSheet(SheetId, std::string_view) override { return std::nullopt; }
    void store(int row, int col, office::Variant v) { values_[index(row, col)] = std::move(v); }
    static std::size_t index(int row, int col) { return static_cast<std::size_t>((col - 1) * kRows + row); }

private:
    std::vector<office::Variant> values_;
};

// 200,000 formulas, each adding one to the cell before it (the previous row, or the last row of
// the previous column), evaluated in order.
void EvaluateChain200k(benchmark::State& state)
{
    constexpr int kCount = 200000;
    ChainCells cells(kCount + ChainCells::kRows);
    const Formula down = parseR1C1("=R[-1]C+1").formula();
    const Formula across = parseR1C1("=R50000C[-1]+1").formula();
    for (auto _ : state) {
        cells.store(1, 1, 0.0);
        for (int k = 1; k < kCount; ++k) {
            const int row = k % ChainCells::kRows + 1, col = k / ChainCells::kRows + 1;
            const Formula& f = row == 1 ? across : down;
            cells.store(row, col, f.evaluate({SheetId{}, row, col}, cells));
        }
        benchmark::DoNotOptimize(cells.value({SheetId{}, ChainCells::kRows, 4}));
    }
}
BENCHMARK(EvaluateChain200k)->Unit(benchmark::kMillisecond);

} // namespace
