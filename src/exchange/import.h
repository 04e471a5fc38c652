#pragma once
// The import of other open project workbooks into the active one (the target). A target that holds
// no data yet gets the first source page for page through the table transfer; every later source
// is appended below the rows the target already has, pages added as they are needed.

#include "exchange/transfer.h"
#include "shell/context.h"

#include <string>
#include <vector>

namespace exchange {

// The check pass over the ticked sources, before anything changes: each must be an open standard
// project, not a declaration workbook and not the target itself. Shows the refusal (no title)
// and returns false at the first source refused.
bool checkImportSources(shell::Context& cx, const std::vector<std::string>& sources, const std::string& targetName);

// Whether the next source is appended: "分类汇总1"!C38 above 1 (an unreadable cell counts), or a
// table of the target already counted as holding data ("cs"!U of 1 or more).
bool targetHoldsData(shell::Context& cx);

// Appends one source's tables in use to the target's tables, then its impairment inputs (blocks
// that hold a value) and its marks (a table stays in use when the target had it in use). The
// progress hears each table and the end of the list. Tables whose data did not arrive are added
// to `missing`.
void appendImport(shell::Context& cx, const std::string& sourceName, const std::string& targetName,
                  const TransferProgress* progress, std::vector<std::string>& missing);

// The append import of the second import dialog, with its own arithmetic: rows from list row 9,
// marks taken over row by row, the pages to add shown in a message box, one copy per table.
void appendImportOfSecondDialog(shell::Context& cx, const std::string& sourceName, std::vector<std::string>& missing);

// Adds the names in `more` that `into` does not hold yet.
void addMissing(std::vector<std::string>& into, const std::vector<std::string>& more);

} // namespace exchange
