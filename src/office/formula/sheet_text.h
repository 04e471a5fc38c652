#pragma once
// Sheet qualifiers as formula text: reading "'<folder>/[file.xls]Sheet'" apart, and writing a
// qualifier back with quotes exactly when the spreadsheet needs them.

#include "office/formula/ast.h"

#include <optional>
#include <string>
#include <string_view>

namespace office::formula {

// The text between the quotes (apostrophes already undoubled) or before the "!" of an unquoted
// qualifier. "\" separators become "/", repeated separators one; nullopt for an empty sheet or
// file name or an unclosed bracket.
std::optional<SheetName> splitSheetText(std::string_view raw);

// Whether a sheet name must be quoted in a formula: anything beyond letters (CJK included),
// digits, "_" and ".", a leading digit, or a name that reads as a reference ("A1", "R1C1").
bool sheetNeedsQuotes(std::string_view sheet);

// Whether a word reads as a cell reference in either notation ("A1", "iw7", "R1C1", "RC", "C3"):
// such a word can be neither a name nor an unquoted sheet name.
bool looksLikeReference(std::string_view word);

// The qualifier with its "!": "参数!", "'成本-投资性房地产'!", "'/data/[分公司A.xls]分类汇总2'!".
std::string sheetPrefix(const SheetName& name);

} // namespace office::formula
