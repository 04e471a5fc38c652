#pragma once
// Shared by the fn_*.cpp files: reading arguments and walking the values they stand for.

#include "office/formula/coerce.h"
#include "office/formula/function_args.h"

#include <cmath>

namespace office::formula::fn {

// The single value of argument i (a reference gives its intersecting cell); Missing gives Empty.
inline Variant scalarArg(ArgList& args, std::size_t i, EvalContext& cx) { return scalarOf(args.eval(i), cx); }
inline bool hasArg(const ArgList& args, std::size_t i) { return i < args.size() && !args.isMissing(i); }

OrError<double> numberArg(ArgList& args, std::size_t i, EvalContext& cx);
// A number argument of the functions that came with the analysis add-in (EOMONTH, DEC2HEX …):
// they refuse a logical where the others take TRUE as 1.
OrError<double> strictNumberArg(ArgList& args, std::size_t i, EvalContext& cx);
OrError<std::string> textArg(ArgList& args, std::size_t i, EvalContext& cx);
OrError<bool> logicalArg(ArgList& args, std::size_t i, EvalContext& cx);

// Walks the values of one argument. A scalar is one "direct" value (typed into the call, which
// SUM and friends coerce); a reference gives its non-blank cells and an array its elements, both
// not direct (SUM and friends skip text and logicals there). `visit` returns false to stop.
template <class Visit>
void forEachValue(const Operand& op, EvalContext& cx, Visit visit)
{
    if (op.isMissing())
        return;
    if (op.isScalar()) {
        visit(op.scalar(), true);
        return;
    }
    if (op.isArray()) {
        const Array& a = op.array();
        for (long r = a.lowerRow(); r <= a.upperRow(); ++r)
            for (long c = a.lowerCol(); c <= a.upperCol(); ++c)
                if (!visit(a(r, c), false))
                    return;
        return;
    }
    bool go = true;
    for (const Area& area : op.reference().areas) {
        cx.forEachValue(area, [&](const CellAddress&, const Variant& v) { return go = visit(v, false); });
        if (!go)
            return;
    }
}

// Folds every number argument `i` stands for: numbers typed into the call (numeric text and
// logicals coerced, other text #VALUE!) and numbers in references (text and logicals ignored).
// The first error stops and is returned.
template <class Fold>
std::optional<CellError> foldNumbersOf(ArgList& args, std::size_t i, EvalContext& cx, Fold&& fold)
{
    std::optional<CellError> error;
    forEachValue(args.eval(i), cx, [&](const Variant& v, bool direct) {
        if (v.isError()) {
            error = v.error();
        } else if (direct) {
            auto d = toNumber(v);
            if (!d)
                error = d.error();
            else
                fold(*d);
        } else if (v.isNumber()) {
            fold(v.number());
        }
        return !error;
    });
    return error;
}

// The same over every argument. The first error wins.
template <class Fold>
std::optional<CellError> foldNumbers(ArgList& args, EvalContext& cx, Fold&& fold)
{
    for (std::size_t i = 0; i < args.size(); ++i)
        if (auto error = foldNumbersOf(args, i, cx, fold)) return error;
    return std::nullopt;
}

// Counts positions of a reference or array (blanks included).
std::size_t positionCount(const Operand& op);

// A value as a function result: non-finite numbers become #NUM!.
inline Operand number(double d) { return std::isfinite(d) ? Operand(d) : Operand(CellError::Num); }

} // namespace office::formula::fn
