#pragma once
// The table registry: row r of "参数" lists a table by tab name in column B, and row r of "cs"
// holds that table's settings. Nothing is cached: every call looks the row up again.
//
//     if (holds([&] { return refusedByNot(GetTableSetting(cx, "J")); }))
//         return;                                   // not a paged detail table
//     const long pages = CLng(GetTableSetting(cx, "I"));

#include "office/automation/variant.h"
#include "shell/context.h"

#include <string_view>

namespace workbook {

// The lookup covers rows 4 to 100 of "参数", whatever the list's own end says.
inline constexpr long kFirstListRow = 4;
inline constexpr long kLastLookupRow = 100;

// The first row from 4 to 100 whose 参数!B holds exactly `name` (an empty cell equals ""), else 0.
// Attaches ExcelApp; every failure (no office, no sheet "参数") goes to the caller.
long FindTableRow(shell::Context& cx, std::string_view name);

// The value of "cs" column `column` ("i", "AV") in the row of the active sheet's name with leading
// and trailing blanks removed. The integer 1 when the active sheet is "cs", is not listed, or the
// lookup fails; empty when the cell cannot be read. A failed attach goes to the caller.
office::Variant GetTableSetting(shell::Context& cx, std::string_view column);

// Writes `value` into "cs" column `column` in the row of the active sheet's name as it stands
// (blanks kept), with "cs" unprotected and protected again with the password alone; screen
// updating ends switched on. Returns whether the value was written: false when the sheet is not
// listed under its exact name or the write failed. A failed attach goes to the caller.
bool SetTableSetting(shell::Context& cx, std::string_view column, const office::Variant& value);

// The row SetTableSetting would write for the active sheet, 0 when none: for callers that must
// refuse before they move rows whose count they then could not store.
long SettingsRowForWrite(shell::Context& cx);

// The two ways commands test a flag read with GetTableSetting:
// `If Not value Then refuse`: refuses unless the value is TRUE (FALSE, empty and the 1 of an
// unlisted sheet refuse; Not 1 is -2). Throws for a text that is not a truth value.
bool refusedByNot(const office::Variant& value);
// `If value Then go on`: TRUE and any non-zero number pass, FALSE and empty do not.
bool passesAsTrue(const office::Variant& value);

} // namespace workbook
