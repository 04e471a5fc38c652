#include "office/calc/typed_entry.h"

#include "office/automation/dates.h"
#include "office/automation/vb.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace office::calc {

namespace {

// The application keeps 15 significant digits of what is typed.
constexpr int kSignificantDigits = 15;

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool takePrefix(std::string_view& s, std::string_view p)
{
    if (!s.starts_with(p)) return false;
    s.remove_prefix(p.size());
    return true;
}

std::size_t digitRun(std::string_view s, std::size_t from)
{
    std::size_t i = from;
    while (i < s.size() && digit(s[i]))
        ++i;
    return i - from;
}

// A number read from text, with what its writing says about the format it brings.
struct TypedNumber
{
    double value = 0;
    bool grouped = false;  // "1,000"
    bool decimals = false; // a point with digits after it
    bool exponent = false;
    bool percent = false;
    bool currency = false;
    int fractionDigits = 0; // "1 1/2": the digits of the denominator
};

// Digits (separators skipped), a point and a power of ten, every digit past the fifteenth
// significant one taken as a zero.
std::optional<double> fromDigits(std::string_view intDigits, std::string_view fracDigits, long exponent)
{
    std::string text;
    int significant = 0;
    auto put = [&](char c) {
        if (significant > 0 || c != '0') ++significant;
        text += significant > kSignificantDigits ? '0' : c;
    };
    for (char c : intDigits)
        if (c != ',') put(c);
    if (text.empty()) text = "0";
    if (!fracDigits.empty()) {
        text += '.';
        for (char c : fracDigits)
            put(c);
    }
    text += 'e';
    text += std::to_string(exponent);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Digits with separators in their places ("1,000,000": a first group of one to three digits, then
// groups of three), a point with or without digits either side, an optional exponent.
std::optional<double> readMagnitude(std::string_view s, TypedNumber& n, long shift)
{
    std::size_t i = digitRun(s, 0);
    const std::size_t firstGroup = i;
    while (i < s.size() && s[i] == ',') {
        if (firstGroup == 0 || firstGroup > 3 || digitRun(s, i + 1) != 3) return std::nullopt;
        n.grouped = true;
        i += 4;
    }
    const std::string_view intDigits = s.substr(0, i);
    std::string_view fracDigits;
    if (i < s.size() && s[i] == '.') {
        const std::size_t len = digitRun(s, i + 1);
        fracDigits = s.substr(i + 1, len);
        n.decimals = len > 0;
        i += 1 + len;
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;
    long exponent = shift;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        if (n.grouped) return std::nullopt;
        ++i;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t len = digitRun(s, i);
        if (len == 0 || len > 4) return std::nullopt;
        long e = 0;
        std::from_chars(s.data() + i, s.data() + i + len, e);
        exponent += negative ? -e : e;
        i += len;
        n.exponent = true;
    }
    if (i != s.size()) return std::nullopt;
    return fromDigits(intDigits, fracDigits, exponent);
}

// "1 1/2": a whole number, blanks, a numerator and a denominator.
std::optional<double> readFraction(std::string_view s, TypedNumber& n)
{
    const std::size_t whole = digitRun(s, 0);
    std::size_t i = whole;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (whole == 0 || i == whole) return std::nullopt;
    const std::size_t num = digitRun(s, i);
    if (num == 0 || num > 9 || i + num >= s.size() || s[i + num] != '/') return std::nullopt;
    const std::size_t den = digitRun(s, i + num + 1);
    if (den == 0 || den > 9 || i + num + 1 + den != s.size()) return std::nullopt;
    double w = 0, a = 0, b = 0;
    std::from_chars(s.data(), s.data() + whole, w);
    std::from_chars(s.data() + i, s.data() + i + num, a);
    std::from_chars(s.data() + i + num + 1, s.data() + s.size(), b);
    if (b == 0 || !std::isfinite(w)) return std::nullopt;
    n.fractionDigits = static_cast<int>(den);
    return w + a / b;
}

std::optional<TypedNumber> readNumber(std::string_view s)
{
    TypedNumber n;
    s = trimBlanks(s);
    // a negative in parentheses, or a sign before or after the currency symbol: one of them
    const bool parenthesized = s.size() >= 2 && s.front() == '(' && s.back() == ')';
    if (parenthesized) s = trimBlanks(s.substr(1, s.size() - 2));
    bool negative = parenthesized;
    auto sign = [&] {
        if (takePrefix(s, "+")) return true;
        if (!takePrefix(s, "-")) return false;
        negative = true;
        return true;
    };
    bool signed_ = sign();
    if (takePrefix(s, "¥") || takePrefix(s, "￥")) {
        n.currency = true;
        if (!signed_) signed_ = sign();
        s = trimBlanks(s);
    }
    if ((signed_ && parenthesized) || (!s.empty() && (s.front() == '+' || s.front() == '-' || s.front() == '(')))
        return std::nullopt;
    if (!n.currency && s.ends_with('%')) {
        n.percent = true;
        s = trimBlanks(s.substr(0, s.size() - 1));
    }
    std::optional<double> v;
    if (!n.currency && !n.percent) v = readFraction(s, n);
    if (!v) v = readMagnitude(s, n, n.percent ? -2 : 0);
    if (!v || (n.exponent && (n.currency || n.percent))) return std::nullopt;
    n.value = negative && *v != 0 ? -*v : *v;
    return n;
}

// The format the application gives a General cell for a number written this way.
std::string numberFormat(const TypedNumber& n)
{
    if (n.fractionDigits > 0) return n.fractionDigits == 1 ? "# ?/?" : "# ?\?/?\?";
    if (n.currency)
        return n.decimals ? "\"¥\"#,##0.00;\"¥\"\\-#,##0.00" : "\"¥\"#,##0;\"¥\"\\-#,##0";
    if (n.percent) return n.decimals ? "0.00%" : "0%";
    if (n.exponent) return "0.00E+00";
    if (n.grouped) return n.decimals ? "#,##0.00" : "#,##0";
    return {};
}

std::string dateFormat(const vb::DateText& d)
{
    constexpr const char* kChineseDate = "yyyy\"年\"m\"月\"d\"日\"";
    std::string f;
    if (!d.hasDate) {
        f = d.hasSeconds ? "h:mm:ss" : "h:mm";
        if (d.hasAmPm) f += " AM/PM";
        return f;
    }
    if (d.hasTime) {
        f = d.chinese && d.hasYear ? kChineseDate : "yyyy-m-d";
        f += " h:mm";
        return f;
    }
    if (!d.hasYear) return "m\"月\"d\"日\"";
    if (!d.hasDay) return "yyyy\"年\"m\"月\"";
    return d.chinese ? kChineseDate : "yyyy-m-d";
}

} // namespace

TypedEntry parseTyped(std::string_view text, bool textFormatted, const std::function<int()>& currentYear)
{
    TypedEntry e;
    if (text.empty()) return e;
    e.kind = TypedEntry::Kind::Value;
    if (text.front() == '\'') {
        e.value = Variant(std::string(text.substr(1)));
        e.quoted = true;
        return e;
    }
    if (textFormatted) {
        e.value = Variant(std::string(text));
        return e;
    }
    if (text.front() == '=') {
        e.kind = TypedEntry::Kind::Formula;
        e.formula = std::string(text);
        return e;
    }
    if (auto n = readNumber(text)) {
        e.value = Variant(n->value);
        e.format = numberFormat(*n);
        return e;
    }
    if (equalsNoCase(text, "TRUE") || equalsNoCase(text, "FALSE")) {
        e.value = Variant(equalsNoCase(text, "TRUE"));
        return e;
    }
    // read first in a leap year, so that the clock is asked only for a month and day
    auto d = vb::readDateText(text, 2000);
    if (d && d->hasDate && !d->hasYear) d = vb::readDateText(text, currentYear());
    if (d) {
        // the spreadsheet's calendar starts in 1900: an earlier date stays text
        const double serial = d->hasDate ? excelFromOle(d->serial) : d->serial;
        if (!d->hasDate || serial >= 1) {
            e.value = Variant(serial);
            e.format = dateFormat(*d);
            return e;
        }
    }
    e.value = Variant(std::string(text));
    return e;
}

} // namespace office::calc
