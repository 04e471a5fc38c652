#pragma once
// Resolved references: what a formula's reference means once its sheet is known. The parsed form
// (relative offsets, sheet names as written) lives in ast.h; this is what the evaluator, the
// functions and the cell provider exchange.
//
// Rows and columns are 1-based, as the user sees them (row 1 = "1", column 1 = "A"): ROW(),
// COLUMN(), R1C1 text and the object model all count that way, so nobody converts.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace office::formula {

inline constexpr int kMaxRow = 65536; // rows 1 … 65536
inline constexpr int kMaxCol = 256;   // columns 1 … 256 (A … IV)

// A sheet as the cell provider knows it: an opaque pair the provider hands out and understands.
// `book` tells workbooks apart (the formula's own, other open workbooks, closed files read through
// their saved values); `sheet` a sheet inside it. The evaluator only compares and passes them back.
struct SheetId {
    std::uint32_t book = 0;
    std::uint32_t sheet = 0;
    friend auto operator<=>(const SheetId&, const SheetId&) = default;
};

struct CellAddress {
    SheetId sheet;
    int row = 1; // 1 … kMaxRow
    int col = 1; // 1 … kMaxCol
    friend auto operator<=>(const CellAddress&, const CellAddress&) = default;
};

// A rectangle of one sheet, corners inclusive and ordered (top <= bottom, left <= right).
// A whole column is rows 1 … kMaxRow, a whole row columns 1 … kMaxCol.
struct Area {
    SheetId sheet;
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    static Area cell(const CellAddress& a) { return {a.sheet, a.row, a.col, a.row, a.col}; }
    int rows() const { return bottom - top + 1; }
    int cols() const { return right - left + 1; }
    std::size_t size() const { return static_cast<std::size_t>(rows()) * static_cast<std::size_t>(cols()); }
    bool isCell() const { return top == bottom && left == right; }
    bool contains(const CellAddress& a) const
    {
        return a.sheet == sheet && a.row >= top && a.row <= bottom && a.col >= left && a.col <= right;
    }
    CellAddress topLeft() const { return {sheet, top, left}; }
    friend auto operator<=>(const Area&, const Area&) = default;
};

inline bool onGrid(int row, int col) { return row >= 1 && row <= kMaxRow && col >= 1 && col <= kMaxCol; }

} // namespace office::formula

template <>
struct std::hash<office::formula::SheetId> {
    std::size_t operator()(const office::formula::SheetId& s) const noexcept
    {
        return std::hash<std::uint64_t>{}((std::uint64_t{s.book} << 32) | s.sheet);
    }
};

template <>
struct std::hash<office::formula::CellAddress> {
    std::size_t operator()(const office::formula::CellAddress& a) const noexcept
    {
        const std::uint64_t rc = (std::uint64_t(a.row) << 9) | std::uint64_t(a.col);
        return std::hash<office::formula::SheetId>{}(a.sheet) * 0x9E3779B97F4A7C15ull ^ rc;
    }
};
