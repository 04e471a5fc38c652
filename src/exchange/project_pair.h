#pragma once
// Two project workbooks open side by side, as the transfer, the imports and the backup see them:
// each addressed by its workbook name, with its "参数" and "cs", and the two lists paired by table
// name (a table the user defined in one of them shifts the rows of every later table).

#include "office/excel/handles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

namespace xl = office::xl;

inline constexpr const char* kImpairmentBlocks[] = {"C8:D20", "G8:G20", "C22:D34", "G22:G34"};

std::string cellAt(std::string_view column, long row);

// The names of a workbook's list, rows 4 to 100 of "参数" column B, read in one call.
class TableList
{
  public:
    explicit TableList(const xl::Worksheet& params);

    const office::Variant& nameAt(long row) const;
    // The first row whose name is exactly `name`, as the table registry finds a table; 0 when none
    // (an empty name is never found).
    long rowOf(const office::Variant& name) const;

  private:
    std::vector<office::Variant> names_;
};

struct Project
{
    std::string name;
    xl::Workbook book;
    xl::Worksheet params;
    xl::Worksheet settings;

    // Fails when the workbook or one of its two sheets is missing.
    Project(const xl::Application& app, const std::string& workbookName);

    office::Variant setting(std::string_view column, long row) const;
    office::Variant param(std::string_view column, long row) const;
    // "cs"!B3 as a whole number.
    long listEnd() const;
};

// Adds `table` to `missing` unless it is there already.
void noteMissing(std::vector<std::string>& missing, const std::string& table);

// The tables in use in the source (as `uses` reads its mark in "参数"!F) from list row `firstRow`
// to its "cs"!B3 − 2 that the target does not list: a table the user defined in the source only,
// whose data has nowhere to arrive.
std::vector<std::string> tablesTheTargetLacks(const Project& source, const TableList& sourceList,
                                              const TableList& targetList, long firstRow,
                                              const std::function<bool(const office::Variant&)>& uses);

// Copies the cells of `from` (values, formulas and formats, as the office's range copy does) to
// `to` with their top-left cell at `topLeft`. A target column formatted as Text keeps that format
// on the rows that arrive: a source whose columns are General (a backup) would otherwise take the
// codes' format away, and codes typed there later would become numbers. Throws when the copy fails.
void appendRows(const xl::Range& from, const xl::Worksheet& to, const std::string& topLeft);

// A truth value that counts only when it is TRUE (a page-subtotal flag).
bool isTrue(const office::Variant& v);

// 参数!C7:E90 and H4, H5, H6 of the target take the source's values. The preparer block moves whole
// when both lists name the same tables in its rows, otherwise row by row to the row that lists the
// same table (a row the source does not list keeps the target's cells). Each range is one step.
void copyParameterCells(const Project& source, const Project& target);

// The four input blocks of "资产减值准备", one assignment each; with `onlyFilled` a source block
// without any value is left out, so that an empty share does not wipe inputs made elsewhere.
// Returns whether every block that was meant to move arrived.
bool copyImpairmentInputs(const Project& source, const Project& target, bool onlyFilled);

} // namespace exchange
