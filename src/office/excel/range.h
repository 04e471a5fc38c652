#pragma once
// Range: an area of one sheet, and every member the commands call on it. Whether it was made by
// Rows or Columns decides what Count and Item count (Rows.Count is 65536).
//
// The addressing grammar is the engine's (calc::parseA1): letters in either case, optional "$",
// "A1", "b3:D11", whole rows "2:7", whole columns "L:CY"; "i0", "[8" or letters beyond IV fail.

#include "office/excel/core.h"

namespace office::excel {

class Range : public Object {
public:
    enum class Kind { Cells, Rows, Columns };
    Range(SheetRef ref, calc::Range area, Kind kind = Kind::Cells) : ref_(std::move(ref)), area_(area), kind_(kind) {}
    const MemberTable& members() const override;

    const SheetRef& ref() const { return ref_; }
    const calc::Range& area() const { return area_; }
    Kind kind() const { return kind_; }

private:
    SheetRef ref_;
    calc::Range area_;
    Kind kind_;
};

// The members that make ranges, shared by Application, Worksheet and Range. `base` is the area the
// arguments count from (the whole sheet for a worksheet).
//   Range("A1"), Range("A1:B2"), Range(cell1, cell2) with texts or Range objects
ObjectRef rangeOf(const SheetRef& ref, const calc::Range& base, const Params& p);
//   Cells, Cells(r, c) (c may be letters), Cells(i)
ObjectRef cellsOf(const SheetRef& ref, const calc::Range& base, const Params& p);
//   Rows, Rows(n), Rows("a:b")
ObjectRef rowsOf(const SheetRef& ref, const calc::Range& base, const Params& p);
//   Columns, Columns(n), Columns("C"), Columns("L:CY")
ObjectRef columnsOf(const SheetRef& ref, const calc::Range& base, const Params& p);

// The value a reader of a cell sees: the constant or the formula's result, a Date for a number in
// a date-formatted cell.
Variant cellValue(const calc::Workbook& wb, const calc::Sheet& sheet, calc::CellPos p);

} // namespace office::excel
