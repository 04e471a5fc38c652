#include "office/automation/numfmt_code.h"

#include <cmath>
#include <cstdint>

namespace office::numfmt::detail {
namespace {

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

struct Fraction
{
    std::int64_t num = 0, den = 1;
};

// The fraction nearest to x (0 <= x < 1) whose denominator is at most maxDen: the last convergent
// of the continued fraction within the bound, or the semiconvergent before it when nearer.
Fraction nearest(double x, std::int64_t maxDen)
{
    std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = x;
    for (int i = 0; i < 64; ++i) {
        const double a = std::floor(rest);
        // A term beyond the bound needs no exact product: the denominator would pass it anyway.
        const auto ai = a > static_cast<double>(maxDen) ? maxDen + 1 : static_cast<std::int64_t>(a);
        const std::int64_t q2 = q0 + ai * q1;
        if (q2 > maxDen) {
            const std::int64_t k = (maxDen - q0) / q1; // the best semiconvergent
            const Fraction semi{p0 + k * p1, q0 + k * q1}, conv{p1, q1};
            return std::fabs(x - static_cast<double>(semi.num) / static_cast<double>(semi.den)) <
                           std::fabs(x - static_cast<double>(conv.num) / static_cast<double>(conv.den))
                       ? semi
                       : conv;
        }
        const std::int64_t p2 = p0 + ai * p1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double f = rest - a;
        if (f < 1e-12) break;
        rest = 1 / f;
    }
    return {p1, q1};
}

// Digits of `v` laid into placeholders: '0' pads with zeros, '?' with spaces, '#' with nothing;
// numerators are aligned right, denominators left.
std::string placed(std::int64_t v, const std::string& holders, bool alignLeft, bool showZero)
{
    std::string digits = (v == 0 && !showZero) ? std::string() : std::to_string(v);
    const auto n = holders.size();
    if (digits.size() >= n) return digits;
    std::string pad;
    for (std::size_t i = 0; i < n - digits.size(); ++i) {
        const char h = alignLeft ? holders[n - 1 - i] : holders[i];
        if (h == '0')
            pad += '0';
        else if (h == '?')
            pad += ' ';
    }
    if (alignLeft) return digits + std::string(pad.rbegin(), pad.rend());
    return pad + digits;
}

} // namespace

std::optional<std::string> renderFraction(double value, const std::vector<Token>& tokens, bool& isZero)
{
    // The slash: a literal starting with "/" right after a digit placeholder.
    std::size_t slash = tokens.size();
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].kind == Tok::Literal && tokens[i].text.starts_with("/") &&
            tokens[i - 1].kind == Tok::Digit) {
            slash = i;
            break;
        }
    // Numbers too large for whole parts and numerators in 64 bits are shown as plain numbers.
    if (slash == tokens.size() || !(value < 1e12)) return std::nullopt;
    for (const auto& t : tokens)
        if (t.kind == Tok::Point || t.kind == Tok::Exponent) return std::nullopt;

    // Numerator placeholders: the digit run before the slash; whole-part placeholders: an earlier
    // run, separated by literal text.
    std::size_t numStart = slash;
    while (numStart > 0 && tokens[numStart - 1].kind == Tok::Digit)
        --numStart;
    std::size_t wholeEnd = numStart;
    while (wholeEnd > 0 && tokens[wholeEnd - 1].kind != Tok::Digit)
        --wholeEnd;
    std::size_t wholeStart = wholeEnd;
    while (wholeStart > 0 && tokens[wholeStart - 1].kind == Tok::Digit)
        --wholeStart;
    const bool mixed = wholeEnd > wholeStart;

    // The denominator: placeholders after the slash, or digits written into the literal ("/8").
    std::string denHolders;
    std::int64_t fixedDen = 0;
    std::size_t after = slash + 1;
    const std::string& slashText = tokens[slash].text;
    std::size_t k = 1;
    while (k < slashText.size() && isDigitChar(slashText[k]) && fixedDen < 1000000)
        fixedDen = fixedDen * 10 + (slashText[k++] - '0');
    const std::string slashRest = slashText.substr(k);
    if (k == 1)
        while (after < tokens.size() && tokens[after].kind == Tok::Digit)
            denHolders += tokens[after++].text;
    if (fixedDen == 0 && denHolders.empty()) return std::nullopt;

    double whole = 0, part = value;
    if (mixed) {
        whole = std::floor(value);
        part = value - whole;
    }
    Fraction f;
    if (fixedDen > 0) {
        f = {static_cast<std::int64_t>(std::llround(part * static_cast<double>(fixedDen))), fixedDen};
    } else {
        std::int64_t maxDen = 1;
        for (std::size_t i = 0; i < denHolders.size() && i < 7; ++i)
            maxDen *= 10;
        f = nearest(part - std::floor(part), maxDen - 1);
        f.num += static_cast<std::int64_t>(std::floor(part)) * f.den;
    }
    if (mixed && f.num >= f.den) { // 0.9999 rounds up to the next whole number
        whole += static_cast<double>(f.num / f.den);
        f.num %= f.den;
    }
    isZero = whole == 0 && f.num == 0;

    std::string numHolders;
    for (std::size_t i = numStart; i < slash; ++i)
        numHolders += tokens[i].text;
    std::string wholeHolders;
    for (std::size_t i = wholeStart; i < wholeEnd; ++i)
        wholeHolders += tokens[i].text;

    std::string out;
    for (std::size_t i = 0; i < wholeStart; ++i)
        if (tokens[i].kind == Tok::Literal) out += tokens[i].text;
    if (mixed) {
        // "0" is shown for a zero whole part only when nothing else shows.
        const bool showZero = f.num == 0 || wholeHolders.find('0') != std::string::npos;
        out += placed(static_cast<std::int64_t>(whole), wholeHolders, false, showZero);
        for (std::size_t i = wholeEnd; i < numStart; ++i)
            out += tokens[i].text;
    }
    if (mixed && f.num == 0) {
        // A whole number: the fraction's place is left blank.
        out += std::string(numHolders.size() + 1 +
                               (fixedDen > 0 ? slashText.size() - 1 - slashRest.size() : denHolders.size()),
                           ' ');
    } else {
        out += placed(f.num, numHolders, false, true);
        out += '/';
        out += fixedDen > 0 ? std::to_string(fixedDen) : placed(f.den, denHolders, true, true);
    }
    out += slashRest;
    for (std::size_t i = after; i < tokens.size(); ++i)
        if (tokens[i].kind == Tok::Literal)
            out += tokens[i].text;
        else if (tokens[i].kind == Tok::Percent)
            out += '%';
    return out;
}

} // namespace office::numfmt::detail
