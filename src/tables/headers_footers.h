#pragma once
// Print headers and footers of the tables in use: the entity, the base date, the preparer, the
// fill-in date, the appraisers, and a page number that runs on from the table before.

#include "shell/context.h"

#include <string>
#include <string_view>

namespace tables {

// The font code that opens each header and footer text: 宋体, regular, 9 points.
inline constexpr std::string_view HeaderFontCode = "&\"宋体,常规\"&9";

// A cell's text as it may stand in a header or footer: "&" starts a code there, so each one is
// doubled to print as itself.
std::string headerLiteral(std::string_view text);

// The command behind 更新页眉页脚: checks the workbook kind, selects 参数 and writes the headers
// and footers. A failed attach goes to the caller; every later failing step is skipped.
void UpdateHeadersFooters(shell::Context& cx);

// Writes the headers and footers of every table in use, with 参数 active; uses ExcelApp as set.
void WriteHeadersFooters(shell::Context& cx);

} // namespace tables
