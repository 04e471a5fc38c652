#pragma once
// The batch marks shared by the numbering and quick-appraisal choosers: the tables a chooser
// offers (cs!C "√" in rows 9 to the list bound − 3) and the marks "√" in 参数!AA6:AA89 that record
// the user's choice for the run that follows.

#include "forms/list_controls.h"
#include "office/excel/handles.h"

#include <string>
#include <vector>

namespace tables {

// The names in 参数!B of the offered rows, in list order; an empty name does not end the list.
// Rows that cannot be read are passed over.
std::vector<std::string> offeredTables(const office::xl::Application& app);

// Clears 参数!AA6:AA89 and marks the first row of 参数!B6:B89 that matches each selected entry
// (letter case ignored). "参数" stays protected: only its unlocked cells take a mark.
void writeBatchMarks(const office::xl::Application& app, const forms::ListBox& list);

} // namespace tables
