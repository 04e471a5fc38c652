#pragma once
// The parsed form of a formula: a flat array of nodes (children listed by index), references kept
// relative to the formula's cell the way R1C1 writes them. Two cells holding "the same formula"
// after a fill or a copy share one tree.

#include "office/automation/variant.h"

#include <cstdint>
#include <string>

namespace office::formula {

struct FunctionInfo;

// One coordinate of a reference: a 1-based row or column when absolute, an offset from the
// formula's cell when relative.
struct Coord {
    int value = 0;
    bool absolute = false;

    // The row or column it names from `base`. A relative offset that runs off the grid wraps round,
    // as typed R1C1 references do (R[-1]C in row 1 is the last row).
    int resolve(int base, int max) const
    {
        if (absolute)
            return value;
        int v = (base - 1 + value) % max;
        if (v < 0)
            v += max;
        return v + 1;
    }
    friend bool operator==(const Coord&, const Coord&) = default;
};

struct CellRef {
    Coord row;
    Coord col;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// What an Area node spans: a rectangle between two cells, whole rows (only the rows of its
// corners count) or whole columns (only the columns).
enum class AreaShape : std::uint8_t { Cells, Rows, Cols };

// A sheet qualifier as written: `book` is empty for a sheet of the formula's own workbook,
// otherwise the workbook's path or file name ("/data/分公司A.xls", "a.xls"), separators as "/".
struct SheetName {
    std::string book;
    std::string sheet;
    friend bool operator==(const SheetName&, const SheetName&) = default;
};

enum class NodeKind : std::uint8_t {
    Number,   // number
    Text,     // text index
    Logical,  // number: 0 or 1
    Error,    // number: the CellError code; may carry a sheet (Sheet1!#REF!)
    Missing,  // an argument left out
    Cell,     // a; may carry a sheet
    Area,     // a..b with shape; may carry a sheet
    Name,     // text: a defined name; may carry a sheet
    Function, // text: the name as printed; fn: the function, nullptr when unknown; children: arguments
    Unary,    // op Neg or Plus; one child
    Percent,  // one child
    Binary,   // op; two children
    Paren,    // one child, kept so that printing gives the text back
    Union,    // two or more reference children, written inside parentheses: (A1,B2:C3)
    Array,    // an array constant {1,2;3,4}: number = columns; children: the elements row by row
};

enum class Op : std::uint8_t { None, Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, Range, Neg, Plus };

struct Node {
    NodeKind kind = NodeKind::Number;
    Op op = Op::None;
    AreaShape shape = AreaShape::Cells;
    std::int32_t sheet = -1;   // index into Formula::sheetNames(); -1 = the formula's own sheet
    std::uint32_t text = 0;    // index into Formula::texts()
    std::uint32_t first = 0;   // first child's position in Formula::children()
    std::uint32_t count = 0;   // number of children
    double number = 0;
    CellRef a, b;
    const FunctionInfo* fn = nullptr;
    friend bool operator==(const Node&, const Node&) = default;
};

// The text of an operator as written.
const char* opText(Op op);

} // namespace office::formula
