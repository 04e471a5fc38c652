#pragma once
// The table transfer: carries a project's data from a source project workbook into the active one
// (the target), whose tables still stand as the template made them. Three commands use it: the
// export for division of work, the conversion of a declaration workbook and the first import.
//
//     if (!workbook::NewProjectWorkbook(cx)) return;          // the target becomes active
//     const auto missing = TransferProjectTables(cx, sourceName, TransferVariant::Export, true);
//     if (!missing.empty()) ShowTablesNotTransferred(cx, missing);
//
// Values, and the template's formulas: a source cell holding the formula that the target's template
// gives that cell keeps the formula (a carried table still calculates); any other source formula
// arrives as its value, as does a value typed over a template formula. The target keeps its formats.
// Every failing call is skipped; what did not arrive is returned so the caller can say so.

#include "shell/context.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class TransferVariant {
    Export,      // into a new project: list from row 8, marks always taken over
    Conversion,  // a declaration workbook into a new project: as the export, plus impairment inputs
    FirstImport, // into the user's empty project: list from row 9, tables marked exactly "√"
};

// What the first import shows while it runs: each table's name before its data moves, then the end
// of the list.
struct TransferProgress {
    std::function<void(const std::string& table)> tableStarting;
    std::function<void()> visitEnded;
};

inline constexpr std::string_view kImpairmentSheet = "资产减值准备";

// Moves the data of the workbook named `sourceName` into the active workbook. Ends with the target
// active on "参数" (protected with the password alone) and its structure protected. Returns the
// names of the tables whose data did not arrive: tables the source uses that the target does not
// list, tables either side lacks, refused value assignments, and "资产减值准备" when its inputs
// could not be copied.
std::vector<std::string> TransferProjectTables(shell::Context& cx, const std::string& sourceName,
                                               TransferVariant variant, bool takeOverMarks,
                                               const TransferProgress* progress = nullptr);

// "以下评估表的数据未能转入，请核实后手工补录：" and the names joined by "、" (exclamation icon,
// OK, "提示"). Nothing when the list is empty.
void ShowTablesNotTransferred(shell::Context& cx, const std::vector<std::string>& tables);

// What the callers say when the project template could not be opened into a new workbook.
void ShowProjectTemplateMissing(shell::Context& cx);

} // namespace exchange
