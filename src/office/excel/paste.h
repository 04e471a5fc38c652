#pragma once
// The application's pending copy: Range.Copy takes a snapshot of the source, Worksheet.Paste and
// Range.PasteSpecial put it down, Rows(k).Insert inserts it when it holds whole rows.

#include "office/excel/core.h"

namespace office::excel {

class Range;

// Copy without a destination: the snapshot becomes the pending copy. With one: pasted at once,
// and the pending copy stays as it was.
void copyRange(const Range& source, const Variant& destination);
// Worksheet.Paste: the pending copy with its own shape at the destination's top-left cell, or at
// the selection of the sheet (which must then be active). Fails when nothing is pending.
void pasteInto(const SheetRef& sheet, const Variant& destination);
// Range.PasteSpecial: everything, or values alone (formulas arrive as their results).
void pasteSpecial(const Range& destination, int what);

} // namespace office::excel
