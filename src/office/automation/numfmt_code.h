#pragma once
// Private to the number-format renderer: a format code read into sections of tokens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office::numfmt::detail {

enum class Tok {
    Literal,  // text: output as is
    Digit,    // '0', '#' or '?'
    Point,    // the decimal point
    Comma,    // grouping or scaling, decided by its place
    Percent,  // multiplies by 100, shows '%'
    Exponent, // E+ / E-: text holds the sign
    Year,     // count = letters
    Month,    // m or mm…; may turn into Minute
    Minute,
    Day,
    Hour,
    Second,
    AmPm,      // text "AM/PM" or "A/P" as written (its case is kept)
    WeekdayCn, // aaa / aaaa
    Elapsed,   // [h] [m] [s]: text holds the letter
    General,
    Text, // '@'
};

struct Token
{
    Tok kind;
    std::string text; // Literal text, Digit char, Exponent sign, AM/PM spelling, Elapsed letter
    int count = 1;    // letters of a date part
};

struct Condition
{
    std::string op; // "<", "<=", ">", ">=", "=", "<>"
    double value = 0;
    bool holds(double x) const;
};

struct Section
{
    std::vector<Token> tokens;
    std::optional<Condition> condition;
    bool isDate() const;
    bool hasText() const;
    bool hasDigits() const;
};

// Never fails: what cannot be read is literal text.
std::vector<Section> parseCode(std::string_view code);

} // namespace office::numfmt::detail

namespace office::numfmt::detail {

// Fraction codes ("# ?/?", "?/8", "0 ??/100"): the number (already non-negative) as an optional
// whole part and the nearest fraction whose denominator has as many digits as the placeholders
// after "/" allow, or the fixed denominator written there. nullopt when the section is no fraction.
std::optional<std::string> renderFraction(double value, const std::vector<Token>& tokens, bool& isZero);

} // namespace office::numfmt::detail
