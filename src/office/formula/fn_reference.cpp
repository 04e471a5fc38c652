// OFFSET, ADDRESS and SINGLE: references moved and resized, references written as text, and the
// one value of a range.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"
#include "office/formula/sheet_text.h"

namespace office::formula::fn {
namespace {

std::string columnLetters(int col)
{
    std::string s;
    for (; col > 0; col = (col - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (col - 1) % 26));
    return s;
}

} // namespace

// OFFSET(reference, rows, cols, [height], [width]): the reference moved by rows and cols, with
// the given size (the reference's own by default); #REF! off the grid.
Operand Offset(ArgList& args, EvalContext& cx)
{
    cx.markVolatile();
    const Operand base = args.eval(0);
    if (base.isScalar() && base.scalar().isError()) return base.scalar().error();
    if (!base.isReference()) return CellError::Value;
    if (base.reference().areas.size() != 1) return CellError::Value;
    const Area& a = base.reference().areas.front();
    double v[4] = {0, 0, static_cast<double>(a.rows()), static_cast<double>(a.cols())};
    for (std::size_t i = 1; i <= 4; ++i) {
        if (!hasArg(args, i)) continue;
        auto d = numberArg(args, i, cx);
        if (!d) return d.error();
        // Sizes are truncated too, but a size between 0 and 1 is one cell, not none.
        v[i - 1] = i >= 3 && *d != 0 && std::fabs(*d) < 1 ? std::copysign(1.0, *d) : std::trunc(*d);
    }
    const double height = v[2], width = v[3];
    if (height == 0 || width == 0) return CellError::Ref;
    double top = a.top + v[0], left = a.left + v[1];
    double bottom = top + height + (height > 0 ? -1 : 1), right = left + width + (width > 0 ? -1 : 1);
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    if (top < 1 || left < 1 || bottom > kMaxRow || right > kMaxCol) return CellError::Ref;
    return Area{a.sheet, static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                static_cast<int>(right)};
}

// ADDRESS(row, column, [kind], [a1], [sheet]): kind 1 absolute, 2 absolute row, 3 absolute
// column, 4 relative; R1C1 relative parts are written as offsets in brackets.
Operand Address(ArgList& args, EvalContext& cx)
{
    double v[3] = {0, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i == 2 && !hasArg(args, i)) continue;
        auto d = numberArg(args, i, cx);
        if (!d) return d.error();
        v[i] = std::trunc(*d);
    }
    bool a1 = true;
    if (hasArg(args, 3)) {
        auto b = logicalArg(args, 3, cx);
        if (!b) return b.error();
        a1 = *b;
    }
    const double row = v[0], col = v[1], kind = v[2];
    if (row < 1 || col < 1 || row > kMaxRow || col > kMaxCol || kind < 1 || kind > 4) return CellError::Value;
    const bool absRow = kind == 1 || kind == 2, absCol = kind == 1 || kind == 3;
    const int r = static_cast<int>(row), c = static_cast<int>(col);
    std::string out;
    if (hasArg(args, 4)) {
        auto sheet = textArg(args, 4, cx);
        if (!sheet) return sheet.error();
        if (!sheet->empty()) out = sheetPrefix(SheetName{{}, *sheet});
    }
    if (a1) {
        out += (absCol ? "$" : "") + columnLetters(c) + (absRow ? "$" : "") + std::to_string(r);
    } else {
        out += "R" + (absRow ? std::to_string(r) : "[" + std::to_string(r) + "]");
        out += "C" + (absCol ? std::to_string(c) : "[" + std::to_string(c) + "]");
    }
    return out;
}

} // namespace office::formula::fn

namespace office::formula::fn {

// SINGLE(range), written @range in the grid: the one value implicit intersection gives.
Operand Single(ArgList& args, EvalContext& cx) { return scalarOf(args.eval(0), cx); }

} // namespace office::formula::fn
