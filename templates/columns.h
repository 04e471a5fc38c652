#pragma once
// The column layout of a paged table, derived from its catalogue entry: letters, headings, groups,
// number formats and widths (from the heading's wording), and which columns carry a template
// formula and which one.

#include "office/calc/style.h"
#include "templates/catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace templates {

struct ColumnFormat
{
    std::string_view numberFormat = office::calc::kGeneralFormat;
    double width = 12;
    office::calc::HAlign align = office::calc::HAlign::General;
};

// The format and width a heading calls for; `col` is the 1-based column (B gets a wider default).
ColumnFormat formatForHeading(std::string_view heading, int col);

enum class ColumnFormula {
    None,
    Rate,       // 增值率%: (appraised − book) / book × 100
    Difference, // 增值额: appraised − book
    NewnessNet, // 净值 under 评估价值 in the newness tables: 原值 × 成新率 / 100
    SumOfThree, // 合计 of 在建（设备）: the three cost columns to its left
};

struct TableColumn
{
    int col = 0; // 1-based
    std::string letter;
    std::string heading;
    ColumnFormula formula = ColumnFormula::None;
    ColumnFormat format;
};

struct ColumnGroup
{
    int first = 0, last = 0;
    std::string label;
};

struct TableLayout
{
    std::vector<TableColumn> columns;
    std::vector<ColumnGroup> groups;
    int lastCol() const { return static_cast<int>(columns.size()); }
    const ColumnGroup* groupOf(int col) const;
};

// Throws std::invalid_argument for an entry whose headings or groups cannot be read.
TableLayout layoutOf(const TableEntry& entry);

// 1-based column of a letter text ("F" → 6); 0 for an empty or invalid text.
int columnOf(std::string_view letters);

// The R1C1 text of a template formula in a data row (and the same in every row of the table, as
// the references are relative). Empty for ColumnFormula::None.
std::string dataRowFormula(const TableEntry& entry, const TableColumn& column);

// "RC", "RC[3]", "RC[-2]": the cell `offset` columns away in the same row.
std::string sameRow(int offset);

} // namespace templates
