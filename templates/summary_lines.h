#pragma once
// The lines of the summary sheets: where each line's figures come from.
//
// A source is one of
//   "T<tab>|<tab>…"  the sum of the tables' total rows (their net book and appraised columns)
//   "S<row>"         a line of 分类汇总1; "L<row>" a line of 分类汇总2
//   "+<row>|<row>…"  the sum of other lines of the same sheet
//   "P<row>|<row>…"  the provisions of 资产减值准备 (the "减：" lines)
// and a line of 分类汇总1 may subtract provisions ("less").

#include <span>
#include <string_view>

namespace templates {

struct SummaryLine
{
    std::string_view label;
    std::string_view source;
    std::string_view less{}; // 资产减值准备 rows subtracted, "23|24"
};

std::span<const SummaryLine> assetLines();        // 分类汇总1 rows 8–38
std::span<const SummaryLine> liabilityLines();    // 分类汇总2 rows 8–30
std::span<const SummaryLine> overviewLines();     // 汇总表 rows 8–31 (report table 1)
std::span<const SummaryLine> currentAssetLines(); // 流动资产汇总 rows 8–39
std::span<const SummaryLine> nonCurrentLines();   // 非流动资产汇总 rows 8–50

// The items of bg's third block after the two summary sheets, with their tables.
struct ReportItem
{
    std::string_view name;
    std::string_view tables; // "房屋建筑物|构筑物|管道沟槽"
};
std::span<const ReportItem> tableItems();

} // namespace templates
