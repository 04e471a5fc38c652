#pragma once
// Loading and saving workbooks (xlsx and xltx alike: the content type, not the name, tells a
// template). Every failure is an office::Error whose description says what is wrong with which file.

#include "office/ooxml/package.h"
#include "office/ooxml/xlsx_model.h"

#include <string>
#include <string_view>

namespace office::ooxml {

inline constexpr std::string_view kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view kTemplateContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";

Workbook readWorkbook(const Package& package);
Workbook loadWorkbook(const std::string& path, const ZipLimits& limits = {});
Workbook loadWorkbookFromBytes(std::string_view bytes, const ZipLimits& limits = {});

// The file's bytes. Raises when the model cannot be written as a valid file (a bad sheet name, two
// sheets of one name, a style index out of range).
std::string workbookBytes(const Workbook& workbook);
// Saves atomically: the old file stays as it was when anything fails.
void saveWorkbook(const Workbook& workbook, const std::string& path);

// Whether a sheet name is one the file format accepts: 1 to 31 characters (UTF-16 units), none of
// : \ / ? * [ ], not starting or ending with an apostrophe.
bool isValidSheetName(std::string_view name);

} // namespace office::ooxml
