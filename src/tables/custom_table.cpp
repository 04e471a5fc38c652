#include "tables/custom_table.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "office/excel/handles.h"
#include "tables/form17.h"
#include "tables/layout.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <string>
#include <vector>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using workbook::paramSheet;
using workbook::settingsSheet;

namespace {

constexpr std::string_view kNameEmpty = "请输入评估表的名称！";
constexpr std::string_view kNameBlanks = "评估表名称的首尾不能有空格！";
constexpr std::string_view kNameTooLong = "评估表名称不能超过31个字符！";
constexpr std::string_view kNameBadCharacter = "评估表名称不能含有以下字符：: \\ / ? * [ ]";
constexpr std::string_view kNameBadStart = "评估表名称不能以“=”或“'”开头！";
constexpr std::string_view kNameBadEnd = "评估表名称不能以“'”结尾！";
constexpr std::string_view kNameTaken = "已有同名的工作表或评估表，请换一个名称！";
constexpr std::string_view kColumnCount = "列数应为1至26之间的数！";
constexpr std::string_view kLabelColumn = "合计占用列应为A至最后一列之间的列字母！";
constexpr std::string_view kSumOutside = "需求和的列应为A至最后一列之间的列字母！";
constexpr std::string_view kSumInLabels = "需求和的列不能在合计占用列之内！";
constexpr std::string_view kSumRepeated = "需求和的列不能重复！";
constexpr std::string_view kNoPosition = "请选择新表位于其前的评估表！";

constexpr std::string_view kSubtotalLabel = "小      计";
constexpr std::string_view kTotalLabel = "合      计";
constexpr std::string_view kTitleSuffix = "评估明细表";
constexpr std::string_view kFontCode = "&\"宋体,常规\"&9";
constexpr std::string_view kSampleEntity = "××有限公司";
// "=SUM(R4C18:R[-1]C[-1])+1": the first page number of the table in this row of "cs".
constexpr std::string_view kFirstPageFormula = "=SUM(R4C18:R[-1]C[-1])+1";

bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string at(char column, long row)
{
    return std::string(1, column) + std::to_string(row);
}

std::string span(char first, long firstRow, char last, long lastRow)
{
    return at(first, firstRow) + ":" + at(last, lastRow);
}

// Excel compares sheet names without regard to case.
bool sameName(std::string_view a, std::string_view b)
{
    return vb::UCase(a) == vb::UCase(b);
}

std::string checkName(const std::string& name)
{
    if (name.empty()) return std::string(kNameEmpty);
    if (vb::Trim(name) != name) return std::string(kNameBlanks);
    if (vb::Len(name) > 31) return std::string(kNameTooLong);
    if (name.find_first_of(":\\/?*[]") != std::string::npos) return std::string(kNameBadCharacter);
    if (name.front() == '=' || name.front() == '\'') return std::string(kNameBadStart);
    if (name.back() == '\'') return std::string(kNameBadEnd); // the office refuses it as a sheet name
    return {};
}

// The checks that need no workbook; fills `table` as far as they got.
std::string checkLayout(const CustomTableFields& f, CustomTable& table)
{
    if (auto refusal = checkName(f.name); !refusal.empty()) return refusal;
    table.name = f.name;

    // A number too large for a Double (a long run of nines) is out of range like any other.
    const double n = office::valueOr([&] { return vb::roundHalfEven(vb::Val(f.columns)); }, 0.0);
    if (!(n >= 1 && n <= 26)) return std::string(kColumnCount);
    table.lastColumn = static_cast<char>('A' + static_cast<int>(n) - 1);

    const std::string labels = vb::UCase(vb::Trim(f.labelColumns));
    if (labels.empty() || !isLetter(labels.back()) || labels.back() > table.lastColumn)
        return std::string(kLabelColumn);
    table.labelEnd = labels.back();

    const std::string sums = vb::UCase(vb::Trim(f.sumColumns));
    if (sums.empty()) return std::string(kSumOutside);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const char c = sums[i];
        if (!isLetter(c) || c > table.lastColumn) return std::string(kSumOutside);
        if (c <= table.labelEnd) return std::string(kSumInLabels);
        if (sums.find(c) != i) return std::string(kSumRepeated);
    }
    table.sums = sums;
    table.before = f.before;
    return {};
}

bool nameTaken(const xl::Application& app, const std::string& name)
{
    // The office finds a sheet by its own comparison of names (case-blind beyond ASCII as well), so
    // a name it would refuse as a duplicate is refused here.
    auto sheets = app.ActiveWorkbook().Sheets();
    if (office::valueOr(
            [&] {
                sheets.Item(name);
                return true;
            },
            false))
        return true;
    auto params = paramSheet(app);
    for (long r = workbook::kFirstListRow; r <= workbook::kLastLookupRow; ++r) {
        const Variant listed = params.Range("B" + std::to_string(r)).Value();
        if (!workbook::isBlank(listed) && sameName(vb::CStr(listed), name)) return true;
    }
    return false;
}

// The rightmost summed column: the label rows are locked from A through it.
char lastSummed(const CustomTable& t)
{
    char last = 'A';
    for (char c : t.sums)
        last = std::max(last, c);
    return last;
}

void alignLikeTitle(const xl::Range& r)
{
    r.setHorizontalAlignment(xl::HAlignCenter);
    r.setVerticalAlignment(xl::VAlignBottom);
    r.setWrapText(false);
    r.setOrientation(0);
    r.setAddIndent(false);
    r.setShrinkToFit(false);
    r.setMergeCells(false);
}

void thinBorders(const xl::Range& r, long firstEdge, long lastEdge)
{
    r.Borders(xl::DiagonalDown).setLineStyle(xl::None);
    r.Borders(xl::DiagonalUp).setLineStyle(xl::None);
    for (long edge = firstEdge; edge <= lastEdge; ++edge) {
        auto b = r.Borders(edge);
        b.setLineStyle(xl::Continuous);
        b.setWeight(xl::Thin);
        b.setColorIndex(xl::Automatic);
    }
}

void buildTitle(const xl::Worksheet& ws, const CustomTable& t)
{
    const auto title = ws.Range(span('A', 2, t.lastColumn, 2));
    skip([&] { alignLikeTitle(title); });
    skip([&] { title.Merge(); });
    skip([&] { ws.Range("A2").setFormulaR1C1(t.name + std::string(kTitleSuffix)); });
    skip([&] {
        auto font = title.Font();
        font.setName("隶书");
        font.setSize(16);
        font.setBold(true);
        font.setStrikethrough(false);
        font.setSuperscript(false);
        font.setSubscript(false);
        font.setOutlineFont(false);
        font.setShadow(false);
        font.setUnderline(xl::None);
        font.setColorIndex(xl::Automatic);
    });
}

void buildBody(const xl::Worksheet& ws, const CustomTable& t)
{
    for (char c = 'A'; c <= t.lastColumn; ++c)
        skip([&] { thinBorders(ws.Range(span(c, 6, c, 7)), xl::EdgeLeft, xl::EdgeRight); });
    const auto body = ws.Range(span('A', 8, t.lastColumn, kCustomModelRow));
    skip([&] { thinBorders(body, xl::EdgeLeft, xl::InsideHorizontal); });
    skip([&] { body.Font().setName("Arial Narrow"); });
    skip([&] { body.Font().setSize(9); });
    skip([&] { body.setNumberFormatLocal("#,##0.00_ "); });
    skip([&] { body.setLocked(false); });
}

void buildLabelRows(const xl::Worksheet& ws, const CustomTable& t)
{
    const std::pair<long, std::string_view> labels[] = {{kCustomSubtotalRow, kSubtotalLabel},
                                                        {kCustomTotalRow, kTotalLabel}};
    for (const auto& [row, label] : labels) {
        const auto r = ws.Range(span('A', row, t.labelEnd, row));
        skip([&] { alignLikeTitle(r); });
        skip([&] { r.Merge(); });
        // Into the first cell only: the merged cells to its right stay empty.
        skip([&] { ws.Range(at('A', row)).setFormulaR1C1(std::string(label)); });
    }
    for (char c : t.sums) {
        skip([&] { ws.Range(at(c, kCustomSubtotalRow)).setFormulaR1C1("=SUM(R[-25]C:R[-1]C)"); });
        skip([&] { ws.Range(at(c, kCustomTotalRow)).setFormulaR1C1("=SUM(R[-26]C:R[-1]C)/2"); });
    }
    // The spare page's closing row receives the subtotal label in the same shape as row 33.
    skip([&] {
        ws.Range(span('A', kCustomSubtotalRow, t.labelEnd, kCustomSubtotalRow))
            .Copy(ws.Range(span('A', kCustomModelRow, t.labelEnd, kCustomModelRow)));
    });
    const char locked = lastSummed(t);
    skip([&] { ws.Range(span('A', kCustomSubtotalRow, locked, kCustomTotalRow)).setLocked(true); });
    skip([&] { ws.Range(span('A', kCustomModelRow, locked, kCustomModelRow)).setLocked(true); });
    for (char c : t.sums)
        skip([&] { ws.Range(at(c, kCustomModelRow)).setFormulaR1C1("=SUM(R[-25]C:R[-1]C)"); });
}

void buildRowsAndWindow(const xl::Application& app, const xl::Worksheet& ws)
{
    skip([&] { ws.Rows("2:2").setRowHeight(23.25); });
    skip([&] { ws.Rows("3:5").setRowHeight(15.75); });
    skip([&] { ws.Rows("6:60").setRowHeight(14.5); });
    // Subtotal rows lower than data rows: a page of 25 rows with its subtotal row then fits its
    // sheet of paper at 100 % (see the bottom margin).
    for (long row : {kCustomSubtotalRow, kCustomModelRow})
        skip([&] { rowOf(ws, row).setRowHeight(kSubtotalRowHeight); });
    skip([&] { ws.Rows("35:60").setHidden(true); });
    skip([&] { app.ActiveWindow().setDisplayGridlines(false); });
    skip([&] { app.ActiveWindow().setDisplayZeros(false); });
}

void buildPageSetup(const xl::Application& app, const xl::Worksheet& ws, const CustomTable& t)
{
    const std::string lf = "\n";
    const std::string font(kFontCode);
    xl::PageSetup ps;
    if (!skip([&] { ps = ws.PageSetup(); })) return;
    skip([&] { ps.setPrintTitleRows("$2:$7"); });
    skip([&] { ps.setPrintTitleColumns(""); });
    skip([&] { ps.setPrintArea("$A$8:$" + std::string(1, t.lastColumn) + "$34"); });
    skip([&] { ps.setLeftHeader(lf + lf + lf + font + "被评估单位：" + std::string(kSampleEntity) + lf); });
    skip([&] { ps.setCenterHeader("&10" + lf + lf + font + "评估基准日：2008年12月31日"); });
    skip([&] {
        ps.setRightHeader(font + lf + lf + "表0-0-0" + lf + "共&N页,第&P页" + lf + "金额单位：人民币元");
    });
    skip([&] { ps.setLeftFooter(font + "被评估单位填表人：" + lf + "填表日期："); });
    skip([&] { ps.setCenterFooter(font + "评估人员："); });
    skip([&] { ps.setRightFooter(font + "第&P+6页  共36页"); });
    skip([&] { ps.setLeftMargin(app.InchesToPoints(0.393700787401575)); });
    skip([&] { ps.setRightMargin(app.InchesToPoints(0.393700787401575)); });
    skip([&] { ps.setTopMargin(app.InchesToPoints(0.826771653543307)); });
    // At zoom 100 the title rows (99.5 points), 25 data rows of 15.25 points and the page's
    // subtotal row (11.25) fit above a bottom margin of 0.585 inch; the page breaks of the page
    // commands end each page. The footer margin lies 0.6 cm below it, too little for the two
    // footer lines, so that LibreOffice keeps the page body as tall as the office does.
    skip([&] { ps.setBottomMargin(app.InchesToPoints(0.585)); });
    skip([&] { ps.setHeaderMargin(app.InchesToPoints(0.94488188976378)); });
    skip([&] { ps.setFooterMargin(app.InchesToPoints(0.349)); });
    skip([&] { ps.setCenterHorizontally(true); });
    skip([&] { ps.setCenterVertically(true); });
    skip([&] { ps.setOrientation(2); });
    skip([&] { ps.setPaperSize(9); });
    skip([&] { ps.setPrintQuality(300); });
    skip([&] { ps.setZoom(100L); });
}

void buildSystemRow(const xl::Worksheet& ws)
{
    skip([&] { ws.Range("A1").setFormulaR1C1("=ROW(R[33]C)"); });
    skip([&] { ws.Range("B1").setFormula("1"); });
    skip([&] { ws.Range("Q1").setFormula("true"); });
    skip([&] { ws.Range("R1").setFormulaR1C1("=IF(RC[-1]=TRUE,RC[-17]-2,RC[-17]-1)"); });
    skip([&] { ws.Range("S1").setFormulaR1C1("=IF(RC[-1]=TRUE,RC[-18]-2,RC[-18]-1)"); });
}

void registerInList(const xl::Application& app, const CustomTable& t, long r)
{
    const std::string row = std::to_string(r);
    // A pending copy of whole rows would be inserted instead of an empty row.
    skip([&] { app.setCutCopyMode(false); });
    skip([&] { paramSheet(app).Rows(r).Insert(xl::ShiftDown); });
    skip([&] { paramSheet(app).Range("B" + row).setValue(workbook::asTypedText(t.name)); });
    skip([&] { paramSheet(app).Range("B" + row).Font().setColorIndex(3); });
    skip([&] { paramSheet(app).Range("F" + row).setValue("√"); });
    skip([&] { workbook::protectSheetPasswordOnly(paramSheet(app)); });
}

void registerSettings(const xl::Application& app, const CustomTable& t, long r)
{
    const std::string row = std::to_string(r);
    const auto cell = [&](const char* column) { return settingsSheet(app).Range(column + row); };
    skip([&] { workbook::unprotectSheet(settingsSheet(app)); });
    skip([&] { app.setCutCopyMode(false); });
    skip([&] { settingsSheet(app).Rows(r).Insert(xl::ShiftDown); });
    skip([&] { cell("B").setValue(workbook::asTypedText(t.name)); });
    skip([&] { cell("A").setValue(1L); });
    skip([&] { cell("I").setValue(1L); });
    skip([&] { cell("J").setValue(true); });
    skip([&] { cell("K").setValue(true); });
    skip([&] { cell("L").setValue(std::string(1, t.lastColumn)); });
    skip([&] { cell("M").setValue(t.sums); });
    skip([&] { cell("N").setValue(true); });
    skip([&] { cell("R").setFormulaR1C1("=IF(参数!RC[-12]<>0,RC[-9],0)"); });
    skip([&] { cell("S").setFormulaR1C1(std::string(kFirstPageFormula)); });
    skip([&] { settingsSheet(app).Range("U" + std::to_string(r - 1)).Copy(cell("U")); });
    skip([&] { cell("AR").setFormulaR1C1("false"); });
    // The table pushed down keeps a sum that ends above the inserted row and so would count the
    // same first page as the new table: its formula is written again to take the new row in.
    skip([&] {
        settingsSheet(app).Range("S" + std::to_string(r + 1)).setFormulaR1C1(std::string(kFirstPageFormula));
    });
    skip([&] { workbook::protectSheetPasswordOnly(settingsSheet(app)); });
}

} // namespace

CheckedCustomTable checkCustomTable(shell::Context& cx, const CustomTableFields& fields)
{
    CustomTable table;
    if (auto refusal = checkLayout(fields, table); !refusal.empty()) return {std::nullopt, refusal};
    // The position first: it also tells that the active workbook still has the list.
    if (table.before.empty() || holds([&] { return workbook::FindTableRow(cx, table.before) == 0; }))
        return {std::nullopt, std::string(kNoPosition)};
    if (holds([&] { return nameTaken(cx.attachExcel(), table.name); }))
        return {std::nullopt, std::string(kNameTaken)};
    return {table, {}};
}

bool BuildCustomTable(shell::Context& cx, const CustomTable& t)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return false;
    skip([&] { workbook::unprotectSheet(paramSheet(app)); });
    skip([&] { workbook::unprotectWorkbook(app.ActiveWorkbook()); });
    const auto giveUp = [&](const xl::Worksheet* added) {
        // Nothing refers to the sheet yet, so it goes again rather than stay unregistered.
        if (added) skip([&] { added->Delete(); });
        skip([&] { workbook::protectSheetPasswordOnly(paramSheet(app)); });
        skip([&] { workbook::protectWorkbook(app.ActiveWorkbook()); });
        return false;
    };

    // A hidden chosen table cannot be selected: the sheet then goes before the active one.
    skip([&] { app.ActiveWorkbook().Worksheets(t.before).Select(); });
    xl::Worksheet ws;
    if (!skip([&] { ws = app.ActiveWorkbook().Sheets().Add(); })) return giveUp(nullptr);
    if (!skip([&] { ws.setName(t.name); })) return giveUp(&ws);
    long r = 0;
    if (!skip([&] { r = workbook::FindTableRow(cx, t.before); }) || r == 0) return giveUp(&ws);

    skip([&] { ws.Rows(1).setHidden(true); });
    buildTitle(ws, t);
    buildBody(ws, t);
    buildLabelRows(ws, t);
    buildRowsAndWindow(app, ws);
    buildPageSetup(app, ws, t);
    buildSystemRow(ws);

    registerInList(app, t, r);
    registerSettings(app, t, r);
    skip([&] { workbook::protectWorkbook(app.ActiveWorkbook()); });
    return true;
}

void ShowCustomTableNotice(shell::Context& cx)
{
    const std::string_view parts[] = {
        "    *用户定义的表已经成功生成！系统大部分功能可以使用。但有以下几点将会受到影响用户需要注意：",
        "    "
        "1、自定义表的格式需要用户自行设置，包括行高和列宽。打印时用户需注意小计与合计是否在打印区域内，否则"
        "可通过拖动页边距来调整页眉和页脚边距以及列宽的操作柄。",
        "    2、如果用户使用“导入数据”功能时所有明细表要与自定义表格式应一致，否则将无法导入。",
        "    3、自定义的评估表无法进行自动汇总，需要用户手动对相对应的汇总表给定公式自行连接。",
        "    4、“快速评估”、“生成计算表”、“现场勘察表”、“财务重分类”功能将无法使用。",
        "    5、在使用“选择明细表”功能时“有数据”功能将失去作用。",
        "    6、同时由于是自定义的明细表，这些数据将无法刷新至报告和说明中。需用户手动处理！",
    };
    std::string text;
    for (const auto part : parts) {
        if (!text.empty()) text += "\n\n";
        text += part;
    }
    cx.ui().msgBox(text, forms::vbOKOnly, std::string(workbook::kPromptTitle));
}

void ShowCustomTableDialog(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] {
            return workbook::hasKind(app, workbook::WorkbookKind::Letter) ||
                   workbook::hasKind(app, workbook::WorkbookKind::Summary);
        }))
        return;
    skip([&] { paramSheet(app).Select(); });
    cx.ui().show<Form17>(forms::vbModeless, cx);
}

} // namespace tables
