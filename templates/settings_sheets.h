#pragma once
// The two sheets every project-kind template carries: the hidden settings sheet "cs" (kind cells,
// the table-list formulas A3, B3 and T4, and one settings row per listed table) and the parameter
// sheet "参数" (the table list itself, the in-use marks, the per-table preparer columns and the
// project data).

#include "office/calc/workbook.h"
#include "templates/catalogue.h"

#include <string_view>

namespace templates {

// Row 1 of "cs": the cells that tell the workbook's kind.
struct KindCells
{
    std::string_view A1{}; // "国有评估" or "汇总"
    std::string_view B1{}; // "询证函" or "申报表"
    std::string_view F1{}; // "收益法" or "市场法"
};

inline constexpr std::string_view kSettingsSheet = "cs";
inline constexpr std::string_view kParameterSheet = "参数";

// The constant the "有数据" choice reads for a table: an R1C1 or A1 formula, or nothing.
std::string hasDataFormula(const TableList& list, const TableEntry& e);

void buildSettingsSheet(office::calc::Workbook& wb, office::calc::Sheet& cs, const TableList& list,
                        const KindCells& kind);
void buildParameterSheet(office::calc::Workbook& wb, office::calc::Sheet& sheet, const TableList& list);

// Colour indices of the table list's B cells.
inline constexpr int kListFill = 34;
inline constexpr int kInUseFont = 3;
inline constexpr int kNotInUseFont = 1;

} // namespace templates
