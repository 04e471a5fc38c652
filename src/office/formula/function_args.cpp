#include "office/formula/function_args.h"

namespace office::formula {

Variant scalarOf(const Operand& op, EvalContext& cx)
{
    if (op.isScalar())
        return op.scalar();
    if (op.isMissing())
        return {};
    if (op.isArray()) {
        const Array& a = op.array();
        if (a.rows() == 0 || a.cols() == 0)
            return CellError::Value;
        return a(a.lowerRow(), a.lowerCol());
    }
    const auto& areas = op.reference().areas;
    if (areas.size() != 1)
        return CellError::Value;
    const Area& a = areas.front();
    if (a.isCell())
        return cx.cell(a.sheet, a.top, a.left);
    // Implicit intersection: the cell of the area in the formula's own row or column.
    int row = a.top, col = a.left;
    if (a.rows() > 1) {
        row = cx.currentRow();
        if (row < a.top || row > a.bottom)
            return CellError::Value;
    }
    if (a.cols() > 1) {
        col = cx.currentCol();
        if (col < a.left || col > a.right)
            return CellError::Value;
    }
    return cx.cell(a.sheet, row, col);
}

} // namespace office::formula
