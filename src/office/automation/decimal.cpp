#include "office/automation/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace office {

Decimal toDecimal(double value, int significant)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    if (significant < 1) significant = 1;
    if (significant > 17) significant = 17;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

Decimal roundFraction(Decimal d, int fractionDigits)
{
    if (d.isZero()) return d;
    const long keep = static_cast<long>(d.pointPos) + fractionDigits; // digits kept
    if (keep >= static_cast<long>(d.digits.size())) return d;
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return d;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carry: 0.995 → 1.00 moves the point one place.
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9')
            d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
    return d;
}

std::string fixedText(const Decimal& d)
{
    if (d.isZero()) return "0";
    std::string out = d.negative ? "-" : "";
    const long n = static_cast<long>(d.digits.size());
    if (d.pointPos <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.pointPos), '0');
        out += d.digits;
    } else if (d.pointPos >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.pointPos - n), '0');
    } else {
        out += d.digits.substr(0, static_cast<std::size_t>(d.pointPos));
        out += '.';
        out += d.digits.substr(static_cast<std::size_t>(d.pointPos));
    }
    return out;
}

std::string scientificText(const Decimal& d)
{
    if (d.isZero()) return "0E+00";
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    const int exponent = d.pointPos - 1;
    out += exponent < 0 ? "E-" : "E+";
    const int a = std::abs(exponent);
    if (a < 10) out += '0';
    out += std::to_string(a);
    return out;
}

} // namespace office
