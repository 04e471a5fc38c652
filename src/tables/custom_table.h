#pragma once
// User-defined detail tables: the dialog's fields are checked against the active project workbook,
// then a one-page table with page subtotals, a total row and a spare page is built before the
// chosen table and registered in "参数" and "cs" right above that table's rows, so that the paging
// commands serve it like a template table.

#include "shell/context.h"

#include <optional>
#include <string>
#include <string_view>

namespace tables {

// The dialog's fields as typed.
struct CustomTableFields
{
    std::string name;         // Text1
    std::string columns;      // Text2: the column count
    std::string labelColumns; // Text3: only its last letter counts
    std::string sumColumns;   // Text4: one letter per summed column
    std::string before;       // the table chosen in Combo1; empty when none is chosen
};

// What the fields give once they passed the checks.
struct CustomTable
{
    std::string name;
    char lastColumn = 'A'; // {L}
    char labelEnd = 'A';   // {T}: the labels span A to this column
    std::string sums;      // {c} in order, upper case
    std::string before;
};

struct CheckedCustomTable
{
    std::optional<CustomTable> table;
    std::string refusal; // the message when table is empty
};

// The checks that need no workbook, then the chosen table against the list of the active workbook
// and the name against its sheets and list. Failures to read the workbook refuse.
CheckedCustomTable checkCustomTable(shell::Context& cx, const CustomTableFields& fields);

// The first page of a built table, row by row: the body, its two label rows, the spare page.
inline constexpr long kCustomSubtotalRow = 33;
inline constexpr long kCustomTotalRow = 34;
inline constexpr long kCustomModelRow = 60;

// Builds and registers the table; every step after the sheet is named skips its failures. Adding
// or naming the sheet or finding the chosen table's row failing stops the build: the protection of
// "参数" and of the workbook is set again and false returned.
bool BuildCustomTable(shell::Context& cx, const CustomTable& table);

// The notice after a table was built: what such a table cannot do.
void ShowCustomTableNotice(shell::Context& cx);

// 编辑 > 自定义评估表: opens Form17 on "参数" of a project workbook (not a letters workbook, not a
// summary project; silently otherwise).
void ShowCustomTableDialog(shell::Context& cx);

} // namespace tables
