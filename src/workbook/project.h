#pragma once
// The project workbook as every command sees it: the sheets "参数" and "cs" of the active
// workbook, the marker in "cs"!D1 and the kind cells of row 1 of "cs", and the common refusal.
//
//     auto app = cx.attachExcel();
//     if (holds([&] { return !isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter); })) {
//         ShowNonStandardProjectMsg(cx);
//         return;
//     }
//
// The tests throw office::Error when the cells cannot be read (no workbook, no sheet "cs"), so that
// under holds() a test that cannot be evaluated takes the refusing branch.

#include "office/excel/handles.h"
#include "shell/context.h"

#include <string_view>

namespace workbook {

namespace xl = office::xl;

inline constexpr std::string_view kParamSheet = "参数";
inline constexpr std::string_view kSettingsSheet = "cs";
inline constexpr std::string_view kProjectMarker = "苇舟评估";
inline constexpr std::string_view kNonStandardProjectMsg = " 非标准项目表！  ";
inline constexpr std::string_view kPromptTitle = "提示";

// The kinds read from row 1 of "cs"; a workbook may carry several (H1 "1" on top of the others).
enum class WorkbookKind {
    Standard,          // A1 "国有评估"
    Summary,           // A1 "汇总"
    Letter,            // B1 "询证函"
    Declaration,       // B1 "申报表"
    IncomeApproach,    // F1 "收益法"
    MarketApproach,    // F1 "市场法"
    DeclarationFormat, // H1 "1"
};

// A cell value compared with a text as a whole, case-sensitive; a number compares by its text
// (H1 holding 1 is "1"), an empty cell is "", an error value equals no text. Unlike a Variant
// comparison this never fails on a number against a non-numeric text.
bool sameText(const office::Variant& cell, std::string_view text);
// The Text number format, under which what is typed into a cell stays text.
inline constexpr std::string_view kTextFormat = "@";
// A text as written through Value or Formula so that the cell keeps it as text, whatever it looks
// like ("2024", "0009", "1-2"): behind the apostrophe that marks an entry as text.
inline std::string asTypedText(std::string_view text)
{
    return "'" + std::string(text);
}
// Values read from cells (one value or a block), ready to be written back through Value as they
// are: every text goes behind the apostrophe, so that a code "001", a model "1-2", a month
// "2024-06" or a 19-digit account number stays that text whatever the target cell's format, where
// Value would read it as typed. Numbers, dates, logical values, errors and empties go unchanged.
office::Variant asTheyAre(const office::Variant& values);
// Empty, or the empty text.
inline bool isBlank(const office::Variant& cell)
{
    return sameText(cell, "");
}

// A sheet of the active workbook by tab name.
xl::Worksheet paramSheet(const xl::Application& app);
xl::Worksheet settingsSheet(const xl::Application& app);

// The value of a cell of "cs" in the active workbook ("D1", "b3").
office::Variant settingsCell(const xl::Application& app, std::string_view address);

// "cs"!D1 equals the marker exactly: a trailing blank makes a non-standard workbook.
bool isProjectWorkbook(const xl::Application& app);
// The cell of the kind holds its text (whole value, case-sensitive).
bool hasKind(const xl::Application& app, WorkbookKind kind);
// A project of the income or the market approach (F1), which has no detail tables.
bool isIncomeOrMarketProject(const xl::Application& app);

// " 非标准项目表！  ", exclamation icon, title "提示".
void ShowNonStandardProjectMsg(shell::Context& cx);

} // namespace workbook
