// SUM, PRODUCT and the rounding family.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace office::formula::fn {
namespace {

// x scaled by 10^digits, cleaned to 15 significant digits so that 2.675 * 100 is 267.5, not
// 267.49999999999997: the spreadsheet rounds the decimal number the user sees.
double scaled(double x, int digits)
{
    const double y = digits >= 0 ? x * std::pow(10.0, digits) : x / std::pow(10.0, -digits);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", y);
    return std::strtod(buf, nullptr);
}

double unscaled(double y, int digits)
{
    return digits >= 0 ? y / std::pow(10.0, digits) : y * std::pow(10.0, -digits);
}

enum class Rounding { HalfAway, Up, Down };

Operand roundWith(ArgList& args, EvalContext& cx, Rounding mode, bool digitsOptional)
{
    auto x = numberArg(args, 0, cx);
    if (!x)
        return x.error();
    double digits = 0;
    if (!digitsOptional || hasArg(args, 1)) {
        auto d = numberArg(args, 1, cx);
        if (!d)
            return d.error();
        digits = std::trunc(*d);
    }
    if (*x == 0)
        return 0.0;
    // Beyond 15 significant digits there is nothing left to round.
    if (digits > 15 - std::floor(std::log10(std::fabs(*x))))
        return *x;
    if (digits < -308)
        return 0.0;
    const int n = static_cast<int>(digits);
    const double y = scaled(*x, n);
    const double m = std::fabs(y);
    double r = mode == Rounding::HalfAway ? std::floor(m + 0.5) : mode == Rounding::Up ? std::ceil(m) : std::floor(m);
    return number(std::copysign(unscaled(r, n), *x));
}

} // namespace

Operand Sum(ArgList& args, EvalContext& cx)
{
    double total = 0;
    if (auto e = foldNumbers(args, cx, [&](double d) { total += d; }))
        return *e;
    return number(total);
}

Operand Product(ArgList& args, EvalContext& cx)
{
    double total = 1;
    bool any = false;
    if (auto e = foldNumbers(args, cx, [&](double d) { total *= d, any = true; }))
        return *e;
    return number(any ? total : 0.0);
}

Operand Abs(ArgList& args, EvalContext& cx)
{
    auto x = numberArg(args, 0, cx);
    return x ? Operand(std::fabs(*x)) : Operand(x.error());
}

// INT and TRUNC both read the number at 15 significant digits first, as the spreadsheet shows it:
// 0.29*100 is 28.999999999999996 in binary, and both give 29.
Operand Int(ArgList& args, EvalContext& cx)
{
    auto x = numberArg(args, 0, cx);
    if (!x)
        return x.error();
    if (*x == 0 || !std::isfinite(*x))
        return number(*x);
    const double y = std::fabs(*x) < 1e15 ? scaled(*x, 0) : *x;
    return number(std::floor(y));
}

Operand Mod(ArgList& args, EvalContext& cx)
{
    auto a = numberArg(args, 0, cx);
    if (!a)
        return a.error();
    auto b = numberArg(args, 1, cx);
    if (!b)
        return b.error();
    if (*b == 0)
        return CellError::Div0;
    // The result takes the divisor's sign: MOD(-1, 3) is 2, MOD(1, -3) is -2.
    double r = std::fmod(*a, *b);
    if (r != 0 && (r < 0) != (*b < 0))
        r += *b;
    // A remainder within a few units in the last place of 0 or of the divisor is the binary
    // residue of a division that comes out even in decimals: MOD(2, 0.1) is 0, not
    // 0.0999999999999999. A remainder farther off is kept as the division left it (MOD(5, 1E-10)
    // is 9.99998178390134E-11 in the spreadsheet too).
    const double slack = std::fabs(*b) * 4e-15;
    if (std::fabs(r) <= slack || std::fabs(*b - r) <= slack)
        r = 0;
    return number(r);
}

Operand Round(ArgList& args, EvalContext& cx) { return roundWith(args, cx, Rounding::HalfAway, false); }
Operand RoundUp(ArgList& args, EvalContext& cx) { return roundWith(args, cx, Rounding::Up, false); }
Operand RoundDown(ArgList& args, EvalContext& cx) { return roundWith(args, cx, Rounding::Down, false); }
Operand Trunc(ArgList& args, EvalContext& cx) { return roundWith(args, cx, Rounding::Down, true); }

} // namespace office::formula::fn

namespace office::formula::fn {
namespace {

// A function of one number whose result must be finite (#NUM! otherwise).
template <class F> Operand unary(ArgList& args, EvalContext& cx, F f)
{
    auto x = numberArg(args, 0, cx);
    if (!x) return x.error();
    return number(f(*x));
}

// The two numbers of a call, or the first error.
std::optional<CellError> twoNumbers(ArgList& args, EvalContext& cx, double& a, double& b)
{
    auto x = numberArg(args, 0, cx);
    if (!x) return x.error();
    auto y = numberArg(args, 1, cx);
    if (!y) return y.error();
    a = *x, b = *y;
    return std::nullopt;
}

// QUOTIENT and MROUND read their numbers more strictly than the rest: a left-out argument is
// #N/A and a logical #VALUE!, as the spreadsheet gives.
std::optional<CellError> twoStrictNumbers(ArgList& args, EvalContext& cx, double& a, double& b)
{
    double* out[2] = {&a, &b};
    for (std::size_t i = 0; i < 2; ++i) {
        if (args.isMissing(i)) return CellError::NA;
        const Variant v = scalarArg(args, i, cx);
        if (v.isBoolean()) return CellError::Value;
        auto d = toNumber(v);
        if (!d) return d.error();
        *out[i] = *d;
    }
    return std::nullopt;
}

} // namespace

Operand Pi(ArgList&, EvalContext&)
{
    return 3.14159265358979323846;
}

Operand Sqrt(ArgList& args, EvalContext& cx)
{
    return unary(args, cx, [](double x) { return x < 0 ? std::nan("") : std::sqrt(x); });
}

Operand Exp(ArgList& args, EvalContext& cx)
{
    // the spreadsheet has no subnormal numbers: what lies below the smallest normal one is 0
    return unary(args, cx, [](double x) {
        const double y = std::exp(x);
        return y < std::numeric_limits<double>::min() ? 0.0 : y;
    });
}

Operand Ln(ArgList& args, EvalContext& cx)
{
    return unary(args, cx, [](double x) { return x <= 0 ? std::nan("") : std::log(x); });
}

Operand Log10(ArgList& args, EvalContext& cx)
{
    return unary(args, cx, [](double x) { return x <= 0 ? std::nan("") : std::log10(x); });
}

Operand Log(ArgList& args, EvalContext& cx)
{
    auto x = numberArg(args, 0, cx);
    if (!x) return x.error();
    double base = 10;
    if (hasArg(args, 1)) {
        auto b = numberArg(args, 1, cx);
        if (!b) return b.error();
        base = *b;
    }
    if (*x <= 0 || base <= 0) return CellError::Num;
    if (base == 1) return CellError::Div0;
    return number(base == 10 ? std::log10(*x) : std::log(*x) / std::log(base));
}

Operand Power(ArgList& args, EvalContext& cx)
{
    double a = 0, b = 0;
    if (auto e = twoNumbers(args, cx, a, b)) return *e;
    if (a == 0 && b == 0) return CellError::Num;
    if (a == 0 && b < 0) return CellError::Div0;
    return number(std::pow(a, b));
}

// The integer part of the quotient, toward zero: QUOTIENT(-5, 2) is -2.
Operand Quotient(ArgList& args, EvalContext& cx)
{
    double a = 0, b = 0;
    if (auto e = twoStrictNumbers(args, cx, a, b)) return *e;
    if (b == 0) return CellError::Div0;
    const double q = a / b;
    return number(std::fabs(q) < 1e15 ? std::trunc(scaled(q, 0)) : std::trunc(q));
}

// The multiple of `multiple` nearest to the number, halves away from zero; both of one sign.
Operand MRound(ArgList& args, EvalContext& cx)
{
    double a = 0, m = 0;
    if (auto e = twoStrictNumbers(args, cx, a, m)) return *e;
    if (m == 0 || a == 0) return 0.0;
    if ((a < 0) != (m < 0)) return CellError::Num;
    // The quotient at 15 digits, so that 2.675 / 0.01 is 267.5 and rounds up as it reads.
    const double q = scaled(a / m, 0);
    const double n = std::floor(std::fabs(q) + 0.5);
    return number(std::copysign(n, q) * m);
}

} // namespace office::formula::fn

namespace office::formula::fn {

// SUMPRODUCT(array1, …): the sum of the products of corresponding elements; the arguments are
// read as arrays, so (A1:A9>0)*B1:B9 works element by element. Elements other than numbers count
// as 0; arrays of different shapes are #VALUE!.
Operand SumProduct(ArgList& args, EvalContext& cx)
{
    std::vector<Array> arrays;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Operand op = args.evalArray(i);
        if (op.isArray()) {
            arrays.push_back(op.array());
        } else if (op.isReference()) {
            if (op.reference().areas.size() != 1) return CellError::Value;
            const Area& a = op.reference().areas.front();
            if (a.size() > (std::size_t{1} << 20)) return CellError::Num;
            Array out(a.rows(), a.cols());
            cx.forEachValue(a, [&](const CellAddress& at, const Variant& v) {
                out(at.row - a.top + 1, at.col - a.left + 1) = v;
                return true;
            });
            arrays.push_back(std::move(out));
        } else {
            Array one(1, 1);
            one(1, 1) = scalarOf(op, cx);
            arrays.push_back(std::move(one));
        }
        if (arrays.back().rows() != arrays.front().rows() || arrays.back().cols() != arrays.front().cols())
            return CellError::Value;
    }
    double total = 0;
    const Array& first = arrays.front();
    for (long r = 0; r < first.rows(); ++r)
        for (long c = 0; c < first.cols(); ++c) {
            double product = 1;
            for (const Array& a : arrays) {
                const Variant& v = a(a.lowerRow() + r, a.lowerCol() + c);
                if (v.isError()) return v.error();
                product *= v.isNumber() ? v.number() : 0.0;
            }
            total += product;
        }
    return number(total);
}

namespace {

// The spreadsheet gives up on angles from 2^27 on, where reducing them by 2*pi loses the digits
// that decide the result.
constexpr double kLargestAngle = 134217728.0;

template <class F> Operand trigonometric(ArgList& args, EvalContext& cx, F f)
{
    auto x = numberArg(args, 0, cx);
    if (!x) return x.error();
    if (std::fabs(*x) >= kLargestAngle) return CellError::Num;
    return number(f(*x));
}

} // namespace

Operand Sin(ArgList& args, EvalContext& cx)
{
    return trigonometric(args, cx, [](double x) { return std::sin(x); });
}

Operand Cos(ArgList& args, EvalContext& cx)
{
    return trigonometric(args, cx, [](double x) { return std::cos(x); });
}

Operand Tan(ArgList& args, EvalContext& cx)
{
    return trigonometric(args, cx, [](double x) { return std::tan(x); });
}

Operand Radians(ArgList& args, EvalContext& cx)
{
    return unary(args, cx, [](double x) { return x * (3.14159265358979323846 / 180.0); });
}

Operand Degrees(ArgList& args, EvalContext& cx)
{
    return unary(args, cx, [](double x) { return x * (180.0 / 3.14159265358979323846); });
}

Operand Rand(ArgList&, EvalContext& cx)
{
    cx.markVolatile();
    return cx.random();
}

Operand RandBetween(ArgList& args, EvalContext& cx)
{
    cx.markVolatile();
    double bottom = 0, top = 0;
    if (auto error = twoNumbers(args, cx, bottom, top)) return *error;
    const double lo = std::ceil(bottom), hi = std::floor(top);
    if (lo > hi) return CellError::Num;
    return std::min(hi, lo + std::floor(cx.random() * (hi - lo + 1)));
}

} // namespace office::formula::fn
