#pragma once
// The refusal tests the table commands share, each phrased so that a test that cannot be evaluated
// refuses (an unreadable "cs" is no project; an unreadable J is no paged table).

#include "office/excel/handles.h"
#include "shell/context.h"

namespace tables {

// "cs"!D1 is not the marker, or "cs"!B1 is "询证函".
bool notProjectOrLetters(const office::xl::Application& app);
// "cs"!F1 is "收益法" or "市场法".
bool incomeOrMarketProject(const office::xl::Application& app);
// The active sheet's J is not TRUE.
bool notPagedTable(shell::Context& cx);

} // namespace tables
