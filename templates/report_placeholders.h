#pragma once
// The placeholders of the report documents, as sheet "bg" lists them beside their values and as the
// report templates carry them: one list, so that the sheet and the documents never disagree.

#include <array>
#include <string>
#include <vector>

namespace templates {

struct ReportPlaceholders
{
    // Block 1 (bg!A2:A11): the name inside the brackets, e.g. "被评估单位".
    std::array<std::string, 10> block1;
    // Block 2 (bg!R2:U25): report table 1, one line a row: 账面价值, 评估价值, 增减值, 增值率.
    struct Line
    {
        std::string label;                // the line of 汇总表 without "其中："
        std::array<std::string, 4> names; // "表1<label><measure>"
    };
    std::vector<Line> block2;
    // Block 3 (bg!I2:I93 with D E F G N O): 账面原值, 账面净值, 评估原值, 评估净值, 增值额, 增值率.
    struct Item
    {
        std::string name;
        std::array<std::string, 6> names; // "<item><measure>"
    };
    std::vector<Item> block3;
};

const ReportPlaceholders& reportPlaceholders();

// "【name】": a placeholder as it stands in sheet and document.
std::string bracket(std::string_view name);

} // namespace templates
