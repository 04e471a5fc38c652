#pragma once
// A1 cell addresses of the file format: rows and columns count from 1; column 16384 is "XFD".

#include <optional>
#include <string>
#include <string_view>

namespace office::ooxml {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellRef
{
    int row = 1;
    int col = 1;
    friend auto operator<=>(const CellRef&, const CellRef&) = default;
};

struct CellRange
{
    CellRef first;
    CellRef last;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// "AB" -> 28; nullopt for anything but 1-3 letters within the sheet.
std::optional<int> parseColumn(std::string_view letters);
std::string columnName(int col);
// "B3", "$B$3" -> {3, 2}; nullopt when not an address inside the sheet.
std::optional<CellRef> parseCellRef(std::string_view text);
std::string cellName(CellRef ref);
// "A1:C4" or a single "B2"; nullopt when malformed. The corners are put in order.
std::optional<CellRange> parseRange(std::string_view text);
std::string rangeName(const CellRange& range); // "B2" for a single cell

// A formula with its relative references moved by (rows, cols), as a formula copied from one cell
// to another moves: used to expand shared formulas. Absolute parts ($) stay; strings, sheet names
// in quotes and function names are left alone. A reference pushed off the sheet becomes #REF!.
std::string shiftFormula(std::string_view formula, int rows, int cols);

} // namespace office::ooxml
