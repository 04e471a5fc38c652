#include "office/formula/coerce.h"

#include "office/automation/dates.h"
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace office::formula {
namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlankChar(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsUpper(std::string_view s, std::string_view upper)
{
    if (s.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != upper[i])
            return false;
    return true;
}

// A run of digits as an int (at most 9 of them); advances `s`.
std::optional<int> takeInt(std::string_view& s, std::size_t maxDigits)
{
    std::size_t n = 0;
    while (n < s.size() && n < maxDigits && isDigit(s[n]))
        ++n;
    if (n == 0 || (n < s.size() && isDigit(s[n])))
        return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + n, v);
    s.remove_prefix(n);
    return v;
}

bool takePrefix(std::string_view& s, std::string_view p)
{
    if (s.substr(0, p.size()) != p)
        return false;
    s.remove_prefix(p.size());
    return true;
}

// "12:30", "12:30:15" or "12:30:15.25", with "AM" or "PM" after a 12-hour time, as days.
std::optional<double> parseTime(std::string_view s)
{
    std::optional<bool> pm;
    if (s.size() > 2 && (equalsUpper(s.substr(s.size() - 2), "AM") || equalsUpper(s.substr(s.size() - 2), "PM"))) {
        pm = std::toupper(static_cast<unsigned char>(s[s.size() - 2])) == 'P';
        s = trimBlanks(s.substr(0, s.size() - 2));
    }
    auto h = takeInt(s, 4);
    if (!h || !takePrefix(s, ":"))
        return std::nullopt;
    auto m = takeInt(s, 2);
    if (!m || *m > 59)
        return std::nullopt;
    double sec = 0;
    if (takePrefix(s, ":")) {
        auto v = takeInt(s, 2);
        if (!v || *v > 59)
            return std::nullopt;
        sec = *v;
        if (takePrefix(s, ".")) {
            double scale = 0.1;
            for (; !s.empty() && isDigit(s.front()); s.remove_prefix(1), scale /= 10)
                sec += (s.front() - '0') * scale;
        }
    }
    if (!s.empty())
        return std::nullopt;
    int hour = *h;
    if (pm) {
        if (hour > 12)
            return std::nullopt;
        hour = hour % 12 + (*pm ? 12 : 0);
    }
    return (hour * 3600.0 + *m * 60.0 + sec) / 86400.0;
}

// Plain decimal number text: sign, digits (commas between digit groups), point, exponent.
std::optional<double> parseDecimal(std::string_view s)
{
    std::string digits;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        digits += s[i++];
    bool any = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            digits += s[i];
            any = true;
        } else if (s[i] == ',' && any && i + 3 < s.size() && isDigit(s[i + 1]) && isDigit(s[i + 2]) &&
                   isDigit(s[i + 3]) && (i + 4 == s.size() || !isDigit(s[i + 4]))) {
            continue; // a thousands separator: exactly three digits follow it
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        digits += s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i) {
            digits += s[i];
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        digits += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            digits += s[i++];
        bool expDigits = false;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            digits += s[i];
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    double v = 0;
    const char* first = digits.data();
    if (*first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, digits.data() + digits.size(), v);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> parseTimeText(std::string_view text)
{
    return parseTime(trimBlanks(text));
}

std::optional<double> parseDateText(std::string_view text)
{
    const auto ole = vb::parseDateText(text);
    if (!ole)
        return std::nullopt;
    return excelFromOle(*ole);
}

namespace {

// The number without the locale's currency sign written before it or after its sign ("¥1,000.50",
// "-¥5"); nullopt when it has none.
std::optional<std::string> withoutCurrency(std::string_view s)
{
    std::string sign;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        sign = s.front();
        s.remove_prefix(1);
    }
    for (std::string_view currency : {"¥", "￥"})
        if (s.starts_with(currency))
            return sign + std::string(trimBlanks(s.substr(currency.size())));
    return std::nullopt;
}

} // namespace

std::optional<double> parseNumberText(std::string_view text)
{
    std::string_view s = trimBlanks(text);
    if (s.empty())
        return std::nullopt;
    bool negate = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negate = true;
        s = trimBlanks(s.substr(1, s.size() - 2));
    }
    if (const auto bare = withoutCurrency(s)) {
        const auto d = parseDecimal(*bare);
        if (!d || (negate && *d < 0))
            return std::nullopt;
        return negate ? -*d : *d;
    }
    double scale = 1;
    if (!s.empty() && s.back() == '%') {
        scale = 0.01;
        s = trimBlanks(s.substr(0, s.size() - 1));
    }
    if (auto d = parseDecimal(s)) {
        if (negate && *d < 0)
            return std::nullopt;
        return (negate ? -*d : *d) * scale;
    }
    if (negate || scale != 1)
        return std::nullopt;
    if (auto t = parseTime(s))
        return *t;
    // Blanks around a number are fine, around a date they are not (" 2024-01-10 " is text).
    if (s.size() != text.size())
        return std::nullopt;
    return parseDateText(s);
}

std::string generalText(double d) { return numfmt::general(d); }

Variant numberResult(double d)
{
    if (!std::isfinite(d))
        return CellError::Num;
    return d;
}

OrError<double> toNumber(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return 0.0;
    case Variant::Kind::Boolean:
        return v.boolean() ? 1.0 : 0.0;
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return v.number();
    case Variant::Kind::String:
        if (auto d = parseNumberText(v.string()))
            return *d;
        return CellError::Value;
    case Variant::Kind::Error:
        return v.error();
    default:
        return CellError::Value;
    }
}

OrError<std::string> toText(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return std::string();
    case Variant::Kind::Boolean:
        return std::string(v.boolean() ? "TRUE" : "FALSE");
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return generalText(v.number());
    case Variant::Kind::String:
        return v.string();
    case Variant::Kind::Error:
        return v.error();
    default:
        return CellError::Value;
    }
}

OrError<bool> toLogical(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return false;
    case Variant::Kind::Boolean:
        return v.boolean();
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return v.number() != 0;
    case Variant::Kind::String:
        if (equalsUpper(v.string(), "TRUE"))
            return true;
        if (equalsUpper(v.string(), "FALSE"))
            return false;
        return CellError::Value;
    case Variant::Kind::Error:
        return v.error();
    default:
        return CellError::Value;
    }
}

} // namespace office::formula
