#pragma once
// The evaluation of one formula in one cell. Formula::evaluate is the way in; the class is public
// so that INDIRECT-like callers and tests can reach operands (references) as well as values.

#include "office/formula/formula.h"
#include "office/formula/function_args.h"

#include <optional>
#include <vector>

namespace office::formula {

class Evaluator final : public EvalContext {
public:
    Evaluator(const Formula& f, const CellAddress& at, CellProvider& cells) : f_(f), at_(at), cells_(cells) {}

    // The formula's value as a cell shows it: Double, String, Boolean or Error (blank gives 0).
    Variant result();
    // The operand of a node: a reference stays a Reference, anything else a scalar.
    Operand operand(std::uint32_t id);
    // The single value of a node (references read, implicitly intersected).
    Variant value(std::uint32_t id);
    // The operand of a node in an array context: operators work element by element over ranges
    // and arrays, giving an Array; everything else as operand().
    Operand arrayOperand(std::uint32_t id);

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

    bool isMissingNode(std::uint32_t id) const { return f_.node(id).kind == NodeKind::Missing; }
    bool sawVolatile() const { return volatile_; }

private:
    std::optional<SheetId> sheetOf(const Node& n);
    Variant arithmetic(Op op, const Variant& l, const Variant& r);
    Operand call(const Node& n);
    std::optional<Array> asArray(const Operand& op);

    const Formula& f_;
    CellAddress at_;
    CellProvider& cells_;
    // Sheets named in the formula, looked up once per evaluation.
    std::vector<std::optional<std::optional<SheetId>>> sheetCache_;
    bool volatile_ = false;
};

} // namespace office::formula
