#pragma once
// How the program protects what it changes. Table sheets and "参数" are protected with the sheet
// password and the four options (drawing objects, contents, scenarios, formatting cells allowed);
// some sheets, "cs" among them, with the password alone, so formatting cells is not allowed. The
// workbook structure is protected with the workbook password alone.
//
// Each helper is one object-model call and passes its failure on: the caller's failure rule decides
// (as a rule skip(), since protecting a protected sheet fails).

#include "office/excel/handles.h"

#include <string_view>

namespace workbook {

inline constexpr std::string_view kSheetPassword = "7747fcsl59lxp7nk";
inline constexpr std::string_view kWorkbookPassword = "xufqxbcvmqwpdfmm#7543";

// With the four options.
void protectSheet(const office::xl::Worksheet& sheet);
// With the password alone.
void protectSheetPasswordOnly(const office::xl::Worksheet& sheet);
void unprotectSheet(const office::xl::Worksheet& sheet);

void protectWorkbook(const office::xl::Workbook& book);
void unprotectWorkbook(const office::xl::Workbook& book);

} // namespace workbook
