// The time value of money, as the income approach uses it: PV, FV, PMT, NPER, RATE, NPV, IRR.
// Cash paid out is negative, received positive; `type` 1 puts payments at the start of periods.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <vector>

namespace office::formula::fn {
namespace {

// The numbers of arguments first … first+count-1, a left-out optional one taken as 0.
OrError<std::vector<double>> numberArgs(ArgList& args, std::size_t first, std::size_t count, EvalContext& cx)
{
    std::vector<double> out;
    for (std::size_t i = first; i < first + count; ++i) {
        if (!hasArg(args, i)) {
            out.push_back(0);
            continue;
        }
        auto d = numberArg(args, i, cx);
        if (!d) return d.error();
        out.push_back(*d);
    }
    return out;
}

// (1+r)^n and the annuity factor ((1+r)^n - 1)/r, with the limit n at r = 0.
struct Growth
{
    double compound, annuity;
};
Growth growth(double rate, double nper)
{
    if (rate == 0) return {1, nper};
    const double c = std::pow(1 + rate, nper);
    return {c, (c - 1) / rate};
}

// pv·(1+r)^n + pmt·(1+r·type)·annuity + fv: zero at the rate that balances the cash flows.
double balance(double rate, double nper, double pmt, double pv, double fv, double type)
{
    const Growth g = growth(rate, nper);
    return pv * g.compound + pmt * (1 + rate * type) * g.annuity + fv;
}

bool startOfPeriod(double type)
{
    return type != 0;
}

// Newton's method from `guess`: the root it reaches within `steps` steps (a step smaller than
// `tolerance`, relative to the rate from 1 on), nullopt when it wanders off.
template <class F> std::optional<double> newton(F f, double guess, int steps, double tolerance)
{
    double x = guess;
    for (int i = 0; i < steps; ++i) {
        const double y = f(x);
        if (!std::isfinite(y)) break;
        const double h = std::max(1e-7, std::fabs(x) * 1e-7);
        const double slope = (f(x + h) - y) / h;
        if (slope == 0 || !std::isfinite(slope)) break;
        const double next = x - y / slope;
        if (!std::isfinite(next) || next <= -1) break;
        if (std::fabs(next - x) < tolerance * std::max(1.0, std::fabs(x))) return next;
        x = next;
    }
    return std::nullopt;
}

// Newton's method from `guess`, then halving between sign changes when it wanders off; nullopt
// when no root is found.
template <class F> std::optional<double> solve(F f, double guess)
{
    if (auto root = newton(f, guess, 100, 1e-12)) return root;
    // Scan for a sign change above -1 and halve.
    double lo = -0.99, flo = f(lo);
    for (double hi = -0.9; hi < 1e3; hi = hi < 1 ? hi + 0.1 : hi * 2) {
        const double fhi = f(hi);
        if (std::isfinite(flo) && std::isfinite(fhi) && (flo < 0) != (fhi < 0)) {
            for (int i = 0; i < 200; ++i) {
                const double mid = (lo + hi) / 2, fm = f(mid);
                if ((fm < 0) == (flo < 0))
                    lo = mid, flo = fm;
                else
                    hi = mid;
            }
            return (lo + hi) / 2;
        }
        lo = hi, flo = fhi;
    }
    return std::nullopt;
}

} // namespace

// FV(rate, nper, pmt, [pv], [type])
Operand Fv(ArgList& args, EvalContext& cx)
{
    auto v = numberArgs(args, 0, 5, cx);
    if (!v) return v.error();
    const double rate = (*v)[0], nper = (*v)[1], pmt = (*v)[2], pv = (*v)[3], type = (*v)[4];
    if (rate == -1) return CellError::Div0;
    const Growth g = growth(rate, nper);
    return number(-(pv * g.compound + pmt * (1 + rate * (startOfPeriod(type) ? 1 : 0)) * g.annuity));
}

// PV(rate, nper, pmt, [fv], [type])
Operand Pv(ArgList& args, EvalContext& cx)
{
    auto v = numberArgs(args, 0, 5, cx);
    if (!v) return v.error();
    const double rate = (*v)[0], nper = (*v)[1], pmt = (*v)[2], fv = (*v)[3], type = (*v)[4];
    if (rate == -1) return CellError::Div0;
    const Growth g = growth(rate, nper);
    return number(-(fv + pmt * (1 + rate * (startOfPeriod(type) ? 1 : 0)) * g.annuity) / g.compound);
}

// PMT(rate, nper, pv, [fv], [type])
Operand Pmt(ArgList& args, EvalContext& cx)
{
    auto v = numberArgs(args, 0, 5, cx);
    if (!v) return v.error();
    const double rate = (*v)[0], nper = (*v)[1], pv = (*v)[2], fv = (*v)[3], type = (*v)[4];
    if (nper == 0 || rate <= -1) return CellError::Num;
    const Growth g = growth(rate, nper);
    return number(-(fv + pv * g.compound) / ((1 + rate * (startOfPeriod(type) ? 1 : 0)) * g.annuity));
}

// NPER(rate, pmt, pv, [fv], [type])
Operand NPer(ArgList& args, EvalContext& cx)
{
    auto v = numberArgs(args, 0, 5, cx);
    if (!v) return v.error();
    const double rate = (*v)[0], pmt = (*v)[1], pv = (*v)[2], fv = (*v)[3], type = (*v)[4];
    if (rate == 0) {
        if (pmt == 0) return CellError::Num;
        return number(-(pv + fv) / pmt);
    }
    const double p = pmt * (1 + rate * (startOfPeriod(type) ? 1 : 0));
    const double ratio = (p - fv * rate) / (p + pv * rate);
    if (!(ratio > 0) || rate <= -1) return CellError::Num;
    return number(std::log(ratio) / std::log1p(rate));
}

// RATE(nper, pmt, pv, [fv], [type], [guess])
Operand Rate(ArgList& args, EvalContext& cx)
{
    auto v = numberArgs(args, 0, 5, cx);
    if (!v) return v.error();
    const double nper = (*v)[0], pmt = (*v)[1], pv = (*v)[2], fv = (*v)[3], type = (*v)[4];
    double guess = 0.1;
    if (hasArg(args, 5)) {
        auto g = numberArg(args, 5, cx);
        if (!g) return g.error();
        guess = *g;
    }
    if (nper <= 0) return CellError::Num;
    const double t = startOfPeriod(type) ? 1 : 0;
    // The spreadsheet iterates from the guess until the steps are below 1e-7, giving up after 20;
    // it does not search further.
    const auto f = [&](double x) { return balance(x, nper, pmt, pv, fv, t); };
    const auto r = newton(f, guess, 20, 1e-7);
    if (!r) return CellError::Num;
    return number(newton(f, *r, 10, 1e-12).value_or(*r)); // the last digits settled
}

// NPV(rate, value1, …): values discounted from the end of the first period on. Numbers in
// references count; text, logicals and blanks there are skipped.
Operand Npv(ArgList& args, EvalContext& cx)
{
    auto rate = numberArg(args, 0, cx);
    if (!rate) return rate.error();
    if (*rate == -1) return CellError::Div0;
    double total = 0, period = 0;
    std::optional<CellError> error;
    for (std::size_t i = 1; i < args.size() && !error; ++i)
        forEachValue(args.eval(i), cx, [&](const Variant& v, bool direct) {
            if (v.isError()) {
                error = v.error();
            } else if (v.isNumber() || (direct && !v.isEmpty())) {
                auto d = toNumber(v);
                if (!d)
                    error = d.error();
                else
                    total += *d / std::pow(1 + *rate, ++period);
            }
            return !error;
        });
    if (error) return *error;
    return number(total);
}

// IRR(values, [guess]): the rate at which the cash flows' NPV is 0; they need a sign change.
Operand Irr(ArgList& args, EvalContext& cx)
{
    std::vector<double> flows;
    std::optional<CellError> error;
    forEachValue(args.eval(0), cx, [&](const Variant& v, bool direct) {
        if (v.isError())
            error = v.error();
        else if (v.isNumber())
            flows.push_back(v.number());
        else if (direct)
            error = CellError::Value;
        return !error;
    });
    if (error) return *error;
    double guess = 0.1;
    if (hasArg(args, 1)) {
        auto g = numberArg(args, 1, cx);
        if (!g) return g.error();
        guess = *g;
    }
    if (guess <= -1) return CellError::Value;
    bool positive = false, negative = false;
    for (double f : flows)
        positive = positive || f > 0, negative = negative || f < 0;
    if (!positive || !negative) return CellError::Num;
    const auto npv = [&](double r) {
        double total = 0;
        for (std::size_t i = 0; i < flows.size(); ++i)
            total += flows[i] / std::pow(1 + r, static_cast<double>(i));
        return total;
    };
    const auto r = solve(npv, guess);
    if (!r) return CellError::Num;
    return number(*r);
}

} // namespace office::formula::fn
