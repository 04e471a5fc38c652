#include "exchange/consolidation.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "office/excel/constants.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::valueOr;
using office::Variant;
using workbook::isBlank;

namespace {

constexpr long kFirstSource = 100;
constexpr long kLastSource = 199;
constexpr int kSources = 100;
// The workbooks the office writes: .xlsx by default, and .xls under the name the project keeps.
// The first entry is the one the dialog starts with; the second is the old .xls-only filter.
constexpr std::string_view kSourceFilter = "工作簿 (*.xls;*.xlsx), *.xls;*.xlsx, 工作表 (*.xls), *.xls";

const char* const kNotProjectMsg = "对不起，您刚才指定的文件非标准项目格式！并请重新指定标准项目表。 ";
const char* const kMissingSourceMsg =
    "拟汇总的数据源可能已被删除或移走，汇总工作无法继续！请重新指定拟汇总的数据路径。";
const char* const kListFullMsg = "汇总数据源已满（最多100个），无法继续添加。";
const char* const kDoneMsg = "恭喜！项目已经成功汇总。";
const char* const kBookSheet = "分类汇总-账面";
const char* const kValueSheet = "分类汇总-评估";
const char* const kTotalSheet = "汇 总";

std::string cellAt(const char* column, long row)
{
    return column + std::to_string(row);
}

std::string sourceRow(long row)
{
    return cellAt("C", row) + ":" + cellAt("O", row);
}

// A column number as its letters: 4 is D, 27 is AA, 103 is CY.
std::string columnLetters(int column)
{
    std::string s;
    for (; column > 0; column = (column - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (column - 1) % 26));
    return s;
}

// Source k's column on the classification sheets: D for the first.
std::string sourceColumn(int k)
{
    return columnLetters(k + 3);
}

void inform(shell::Context& cx, const std::string& text)
{
    cx.ui().msgBox(text, forms::vbOKOnly | forms::vbInformation, std::string(workbook::kPromptTitle));
}

bool rowInUse(const xl::Worksheet& params, long row)
{
    return !isBlank(params.Range(cellAt("H", row)).Value());
}

// A prefix cell holds 0 while its source row is empty; an empty cell counts as 0.
bool noPrefix(const Variant& v)
{
    return v.isEmpty() || (v.isNumber() && v.number() == 0);
}

// The text stays text ("2024" is a name, not a number).
void writeText(const xl::Worksheet& sheet, const std::string& cell, const std::string& text)
{
    sheet.Range(cell).setValue(workbook::asTypedText(text));
}

std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::string GetFileName(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    if (path == "/") return {};
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string GetParentFolderName(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path == "/") return {};
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string GetBaseName(std::string_view path)
{
    std::string name = GetFileName(path);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

Form6::Form6(shell::Context& cx) : Form("Form6"), cx_(cx)
{
    setCaption("汇总(合并分支机构)");
    setClientSize(4095, 4020);
    setTabOrder({&List1, &Command1, &Command2, &Command3, &Command4});
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    Command4.onClick([this] { Command4_Click(); });
}

void Form6::Form_Initialize()
{
    xl::Application app;
    skip([&] { app = cx_.attachExcel(); });
    for (long r = kFirstSource; r <= kLastSource; ++r)
        skip([&] { List1.addItem(vb::CStr(workbook::paramSheet(app).Range(cellAt("H", r)).Value())); });
}

void Form6::reopen()
{
    unload();
    cx_.ui().show<Form6>(forms::vbModeless, cx_);
}

void Form6::Command1_Click()
{
    // Without an office the boundary ends the click.
    xl::Application app = cx_.attachExcel();

    std::optional<long> target;
    skip([&] {
        const auto params = workbook::paramSheet(app);
        for (long r = kFirstSource; r <= kLastSource && !target; ++r)
            if (!rowInUse(params, r)) target = r;
    });
    // A full list has no row to write into; anything else would overwrite a row of "参数".
    if (!target) {
        inform(cx_, kListFullMsg);
        return;
    }
    skip([&] { app.setVisible(true); });
    unload();

    const Variant chosen =
        valueOr([&] { return app.GetOpenFilename(std::string(kSourceFilter)); }, Variant(false));
    if (!chosen.isString()) return;
    const std::string path = chosen.string();

    skip([&] { app.setScreenUpdating(false); });
    const auto params = [&] { return workbook::paramSheet(app); };
    skip([&] { workbook::unprotectSheet(params()); });
    skip([&] { writeText(params(), cellAt("H", *target), path); });
    skip([&] { writeText(params(), cellAt("C", *target), GetBaseName(path)); });
    skip([&] { writeText(params(), cellAt("N", *target), GetParentFolderName(path)); });
    skip([&] { writeText(params(), cellAt("O", *target), GetFileName(path)); });
    skip([&] { workbook::protectSheetPasswordOnly(params()); });
    cx_.ui().show<Form6>(forms::vbModeless, cx_);
    skip([&] { app.setScreenUpdating(true); });

    // Every listed source is checked again, not only the new one.
    for (int k = 1; k <= kSources; ++k) {
        const Variant prefix = valueOr([&] { return params().Range(cellAt("Q", k)).Value(); }, Variant());
        if (noPrefix(prefix)) continue;
        skip([&] { workbook::unprotectSheet(params()); });
        // A source whose name cannot stand in a reference fails the write; without emptying P99
        // first it would pass on the previous source's formula.
        skip([&] { params().Range("P99").setFormula(""); });
        skip([&] { params().Range("P99").setFormula(vb::CStr(prefix) + "A1"); });
        const bool passes = valueOr(
            [&] {
                const Variant v = params().Range("P99").Value();
                return v.isNumber() && v.number() == 1;
            },
            false);
        if (!passes) {
            inform(cx_, kNotProjectMsg);
            skip([&] { params().Select(); });
            skip([&] { workbook::unprotectSheet(params()); });
            skip([&] { params().Range(sourceRow(kFirstSource - 1 + k)).ClearContents(); });
            skip([&] { workbook::protectSheetPasswordOnly(params()); });
            skip([&] { params().Range("P99").setFormula(""); });
            skip([&] { cx_.ui().unload<Form6>(); });
            cx_.ui().show<Form6>(forms::vbModeless, cx_);
        }
        skip([&] { CompactSourceList(cx_); });
    }
    skip([&] { params().Range("P99").setFormula(""); });
}

void Form6::Command2_Click()
{
    xl::Application app = cx_.attachExcel();
    const int index = List1.listIndex();
    // Nothing selected: there is no source row to remove.
    if (index < 0) return;
    const long row = kFirstSource + index;

    skip([&] { app.setScreenUpdating(false); });
    unload();
    const auto params = [&] { return workbook::paramSheet(app); };
    skip([&] { workbook::unprotectSheet(params()); });
    skip([&] { params().Range(sourceRow(row)).ClearContents(); });
    if (row < kLastSource) {
        skip([&] { params().Range(cellAt("C", row + 1) + ":" + cellAt("O", kLastSource)).Copy(); });
        skip([&] { params().Range(cellAt("C", row)).PasteSpecial(office::xl::PasteValues); });
        skip([&] { app.setCutCopyMode(false); });
    }
    skip([&] { params().Range(sourceRow(kLastSource)).ClearContents(); });
    skip([&] { workbook::protectSheetPasswordOnly(params()); });
    skip([&] { params().Range("A1").Select(); });
    cx_.ui().show<Form6>(forms::vbModeless, cx_);
    skip([&] { app.setScreenUpdating(true); });
}

void Form6::Command3_Click()
{
    xl::Application app = cx_.attachExcel();
    unload();
    if (holds([&] { return isBlank(workbook::paramSheet(app).Range("H99").Value()); }))
        skip([&] { ConsolidateProjects(cx_); });
    else
        inform(cx_, kMissingSourceMsg);
}

void Form6::Command4_Click()
{
    unload();
}

void ShowConsolidationDialog(shell::Context& cx)
{
    cx.ui().show<Form6>(forms::vbModeless, cx);
}

void CompactSourceList(shell::Context& cx)
{
    const xl::Application app = cx.attachExcel();
    const auto params = workbook::paramSheet(app);
    std::optional<long> first, last;
    for (long r = kFirstSource; r <= kLastSource; ++r) {
        if (rowInUse(params, r))
            last = r;
        else if (!first)
            first = r;
    }
    if (!first || !last || *first > *last) return;
    app.setScreenUpdating(false);
    workbook::unprotectSheet(params);
    params.Range(sourceRow(*last)).Copy(params.Range(cellAt("C", *first)));
    params.Range(sourceRow(*last)).ClearContents();
    workbook::protectSheetPasswordOnly(params);
    app.setScreenUpdating(true);
}

void PrepareConsolidationColumns(shell::Context& cx)
{
    const xl::Application app = cx.attachExcel();
    const auto params = workbook::paramSheet(app);
    int n = 0;
    std::vector<int> unused;
    for (int k = 1; k <= kSources; ++k) {
        if (rowInUse(params, kFirstSource - 1 + k))
            n = k;
        else
            unused.push_back(k);
    }
    // The first column cleared and hidden: L while at most five sources are listed (the sheets
    // show D to K); otherwise the column after the last source; none with all 100.
    std::optional<std::string> first;
    if (n < kSources) first = n + 1 < 7 ? std::string("L") : sourceColumn(n + 1);

    for (const char* name : {kBookSheet, kValueSheet}) {
        const auto sheet = app.ActiveWorkbook().Worksheets(name);
        sheet.Select();
        app.setScreenUpdating(false);
        workbook::unprotectSheet(sheet);
        // J and K too: a run with six or seven sources hid them.
        sheet.Columns("J:CY").setHidden(false);
        if (first) sheet.Range(*first + "8:CY61").ClearContents();
        // A source no longer listed leaves nothing behind in the totals.
        for (int k : unused) {
            const std::string col = sourceColumn(k);
            sheet.Range(col + "8:" + col + "61").ClearContents();
        }
        if (first) sheet.Columns(*first + ":CY").setHidden(true);
        workbook::protectSheetPasswordOnly(sheet);
        app.setScreenUpdating(true);
    }
}

std::optional<ConsolidationStop> WriteConsolidationFormulas(shell::Context& cx)
{
    const xl::Application app = cx.attachExcel();
    const auto params = workbook::paramSheet(app);
    for (const auto& [name, letter] : {std::pair{kBookSheet, "c"}, std::pair{kValueSheet, "d"}}) {
        const auto sheet = app.ActiveWorkbook().Worksheets(name);
        sheet.Select();
        for (int k = 1; k <= kSources; ++k) {
            const Variant upper = params.Range(cellAt("Q", k)).Value();
            const Variant lower = params.Range(cellAt("R", k)).Value();
            if (noPrefix(upper)) continue;
            const std::string col = sourceColumn(k);
            const auto write = [&](const Variant& prefix, long row, long referred) {
                const auto cell = sheet.Range(cellAt(col.c_str(), row));
                cell.Select();
                if (row <= 38) workbook::unprotectSheet(sheet);
                cell.setFormula(vb::CStr(prefix) + letter + std::to_string(referred));
                return !cell.Value().isError();
            };
            for (long r = 8; r <= 38; ++r)
                if (!write(upper, r, r)) return ConsolidationStop{name, k};
            workbook::protectSheetPasswordOnly(sheet);
            for (long r = 39; r <= 61; ++r)
                if (!write(lower, r, r - 31)) return ConsolidationStop{name, k};
        }
        sheet.Range("A8").Select();
    }
    workbook::protectSheetPasswordOnly(app.ActiveSheet());
    return std::nullopt;
}

void ConsolidateProjects(shell::Context& cx)
{
    const xl::Application app = cx.attachExcel();
    workbook::unprotectSheet(app.ActiveSheet());
    PrepareConsolidationColumns(cx);
    const auto stop = WriteConsolidationFormulas(cx);
    const auto total = app.ActiveWorkbook().Worksheets(kTotalSheet);
    total.Select();
    workbook::protectSheet(total);
    if (!stop) {
        inform(cx, kDoneMsg);
        return;
    }
    // The figures of the sheet where the writing stopped are partly the previous run's.
    const std::string file = valueOr(
        [&] {
            return vb::CStr(
                workbook::paramSheet(app).Range(cellAt("O", kFirstSource - 1 + stop->source)).Value());
        },
        std::string());
    inform(cx, "汇总未完成！数据源“" + file + "”的数据含有错误值，“" + stop->sheet +
                   "”未能更新完毕。请核实该文件后重新汇总。");
}

} // namespace exchange
