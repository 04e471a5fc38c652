#include "templates/detail_table.h"
#include "templates/other_sheets.h"
#include "templates/sheet_writer.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace templates {

namespace {

// The total-row cell of a table in its net book (or appraised) column.
std::string totalCell(const TableList& list, std::string_view tab, bool appraised)
{
    const auto* e = list.find(tab);
    if (!e || !e->paged() || e->book.empty())
        throw std::invalid_argument("summary line refers to an unknown table: " + std::string(tab));
    return "'" + std::string(tab) + "'!" + std::string(appraised ? e->appraised : e->book) +
           std::to_string(geometryOf(*e).totalRow());
}

std::string joinSum(const std::vector<std::string>& refs)
{
    std::string out = "SUM(";
    for (std::size_t i = 0; i < refs.size(); ++i)
        out += (i ? "," : "") + refs[i];
    return out + ")";
}

// The formula of a line in column C (book) or D (appraised).
std::string lineFormula(const TableList& list, const SummaryLine& line, bool appraised, bool tenThousands)
{
    const std::string col = appraised ? "D" : "C";
    const std::string_view src = line.source;
    const auto rest = src.substr(1);
    std::string f;
    switch (src.front()) {
    case 'T': {
        std::vector<std::string> refs;
        for (auto tab : splitList(rest))
            refs.push_back(totalCell(list, tab, appraised));
        f = joinSum(refs);
        break;
    }
    case 'S':
        f = "分类汇总1!" + col + std::string(rest);
        break;
    case 'L':
        f = "分类汇总2!" + col + std::string(rest);
        break;
    case '+': {
        std::vector<std::string> refs;
        for (auto row : splitList(rest))
            refs.push_back(col + std::string(row));
        f = joinSum(refs);
        break;
    }
    case 'P': {
        std::vector<std::string> refs;
        for (auto row : splitList(rest))
            refs.push_back("资产减值准备!" + col + std::string(row));
        f = joinSum(refs);
        break;
    }
    case 'N':
        f = "分类汇总1!" + col + "38-" + col + "29";
        break;
    default:
        throw std::invalid_argument("unreadable summary source: " + std::string(src));
    }
    if (!line.less.empty()) {
        std::vector<std::string> refs;
        for (auto row : splitList(line.less))
            refs.push_back("资产减值准备!" + col + std::string(row));
        f += "-" + joinSum(refs);
    }
    if (tenThousands) f = "(" + f + ")/10000";
    return "=" + f;
}

} // namespace

void buildSummarySheet(calc::Workbook& wb, calc::Sheet& sheet, const TableList& list, const TableEntry& e,
                       std::span<const SummaryLine> lines, const SummaryOptions& o)
{
    SheetWriter w(wb, sheet);
    const int first = 8, last = first + static_cast<int>(lines.size()) - 1;

    if (o.sourceMarker) w.number("A1", 1);
    w.hideRows(1, 1);
    w.text("A2", e.title);
    w.merge("A2:F2");
    w.format("A2:F2", titleStyle);
    if (o.partyLines) {
        w.formula("A3", "=参数!G5&参数!H5", calc::Notation::A1, office::Variant(""));
        w.formula("A4", "=参数!G6&TEXT(参数!H6,\"yyyy年m月d日\")", calc::Notation::A1, office::Variant(""));
    }
    if (o.partyLines) {
        // Right-aligned, the unit flows left over the empty cells and stays inside the print.
        w.text("F5", o.inTenThousands ? "金额单位：人民币万元" : "金额单位：人民币元");
        w.format("F5", [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Right; });
    } else if (o.inTenThousands) {
        w.text("F5", "金额单位：人民币万元");
    }

    const std::pair<const char*, const char*> top[] = {{"A6", "行次"},     {"B6", "项      目"},
                                                       {"C6", "账面价值"}, {"D6", "评估价值"},
                                                       {"E6", "增减值"},   {"F6", "增值率%"}};
    for (const auto& [a1, h] : top)
        w.text(a1, h);
    w.merge("A6:A7");
    w.merge("B6:B7");
    if (o.inTenThousands) {
        w.text("C7", "A");
        w.text("D7", "B");
        w.text("E7", "C=B-A");
        w.text("F7", "D=C/A×100");
    } else {
        for (const char* col : {"C", "D", "E", "F"})
            w.merge(std::string(col) + "6:" + col + "7");
    }
    w.format("A6:F7", headingStyle);

    w.format(calc::Range{first, 1, last, 6}, [](calc::Style& s) {
        bodyFont(s);
        s.alignment.vertical = calc::VAlign::Center;
    });
    w.format(calc::Range{first, 3, last, 5}, amountStyle);
    w.format(calc::Range{first, 6, last, 6}, [](calc::Style& s) { s.numberFormat = "0.00"; });
    w.format(calc::Range{first, 1, last, 1},
             [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Center; });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = first + static_cast<int>(i);
        const auto rs = std::to_string(r);
        w.number({r, 1}, static_cast<double>(i + 1));
        w.text({r, 2}, lines[i].label);
        w.formula({r, 3}, lineFormula(list, lines[i], false, o.inTenThousands), calc::Notation::A1,
                  office::Variant(0.0));
        w.formula({r, 4}, lineFormula(list, lines[i], true, o.inTenThousands), calc::Notation::A1,
                  office::Variant(0.0));
        writeChangeFormulas(w, r);
    }
    w.grid(calc::Range{6, 1, last, 6});

    w.widths({{1, 6}, {2, 30}, {3, 16}, {4, 16}, {5, 16}, {6, 10}});
    finishPrintedSheet(w, e.tableNo, calc::Range{first, 1, last, 6}, 16.5);
    if (o.partyLines) keepOwnPartyLines(sheet, e.tableNo);
}

void writeChangeFormulas(SheetWriter& w, int r)
{
    const auto rs = std::to_string(r);
    w.formula({r, 5}, "=IF(COUNT(C" + rs + ",D" + rs + ")=0,\"\",N(D" + rs + ")-N(C" + rs + "))",
              calc::Notation::A1, office::Variant(""));
    w.formula({r, 6}, "=IF(N(C" + rs + ")=0,\"\",ROUND(E" + rs + "/C" + rs + "*100,2))", calc::Notation::A1,
              office::Variant(""));
}

void finishPrintedSheet(SheetWriter& w, std::string_view tableNo, const calc::Range& printArea,
                        double bodyHeight, bool landscape)
{
    auto& sheet = w.sheet();
    w.rowHeight(2, 2, height::kTitle);
    w.rowHeight(3, 5, height::kHeaderSpace);
    w.rowHeight(printArea.row1, printArea.row2, bodyHeight);
    setTablePageSetup(sheet, tableNo, landscape);
    sheet.pageSetup().printArea = {printArea};
    fitToOnePage(sheet);
    sheet.view().displayGridlines = false;
    protectWithOptions(sheet);
}

} // namespace templates
