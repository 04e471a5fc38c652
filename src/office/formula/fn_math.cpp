// SUM, PRODUCT and the rounding family.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <cstdio>
#include <cstdlib>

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
