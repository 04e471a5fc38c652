#include "office/automation/dates.h"
#include "templates/detail_table.h"
#include "templates/settings_sheets.h"
#include "templates/sheet_writer.h"

#include <string>

namespace templates {

namespace {

std::string quoted(std::string_view tab)
{
    return "'" + std::string(tab) + "'";
}

// The first and last rows of the list's paged tables; {0, 0} when it has none.
std::pair<int, int> detailBand(const TableList& list)
{
    int first = 0, last = 0;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (!list.entries[i].paged()) continue;
        if (!first) first = list.rowOf(i);
        last = list.rowOf(i);
    }
    return {first, last};
}

void text(SheetWriter& w, int row, std::string_view col, std::string_view value)
{
    if (!value.empty()) w.text(cellAt(std::string(col) + std::to_string(row)), value);
}

} // namespace

std::string hasDataFormula(const TableList& list, const TableEntry& e)
{
    if (e.paged()) {
        const auto area = quoted(e.tab) + "!B8:C" + std::to_string(geometryOf(e).totalRow());
        return "=IF(COUNTA(" + area + ")>0,COUNTA(" + area + "),\"\")";
    }
    // The input blocks only: C21:D21 hold the 小计 sums, numbers in every project.
    if (e.tab == "资产减值准备") return "=IF(COUNT(资产减值准备!C8:D20,资产减值准备!C22:D34)>0,1,\"\")";
    if (e.tab == "评估分析") return {}; // stays hidden whatever the data
    // Summary and working sheets, and 目录, count as holding data while any table does.
    const auto [first, last] = detailBand(list);
    if (!first) return {};
    return "=IF(SUM(U$" + std::to_string(first) + ":U$" + std::to_string(last) + ")>0,1,\"\")";
}

void buildSettingsSheet(calc::Workbook& wb, calc::Sheet& cs, const TableList& list, const KindCells& kind)
{
    SheetWriter w(wb, cs);
    const int last = list.lastRow();
    const auto lastText = std::to_string(last);

    text(w, 1, "A", kind.A1);
    text(w, 1, "B", kind.B1);
    text(w, 1, "D", kProjectMarker);
    text(w, 1, "F", kind.F1);

    // Row 2: captions for a reader; nothing reads them.
    const std::pair<const char*, const char*> captions[] = {
        {"B2", "表名"},   {"C2", "选择"},      {"I2", "页数"},    {"J2", "分页"},
        {"K2", "小计"},   {"L2", "末列"},      {"M2", "合计列"},  {"O2", "附加行"},
        {"P2", "对应表"}, {"Q2", "重分类列"},  {"R2", "打印页"},  {"S2", "起始页"},
        {"U2", "有数据"}, {"AA2", "复制末列"}, {"AR2", "成新率"}, {"AV2", "账龄"}};
    for (const auto& [a1, caption] : captions)
        w.text(a1, caption);

    if (list.entries.empty()) { // a workbook without table list: the kind cells alone
        protectPasswordOnly(cs);
        return;
    }

    int inUse = 0, printed = 0;
    for (const auto& e : list.entries)
        if (e.inUse) {
            ++inUse;
            printed += e.pages;
        }
    w.r1c1(cellAt("A3"), "=COUNTIF(参数!R4C6:R" + lastText + "C6,\"√\")", office::Variant(double(inUse)));
    w.r1c1(cellAt("B3"), "=ROW(参数!R" + lastText + "C2)", office::Variant(double(last)));

    int firstPage = 1;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const auto& e = list.entries[i];
        const int r = list.rowOf(i);
        w.number({r, 1}, 1);
        w.text({r, 2}, e.tab);
        if (e.offered) w.text({r, 3}, "√");
        w.number({r, 9}, e.pages);
        w.boolean({r, 10}, e.paged());
        w.boolean({r, 11}, false);
        text(w, r, "L", e.L);
        text(w, r, "M", e.M);
        w.boolean({r, 14}, true);
        if (e.extraRows() > 0) w.number({r, 15}, e.extraRows());
        text(w, r, "P", e.P);
        text(w, r, "Q", e.Q);
        // The last two rows (评估分析 and 目录 in a project) are never numbered.
        const int pages = e.inUse && r < last - 1 ? e.pages : 0;
        if (r < last - 1)
            w.r1c1({r, 18}, "=IF(参数!RC[-12]<>0,RC[-9],0)", office::Variant(double(pages)));
        else
            w.number({r, 18}, 0);
        if (r == TableList::kFirstRow)
            w.number({r, 19}, 1);
        else
            w.r1c1({r, 19}, "=SUM(R4C18:R[-1]C[-1])+1", office::Variant(double(firstPage)));
        firstPage += pages;
        if (const auto u = hasDataFormula(list, e); !u.empty())
            w.formula({r, 21}, u, calc::Notation::A1, office::Variant(""));
        text(w, r, "V", e.V);
        text(w, r, "W", e.W);
        text(w, r, "X", e.X);
        text(w, r, "AA", e.AA);
        text(w, r, "AP", e.AP);
        text(w, r, "AQ", e.AQ);
        w.boolean({r, 44}, e.newness); // AR
        text(w, r, "AS", e.AS);
        text(w, r, "AT", e.AT);
        text(w, r, "AU", e.AU);
        text(w, r, "AV", e.AV);
    }
    w.r1c1(cellAt("T4"), "=SUM(R4C18:R" + lastText + "C18)", office::Variant(double(printed)));

    w.width(2, 22);
    protectPasswordOnly(cs);
}

void buildParameterSheet(calc::Workbook& wb, calc::Sheet& sheet, const TableList& list)
{
    SheetWriter w(wb, sheet);
    const int last = list.lastRow();

    w.text("B1", "评估项目参数");
    w.merge("B1:H1");
    w.format("B1:H1", titleStyle);
    const std::pair<const char*, const char*> headings[] = {{"B3", "评估明细表"}, {"C3", "填表人"},
                                                            {"D3", "填表日期"},   {"E3", "评估人员"},
                                                            {"F3", "使用"},       {"G3", "基本参数"}};
    for (const auto& [a1, h] : headings)
        w.text(a1, h);
    w.merge("G3:H3");
    w.format("B3:H3", headingStyle);

    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const auto& e = list.entries[i];
        const int r = list.rowOf(i);
        w.text({r, 2}, e.tab);
        if (e.inUse) w.text({r, 6}, "√");
        w.format(calc::Range::cell(r, 2), [&](calc::Style& s) {
            s.fill.pattern = calc::Pattern::Solid;
            s.fill.colorIndex = kListFill;
            s.font.colorIndex = e.inUse ? kInUseFont : kNotInUseFont;
        });
    }
    w.format(calc::Range{4, 6, last, 6},
             [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Center; });
    // Preparer, fill-in date and appraisers of each table: the user's, copied as one block.
    w.format(calc::Range{4, 3, last, 5}, [](calc::Style& s) { s.locked = false; });
    w.format(calc::Range{4, 4, last, 4}, [](calc::Style& s) { s.numberFormat = "yyyy-mm-dd"; });
    w.grid(calc::Range{3, 2, last, 6});

    w.text("G4", "评估报告文号：");
    w.text("G5", "被评估单位：");
    w.text("G6", "评估基准日：");
    w.format("H4:H6", [](calc::Style& s) { s.locked = false; });
    w.format("H4", [](calc::Style& s) { s.numberFormat = calc::kTextFormat; });
    w.format("H6", [](calc::Style& s) { s.numberFormat = "yyyy年m月d日"; });
    w.format("G4:G6", [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Right; });
    w.grid(areaAt("G4:H6"));

    // The batch marks of the numbering and quick-appraisal commands, written while protected.
    w.format(calc::Range{6, 27, band::kLastBatchRow, 27}, [](calc::Style& s) { s.locked = false; });

    const std::pair<int, double> widths[] = {{1, 2}, {2, 22}, {3, 10}, {4, 11}, {5, 16},
                                             {6, 5}, {7, 14}, {8, 28}, {27, 3}};
    for (const auto& [col, width] : widths)
        w.width(col, width);
    w.rowHeight(1, 1, 27);

    auto& view = sheet.view();
    view.selection = {areaAt("H5")};
    view.activeCell = cellAt("H5");
    protectWithOptions(sheet);
}

} // namespace templates
