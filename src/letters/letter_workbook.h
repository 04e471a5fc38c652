#pragma once
// The confirmation-letter workbook: counterparties on 函证信息 (A number, B mark "√", C name, D to
// H the letter's table row, I its line 13), the letter model on the hidden 询证 and the letters
// on 往来询证函. Every sheet is addressed by name, never through the active sheet.

#include "office/excel/handles.h"
#include "shell/context.h"

#include <string_view>

namespace letters {

namespace xl = office::xl;

inline constexpr std::string_view kInfoSheet = "函证信息";
inline constexpr std::string_view kModelSheet = "询证";
inline constexpr std::string_view kOutputSheet = "往来询证函";
inline constexpr long kFirstCounterpartyRow = 4;
inline constexpr long kLastCounterpartyRow = 30003;

xl::Worksheet sheetOf(const xl::Application& app, std::string_view name);

// "cs"!D1 holds the marker and B1 is not empty; an unreadable cell refuses.
bool isLetterWorkbook(const xl::Application& app);
// "cs"!F1 is "收益法" or "市场法"; an unreadable cell counts as refused.
bool isIncomeOrMarketProject(const xl::Application& app);
// The active workbook has every sheet named.
bool hasSheets(const xl::Application& app, std::initializer_list<std::string_view> names);

// Column `column` of 函证信息 from row 4 down to row `last`, read in one call; index 0 is row 4.
std::vector<office::Variant> columnValues(const xl::Worksheet& info, std::string_view column, long last);

} // namespace letters
