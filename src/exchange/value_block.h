#pragma once
// A table's block of cells as the transfers carry it: the source's values, except where a source
// cell holds the very formula that the template gives that cell. There the formula itself arrives,
// so that a carried table still calculates (净值 follows a changed 成新率, the totals follow 净值).
// A value the appraiser typed over the template formula, and any other formula, arrive as values.
// Each block is read and written whole: one assignment per range.

#include "office/excel/handles.h"

namespace exchange {

namespace xl = office::xl;

// What `to` receives from `from` (the same size, at the same address): the source's values as they
// are (texts kept as texts), and the formula where the source cell holds the formula that the target
// cell holds, which is the template's.
office::Variant carriedBlock(const xl::Range& from, const xl::Range& to);

// What a backup keeps of `from` at the same address of a sheet without formulas: its values, and the
// formula where a cell holds its column's formula in `model`, one row of the same columns that
// carries the template formulas (the table's hidden spare page), so that the backup brings them
// back into a new project.
office::Variant backedUpBlock(const xl::Range& from, const xl::Range& model);

} // namespace exchange
