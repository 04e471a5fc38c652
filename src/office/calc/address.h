#pragma once
// Cell positions, rectangular areas and their A1 text. Rows and columns are 1-based, as the object
// model counts them, on the fixed grid of 65,536 rows by 256 columns (A…IV).

#include <optional>
#include <string>
#include <string_view>

namespace office::calc {

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxCols = 256;

struct CellPos
{
    int row = 1;
    int col = 1;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// An area of the grid; first <= last on both axes once made by one of the factories.
struct Range
{
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;

    static Range cell(int row, int col) { return {row, col, row, col}; }
    static Range cell(CellPos p) { return {p.row, p.col, p.row, p.col}; }
    static Range rows(int first, int last) { return {first, 1, last, kMaxCols}; }
    static Range cols(int first, int last) { return {1, first, kMaxRows, last}; }
    static Range sheet() { return {1, 1, kMaxRows, kMaxCols}; }

    int rowCount() const { return row2 - row1 + 1; }
    int colCount() const { return col2 - col1 + 1; }
    bool wholeRows() const { return col1 == 1 && col2 == kMaxCols; }
    bool wholeCols() const { return row1 == 1 && row2 == kMaxRows; }
    bool isCell() const { return row1 == row2 && col1 == col2; }
    CellPos topLeft() const { return {row1, col1}; }
    bool contains(CellPos p) const
    {
        return p.row >= row1 && p.row <= row2 && p.col >= col1 && p.col <= col2;
    }
    bool contains(const Range& o) const
    {
        return o.row1 >= row1 && o.row2 <= row2 && o.col1 >= col1 && o.col2 <= col2;
    }
    bool intersects(const Range& o) const
    {
        return o.row1 <= row2 && o.row2 >= row1 && o.col1 <= col2 && o.col2 >= col1;
    }
    friend bool operator==(const Range&, const Range&) = default;
};

bool validPos(CellPos p);
bool validRange(const Range& r);

// "A" → 1, "iv" → 256; nullopt for anything that is not a column of the grid.
std::optional<int> parseColumnLetters(std::string_view letters);
std::string columnLetters(int col);

// A1 text of an area: "A1", "A8:H83", whole rows "2:7", whole columns "L:CY"; with absolute=true
// every part gets a "$" ("$A$8:$H$83", "$2:$7").
std::string formatA1(const Range& r, bool absolute = false);

// Reads an A1 address or area as the object model takes it: letters in either case, optional "$"
// on each part, "A1", "b3:D11", "2:2", "L:CY". Nothing else is accepted ("i0", "[8", "8", "IW1",
// a sheet prefix): nullopt. The corners are put in order.
std::optional<Range> parseA1(std::string_view text);

} // namespace office::calc
