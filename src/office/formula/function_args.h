#pragma once
// What a worksheet function sees: its arguments (evaluated on demand) and the context of the
// evaluation. The evaluator implements ArgList and EvalContext; functions implement nothing else.

#include "office/automation/variant.h"
#include "office/formula/cell_provider.h"
#include "office/formula/reference.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace office::formula {

// One or more rectangles of cells; a union such as (A1:B2,D4) has two areas.
struct Reference {
    std::vector<Area> areas;
};

// An argument left out, as in F(a,,b).
struct Missing {
    friend bool operator==(Missing, Missing) = default;
};

// A value in flight between functions and operators: a scalar (Empty for a blank, Double, String,
// Boolean, Error), a reference whose cells are read only when needed, or an array. Missing only
// ever appears as an argument.
class Operand {
public:
    Operand() = default; // Empty scalar
    Operand(Missing m) : v_(m) {}
    Operand(Variant v) : v_(std::move(v)) {}
    Operand(double d) : v_(Variant(d)) {}
    Operand(int i) : v_(Variant(static_cast<double>(i))) {}
    Operand(bool b) : v_(Variant(b)) {}
    Operand(CellError e) : v_(Variant(e)) {}
    Operand(std::string s) : v_(Variant(std::move(s))) {}
    Operand(const char* s) : v_(Variant(s)) {}
    Operand(Reference r) : v_(std::move(r)) {}
    Operand(Area a) : v_(Reference{{std::move(a)}}) {}
    Operand(Array a) : v_(std::move(a)) {}

    bool isMissing() const { return std::holds_alternative<Missing>(v_); }
    bool isScalar() const { return std::holds_alternative<Variant>(v_); }
    bool isReference() const { return std::holds_alternative<Reference>(v_); }
    bool isArray() const { return std::holds_alternative<Array>(v_); }

    const Variant& scalar() const { return std::get<Variant>(v_); }
    const Reference& reference() const { return std::get<Reference>(v_); }
    const Array& array() const { return std::get<Array>(v_); }

private:
    std::variant<Variant, Missing, Reference, Array> v_;
};

// The evaluation a function runs in. The evaluator implements it; tests use a small fixture.
class EvalContext {
public:
    virtual ~EvalContext() = default;

    // The cell whose formula is being evaluated.
    virtual SheetId currentSheet() const = 0;
    virtual int currentRow() const = 0;
    virtual int currentCol() const = 0;

    // The (evaluated) value of a cell: Empty when blank, a formula's result otherwise.
    virtual Variant cell(const SheetId& sheet, int row, int col) = 0;
    // The non-blank cells of `area`, row by row, left to right (the provider's sparse walk);
    // `visit` returns false to stop. Functions that must see blanks count positions themselves.
    virtual void forEachValue(const Area& area, const CellProvider::Visitor& visit) = 0;
    // The part of `area` inside its sheet's used bounds, nullopt when it misses them, so that
    // whole columns cost only what is filled (COUNTBLANK, INDEX, MATCH walk positions).
    virtual std::optional<Area> usedPart(const Area& area) = 0;

    // Today as a 1900-system serial (whole days); the clock is the context's, so tests can set it.
    virtual double today() = 0;
    // A reference written as text (INDIRECT): A1 or R1C1 style relative to the current cell,
    // sheet-qualified or external ('<folder>/[file]Sheet'!A1). nullopt when it names nothing.
    virtual std::optional<Reference> resolveReference(std::string_view text, bool a1) = 0;
    // The formula must be recomputed on every recalculation.
    virtual void markVolatile() = 0;

    // The date and time now, as a 1900-system serial (NOW).
    virtual double now() { return today(); }
    // A number in [0, 1), another at every call.
    virtual double random() { return 0.5; }
    // See CellProvider: what SUBTOTAL leaves out.
    virtual bool holdsSubtotal(const CellAddress& cell)
    {
        (void)cell;
        return false;
    }
    virtual bool rowHidden(SheetId sheet, int row)
    {
        (void)sheet, (void)row;
        return false;
    }
    // A row a filter of the sheet hides, which SUBTOTAL leaves out in every form.
    virtual bool rowFiltered(SheetId sheet, int row)
    {
        (void)sheet, (void)row;
        return false;
    }
};

// A call's arguments. Evaluated only when asked for, so IF and IFERROR leave the untaken branch
// alone. eval() of a reference expression gives the Reference itself, not its value.
class ArgList {
public:
    virtual ~ArgList() = default;
    virtual std::size_t size() const = 0;
    // Whether argument i was left out (F(a,,b)), without evaluating it.
    virtual bool isMissing(std::size_t i) const = 0;
    virtual Operand eval(std::size_t i) = 0;
    // Argument i evaluated as an array formula would: operators applied element by element over
    // ranges and arrays ((A1:A3>1)*B1:B3 gives three values). SUMPRODUCT reads its arguments so.
    virtual Operand evalArray(std::size_t i) { return eval(i); }
};

// ArgList over values already computed (constant arguments, tests).
class ValueArgs final : public ArgList {
public:
    explicit ValueArgs(std::vector<Operand> args) : args_(std::move(args)) {}
    std::size_t size() const override { return args_.size(); }
    bool isMissing(std::size_t i) const override { return args_.at(i).isMissing(); }
    Operand eval(std::size_t i) override { return args_.at(i); }

private:
    std::vector<Operand> args_;
};

// The single value an operand stands for where one value is wanted: a one-cell reference gives
// its cell; a taller or wider area is intersected with the current row or column (#VALUE! when
// that misses or several areas are given); an array gives its first element; Missing gives Empty.
Variant scalarOf(const Operand& op, EvalContext& cx);

} // namespace office::formula
