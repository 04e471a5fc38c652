#pragma once
// The failures of the spreadsheet engine: each is office::Error 1004 (the number the spreadsheet
// object model raises) with a description saying what was refused.

#include <string_view>

namespace office::calc {

namespace why {
inline constexpr std::string_view ProtectedCell =
    "The cell or chart you are trying to change is protected and therefore read-only.";
inline constexpr std::string_view ProtectedSheet = "The sheet is protected: this change is not allowed.";
inline constexpr std::string_view ProtectedStructure = "The workbook's structure is protected: sheets cannot "
                                                       "be added, deleted, moved, renamed, shown or hidden.";
inline constexpr std::string_view WrongPassword = "The password you supplied is not correct.";
inline constexpr std::string_view OffGrid =
    "To prevent possible loss of data, nonblank cells cannot be shifted off the worksheet.";
inline constexpr std::string_view OutsideGrid = "The area lies outside the worksheet.";
inline constexpr std::string_view PartialMerge = "Cannot change part of a merged cell.";
inline constexpr std::string_view LastVisibleSheet =
    "A workbook must contain at least one visible worksheet.";
inline constexpr std::string_view HiddenSheet = "A hidden sheet cannot be selected or activated.";
inline constexpr std::string_view BadSheetName =
    "The sheet name is empty, longer than 31 characters, or holds one of : \\ / ? * [ ] or a leading or "
    "trailing apostrophe.";
inline constexpr std::string_view DuplicateSheetName =
    "That name is already taken by another sheet of this workbook.";
inline constexpr std::string_view NoSuchSheet = "Subscript out of range: no such sheet.";
inline constexpr std::string_view BadName = "The name is not valid.";
inline constexpr std::string_view NoFormulas = "Formulas cannot be entered here.";
inline constexpr std::string_view BadValue = "The value is out of range.";
inline constexpr std::string_view BadArea = "The area does not fit the grid.";
inline constexpr std::string_view AreaTooLarge =
    "The area is too large for this change; use whole rows or columns.";
inline constexpr std::string_view TextTooLong = "Text values are limited to 32,767 characters.";
} // namespace why

[[noreturn]] void fail(std::string_view description);

} // namespace office::calc
