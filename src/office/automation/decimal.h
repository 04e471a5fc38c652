#pragma once
// Decimal digits of a double, independent of the C locale, for CStr and the number-format renderer.
// Both show at most 15 significant digits, as VB and the spreadsheet do.

#include <string>

namespace office {

// |value| = 0.d1 d2 d3 … × 10^(pointPos): `digits` has no leading or trailing zeros and is empty
// for zero; pointPos is the number of digits before the decimal point (negative or zero when the
// value is below 0.1).
struct Decimal
{
    bool negative = false;
    std::string digits;
    int pointPos = 0;
    bool isZero() const { return digits.empty(); }
};

// The value rounded to `significant` digits (1 … 17), the binary value read exactly first.
Decimal toDecimal(double value, int significant = 15);

// Rounds half away from zero so that at most `fractionDigits` digits follow the decimal point
// (negative: rounds to tens, hundreds …).
Decimal roundFraction(Decimal d, int fractionDigits);

// Plain text of a Decimal: "-", the integer part, "." and the fraction; or scientific,
// "d.dddE+XX" with at least two exponent digits.
std::string fixedText(const Decimal& d);
std::string scientificText(const Decimal& d);

} // namespace office
