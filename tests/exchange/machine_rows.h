#pragma once
// 机器设备 rows whose 净值 is the template formula beside one whose 净值 the appraiser typed: what the
// tests of the transfers carry.

#include "support/project_world.h"

#include "tables/pages.h"

#include <string>

namespace exchangetest {

inline constexpr long kMachinesRow = 49; // 机器设备: value block A:N, L 评估原值, M 成新率%, N 净值 ƒ
inline constexpr const char* kMachines = "机器设备";

inline std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

// The template's 净值 of a row.
inline std::string netFormula(long row)
{
    const std::string r = std::to_string(row);
    return "=IF(N(L" + r + ")=0,\"\",ROUND(L" + r + "*N(M" + r + ")/100,0))";
}

// The active workbook's 机器设备 over two pages: SB-001 (row 8, 净值 510,654) and SB-003 (row 33,
// page 2, 净值 1,200) keep the template's 净值; SB-002 (row 9) has 600 typed over the formula.
inline void fillMachines(projtest::World& w)
{
    w.poke("参数", at("F", kMachinesRow), "√");
    w.select(kMachines, "B8");
    ASSERT_TRUE(tables::AddPage(w.cx));
    const struct
    {
        long row;
        const char* code;
        double original, rate;
    } rows[] = {{8, "SB-001", 2042614, 25}, {9, "SB-002", 1000, 50}, {33, "SB-003", 3000, 40}};
    for (const auto& r : rows) {
        w.poke(kMachines, at("B", r.row), r.code);
        w.poke(kMachines, at("L", r.row), r.original);
        w.poke(kMachines, at("M", r.row), r.rate);
    }
    w.poke(kMachines, "N9", 600.0);
    ASSERT_EQ(w.value(kMachines, "N8"), office::Variant(510654.0));
    ASSERT_EQ(w.sheet(kMachines).Range("N33").Formula(), office::Variant(netFormula(33)));
}

} // namespace exchangetest
