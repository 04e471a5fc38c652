#pragma once
// The evaluation of one formula in one cell. Formula::evaluate is the way in; the class is public
// so that INDIRECT-like callers and tests can reach operands (references) as well as values.

#include "office/formula/formula.h"
#include "office/formula/function_args.h"

#include <optional>
#include <vector>

namespace office::formula {

// The element at (row, col), counted from 1, of an array spread over a larger one: a single row or
// column repeats, positions past the end are #N/A.
Variant elementAt(const Array& a, long row, long col);

class Evaluator final : public EvalContext {
public:
    Evaluator(const Formula& f, const CellAddress& at, CellProvider& cells) : f_(f), at_(at), cells_(cells) {}

    // The formula's value as a cell shows it: Double, String, Boolean or Error (blank gives 0).
    Variant result();
    // The operand of a node: a reference stays a Reference, anything else a scalar.
    Operand operand(std::uint32_t id);
    // The single value of a node (references read, implicitly intersected).
    Variant value(std::uint32_t id);
    // The operand of a node in an array context: operators and functions work element by element
    // over ranges and arrays, giving an Array; a reference alone stays a Reference.
    Operand arrayOperand(std::uint32_t id);
    // The value this cell shows of an array formula entered over a range.
    Variant arrayFormulaResult(const Formula::ArrayPlace& place);

    // Whether operators and functions may meet arrays: inside an array context, or in a formula
    // holding an array constant.
    bool arrays() const { return arrayDepth_ > 0 || f_.holdsArrayConstant(); }
    // Whether ranges are read as arrays where one value is wanted (an array context), rather than
    // intersected with the formula's row or column.
    bool rangesAsArrays() const { return arrayDepth_ > 0; }
    // The values of an array, or of a reference to one area; nullopt for anything else.
    std::optional<Array> asArray(const Operand& op);
    // The element at (row, col) of what an operand gives over an array's positions: an array's or
    // a range's element (repeated when it is a single row or column), a single value everywhere.
    Variant elementOf(const Operand& op, long row, long col);

    // The rectangle a reference node names from this cell, nullopt when its sheet is unknown.
    std::optional<Area> areaOf(const Node& n);

    // EvalContext
    SheetId currentSheet() const override { return at_.sheet; }
    int currentRow() const override { return at_.row; }
    int currentCol() const override { return at_.col; }
    Variant cell(const SheetId& sheet, int row, int col) override;
    void forEachValue(const Area& area, const CellProvider::Visitor& visit) override;
    std::optional<Area> usedPart(const Area& area) override;
    double today() override;
    std::optional<Reference> resolveReference(std::string_view text, bool a1) override;
    void markVolatile() override { volatile_ = true; }
    double now() override { return cells_.now(); }
    double random() override { return cells_.random(); }
    bool holdsSubtotal(const CellAddress& cell) override { return cells_.holdsSubtotal(cell); }
    bool rowHidden(SheetId sheet, int row) override { return cells_.rowHidden(sheet, row); }
    bool rowFiltered(SheetId sheet, int row) override { return cells_.rowFiltered(sheet, row); }

    bool isMissingNode(std::uint32_t id) const { return f_.node(id).kind == NodeKind::Missing; }
    bool sawVolatile() const { return volatile_; }

private:
    std::optional<SheetId> sheetOf(const Node& n);
    Variant arithmetic(Op op, const Variant& l, const Variant& r);
    Operand elementwise(const Node& n);
    Operand call(const Node& n);

    const Formula& f_;
    CellAddress at_;
    CellProvider& cells_;
    // Sheets named in the formula, looked up once per evaluation.
    std::vector<std::optional<std::optional<SheetId>>> sheetCache_;
    bool volatile_ = false;
    int arrayDepth_ = 0;
};

} // namespace office::formula
