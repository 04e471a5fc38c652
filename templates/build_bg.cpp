// bg: the values the report refresh puts into the Word report, each beside its placeholder.
//   A2:A11 → C2:C11   block 1: texts (C9 is also the page-header text)
//   R2:U25 → X2:AA25  block 2: report table 1, one table line per row (X r:AA r = 汇总表 row r+6)
//   X2:DO2            the 96 figures of report table 1 in table order
//   I2:I93            block 3 items; D E F G N O their placeholders, J K L M P Q their values
// Every value is a number or a text: divisions are guarded so no error value appears.
#include "templates/columns.h"
#include "templates/detail_table.h"
#include "templates/other_sheets.h"
#include "templates/report_placeholders.h"
#include "templates/sheet_writer.h"

#include <string>
#include <vector>

namespace templates {

namespace {

constexpr const char* kMoney = "##,##0.00";

// SUM of the total-row cells of the tables in the column `pick` gives.
template <class Pick> std::string tableSum(const TableList& list, std::string_view tables, Pick pick)
{
    std::string out = "=SUM(";
    bool first = true;
    for (auto tab : splitList(tables)) {
        const auto* e = list.find(tab);
        if (!e) continue;
        out += (first ? "'" : ",'") + std::string(tab) + "'!" + std::string(pick(*e)) +
               std::to_string(geometryOf(*e).totalRow());
        first = false;
    }
    return out + ")";
}

} // namespace

void buildReportValues(calc::Workbook& wb, calc::Sheet& bg, const TableList& list)
{
    SheetWriter w(wb, bg);
    // The figures come from the summary sheets where the template has them; the income and market
    // templates show zeros in their place.
    const bool summaries = list.find("分类汇总1") && list.find("分类汇总2") && list.find("汇总表");
    auto money = [&](const char* ref) {
        return summaries ? "=TEXT(" + std::string(ref) + "/10000,\"#,##0.00\")" : std::string("=\"0.00\"");
    };

    const auto& names = reportPlaceholders();
    // The values of block 1, in the order of its placeholders.
    const std::string block1[] = {
        "=参数!H5&\"\"",        "=TEXT(参数!H6,\"yyyy年m月d日\")",
        "=参数!H4&\"\"",        money("分类汇总1!C38"),
        money("分类汇总1!D38"), money("分类汇总2!C29"),
        money("分类汇总2!D29"), "=参数!H5&\"资产评估报告\"",
        money("分类汇总2!C30"), money("分类汇总2!D30"),
    };
    for (int i = 0; i < 10; ++i) {
        w.text({2 + i, 1}, bracket(names.block1[i]));
        w.formula({2 + i, 3}, block1[i], calc::Notation::A1, office::Variant(""));
    }

    // Block 2: report table 1.
    for (std::size_t i = 0; i < names.block2.size(); ++i) {
        const int r = 2 + static_cast<int>(i);
        for (int k = 0; k < 4; ++k) {
            w.text({r, 18 + k}, bracket(names.block2[i].names[k]));
            const std::string src = "汇总表!" + std::string(1, char('C' + k)) + std::to_string(r + 6);
            w.formula({r, 24 + k}, summaries ? "=N(" + src + ")" : "=0", calc::Notation::A1,
                      office::Variant(0.0));
        }
    }
    // X2:DO2: row 2 as the first table line, then the lines of rows 3–25 flattened.
    for (int k = 0; k < 4 * 23; ++k) {
        const std::string ref = office::calc::columnLetters(24 + k % 4) + std::to_string(3 + k / 4);
        w.formula({2, 28 + k}, "=" + ref, calc::Notation::A1, office::Variant(0.0));
    }
    w.format(calc::Range{2, 24, 25, 27}, [](calc::Style& s) { s.numberFormat = kMoney; });
    w.format(calc::Range{2, 28, 2, 119}, [](calc::Style& s) { s.numberFormat = kMoney; });

    // Block 3: the summary lines, then the tables.
    static constexpr int kPlaceholderCols[] = {4, 5, 6, 7, 14, 15}; // D E F G N O
    static constexpr int kValueCols[] = {10, 11, 12, 13, 16, 17};   // J K L M P Q
    int r = 2;
    auto item = [&](std::string_view name, const std::string& bookOriginal, const std::string& bookNet,
                    const std::string& appraisedOriginal, const std::string& appraisedNet) {
        const auto rs = std::to_string(r);
        const auto& placeholders = names.block3.at(static_cast<std::size_t>(r - 2));
        w.text({r, 9}, name);
        for (int k = 0; k < 6; ++k)
            w.text({r, kPlaceholderCols[k]}, bracket(placeholders.names[k]));
        const std::string values[] = {bookOriginal,
                                      bookNet,
                                      appraisedOriginal,
                                      appraisedNet,
                                      "=N(M" + rs + ")-N(K" + rs + ")",
                                      "=IF(N(K" + rs + ")=0,0,ROUND((N(M" + rs + ")-K" + rs + ")/K" + rs +
                                          "*100,2))"};
        for (int k = 0; k < 6; ++k)
            w.formula({r, kValueCols[k]}, values[k], calc::Notation::A1, office::Variant(0.0));
        ++r;
    };
    // The 原值 of a summary line sums the 原值 of its parts: of a table, its original column where it
    // keeps one and its book (appraised) value otherwise; of a line made of other lines, their 原值
    // here. Provisions lower only the 净值. `firstRow` is the bg row of the sheet's row 8.
    const int assetsRow = r, liabilitiesRow = r + static_cast<int>(assetLines().size());
    auto originalOf = [&](const SummaryLine& l, int firstRow, char column, const std::string& self) {
        const char net = column == 'J' ? 'K' : 'M';
        if (!summaries) return "=" + std::string(1, net) + self;
        auto bgRow = [&](std::string_view row, int first) {
            return std::string(1, column) + std::to_string(first + std::stoi(std::string(row)) - 8);
        };
        const std::string_view body = l.source.substr(1);
        if (l.source.front() == '+') {
            std::string sum = "=SUM(";
            for (auto row : splitList(body))
                sum += (sum.size() > 5 ? "," : "") + bgRow(row, firstRow);
            return sum + ")";
        }
        if (l.source.front() == 'N') return "=" + bgRow("38", assetsRow) + "-" + bgRow("29", liabilitiesRow);
        bool found = false;
        for (auto tab : splitList(body))
            found |= list.find(tab) != nullptr;
        if (l.source.front() != 'T' || !found) return "=" + std::string(1, net) + self;
        return tableSum(list, body, [&](const TableEntry& e) {
            if (column == 'J') return e.newness ? e.V : e.book;
            return e.newness ? e.W : e.appraised;
        });
    };
    auto lineItems = [&](std::span<const SummaryLine> ls, const char* sheet) {
        const int firstRow = r;
        for (std::size_t i = 0; i < ls.size(); ++i) {
            const auto row = std::to_string(8 + i);
            const std::string net = summaries ? "=N(" + std::string(sheet) + "!C" + row + ")" : "=0";
            const std::string appraised = summaries ? "=N(" + std::string(sheet) + "!D" + row + ")" : "=0";
            const auto rs = std::to_string(r);
            item(ls[i].label, originalOf(ls[i], firstRow, 'J', rs), net, originalOf(ls[i], firstRow, 'L', rs),
                 appraised);
        }
    };
    lineItems(assetLines(), "分类汇总1");
    lineItems(liabilityLines(), "分类汇总2");
    for (const auto& it : tableItems()) {
        const auto rs = std::to_string(r);
        const auto* first = list.find(splitList(it.tables).front());
        if (!first) {
            item(it.name, "=0", "=0", "=0", "=0");
            continue;
        }
        const bool originals = first->newness;
        item(it.name,
             originals ? tableSum(list, it.tables, [](const TableEntry& e) { return e.V; }) : "=K" + rs,
             tableSum(list, it.tables, [](const TableEntry& e) { return e.book; }),
             originals ? tableSum(list, it.tables, [](const TableEntry& e) { return e.W; }) : "=M" + rs,
             tableSum(list, it.tables, [](const TableEntry& e) { return e.appraised; }));
    }
    w.format(calc::Range{2, 10, r - 1, 13}, [](calc::Style& s) { s.numberFormat = kMoney; });
    w.format(calc::Range{2, 16, r - 1, 17}, [](calc::Style& s) { s.numberFormat = kMoney; });
    protectWithOptions(bg);
}

} // namespace templates
