// VB's conversions between texts, numbers, Booleans and dates.
#include "office/automation/decimal.h"
#include "office/automation/error.h"
#include "office/automation/vb.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace office::vb {
namespace {

[[noreturn]] void invalidUseOfNull()
{
    raise(err::InvalidUseOfNull, "Invalid use of Null");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "&H…" / "&O…" / "&…" (octal). VB reads up to four hex digits as a 16-bit Integer and up to eight
// as a 32-bit Long, both two's complement: &HFFFF is -1. `pos` is just past the prefix; it is left
// after the digits read.
std::optional<double> radixNumber(std::string_view s, std::size_t& pos, bool requireAll)
{
    int base = 8;
    if (pos < s.size() && (s[pos] == 'H' || s[pos] == 'h'))
        base = 16, ++pos;
    else if (pos < s.size() && (s[pos] == 'O' || s[pos] == 'o'))
        ++pos;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (pos < s.size()) {
        const int v = hexValue(s[pos]);
        if (v < 0 || v >= base) break;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(v);
        if (value > 0xFFFFFFFFu) raiseOverflow();
        ++digits, ++pos;
    }
    if (requireAll && (digits == 0 || pos != s.size())) return std::nullopt;
    if (value <= 0xFFFF && (base == 16 ? digits <= 4 : value <= 0177777))
        return static_cast<double>(static_cast<std::int16_t>(value));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

double parseAscii(const std::string& text)
{
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) raiseOverflow();
    return value;
}

std::string twoDigits(int v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string doubleText(double d)
{
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-1.#INF" : "1.#INF";
    const Decimal dec = toDecimal(d, 15);
    if (dec.isZero()) return "0";
    // VB switches to the exponent form where %G would: below 1E-4 and from 1E+15.
    const int exponent = dec.pointPos - 1;
    if (exponent < -4 || exponent >= 15) return scientificText(dec);
    return fixedText(dec);
}

std::string dateText(double serial)
{
    const CivilDate c = civilFromOle(serial);
    const std::string time = std::to_string(c.hour) + ":" + twoDigits(c.minute) + ":" + twoDigits(c.second);
    const bool hasTime = c.hour != 0 || c.minute != 0 || c.second != 0;
    // Day 0 (1899-12-30) is the date part of a pure time, which VB shows as the time alone.
    if (std::trunc(serial) == 0 && (hasTime || serial == 0)) return time;
    std::string date = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
    return hasTime ? date + " " + time : date;
}

} // namespace

double Val(std::string_view s)
{
    std::string text;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n') text += c;
    if (text.size() >= 1 && text[0] == '&') {
        std::size_t pos = 1;
        return radixNumber(text, pos, false).value_or(0);
    }
    // The longest prefix that is a number: sign, digits, one point, an exponent with E or D.
    std::string number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool anyDigit = false;
    while (i < text.size() && isDigit(text[i]))
        number += text[i++], anyDigit = true;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i]))
            number += text[i++], anyDigit = true;
    }
    if (!anyDigit) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                exponent += text[j++];
            number += exponent;
        }
    }
    if (number[0] == '+') number.erase(0, 1);
    return parseAscii(number);
}

double Val(const Variant& v)
{
    return Val(std::string_view(CStr(v)));
}

std::optional<double> parseNumberText(std::string_view s)
{
    s = trimSpaces(s);
    if (s.empty()) return std::nullopt;
    if (s[0] == '&') {
        std::size_t pos = 1;
        try {
            return radixNumber(s, pos, true);
        } catch (const Error&) {
            return std::nullopt;
        }
    }
    std::string number;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') number += s[i++];
    while (i < s.size() && s[i] == ' ') // VB accepts "- 5"
        ++i;
    bool anyDigit = false;
    // Thousands separators are accepted between integer digits.
    while (i < s.size() && (isDigit(s[i]) || (s[i] == ',' && anyDigit))) {
        if (s[i] != ',') number += s[i], anyDigit = true;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && isDigit(s[i]))
            number += s[i++], anyDigit = true;
    }
    if (!anyDigit) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        number += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
        if (i == s.size() || !isDigit(s[i])) return std::nullopt;
        while (i < s.size() && isDigit(s[i]))
            number += s[i++];
    }
    if (i != s.size()) return std::nullopt;
    if (number[0] == '+') number.erase(0, 1);
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec != std::errc()) return std::nullopt;
    return value;
}

std::string CStr(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
        return {};
    case Variant::Kind::Null:
        invalidUseOfNull();
    case Variant::Kind::Boolean:
        return v.boolean() ? "True" : "False";
    case Variant::Kind::Integer:
        return std::to_string(v.integer());
    case Variant::Kind::Double:
        return doubleText(v.number());
    case Variant::Kind::Date:
        return dateText(v.number());
    case Variant::Kind::String:
        return v.string();
    default:
        raiseTypeMismatch();
    }
}

double CDbl(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
        return 0;
    case Variant::Kind::Null:
        invalidUseOfNull();
    case Variant::Kind::Boolean:
        return v.boolean() ? -1 : 0;
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return v.number();
    case Variant::Kind::String:
        if (auto d = parseNumberText(v.string())) return *d;
        raiseTypeMismatch();
    default:
        raiseTypeMismatch();
    }
}

double roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    return std::fmod(lower, 2) == 0 ? lower : lower + 1;
}

int CInt(const Variant& v)
{
    const double r = roundHalfEven(CDbl(v));
    if (!(r >= -32768 && r <= 32767)) raiseOverflow();
    return static_cast<int>(r);
}

std::int32_t CLng(const Variant& v)
{
    const double r = roundHalfEven(CDbl(v));
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raiseOverflow();
    return static_cast<std::int32_t>(r);
}

bool CBool(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
        return false;
    case Variant::Kind::Null:
        invalidUseOfNull();
    case Variant::Kind::Boolean:
        return v.boolean();
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return v.number() != 0;
    case Variant::Kind::String: {
        const std::string_view s = trimSpaces(v.string());
        if (equalsNoCase(s, "True")) return true;
        if (equalsNoCase(s, "False")) return false;
        if (auto d = parseNumberText(s)) return *d != 0;
        raiseTypeMismatch();
    }
    default:
        raiseTypeMismatch();
    }
}

Variant CDate(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Null:
        invalidUseOfNull();
    case Variant::Kind::Date:
        return v;
    case Variant::Kind::String:
        if (auto d = parseDateText(v.string())) return Variant::date(*d);
        raiseTypeMismatch();
    case Variant::Kind::Empty:
    case Variant::Kind::Boolean:
    case Variant::Kind::Integer:
    case Variant::Kind::Double: {
        const double d = CDbl(v);
        // The calendar ends at 9999-12-31 and starts at 100-01-01.
        if (!(d >= -657434 && d < 2958466)) raiseOverflow();
        return Variant::date(d);
    }
    default:
        raiseTypeMismatch();
    }
}

bool IsNumeric(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Boolean:
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
        return true;
    case Variant::Kind::String:
        return parseNumberText(v.string()).has_value();
    default:
        return false;
    }
}

bool IsDate(const Variant& v)
{
    if (v.isDate()) return true;
    return v.isString() && parseDateText(v.string()).has_value();
}

bool IsEmpty(const Variant& v)
{
    return v.isEmpty();
}
bool IsNull(const Variant& v)
{
    return v.isNull();
}

namespace {
CivilDate partsOf(const Variant& v)
{
    return civilFromOle(CDate(v).number());
}
} // namespace

int Year(const Variant& date)
{
    return partsOf(date).year;
}
int Month(const Variant& date)
{
    return partsOf(date).month;
}
int Day(const Variant& date)
{
    return partsOf(date).day;
}
int Hour(const Variant& date)
{
    return partsOf(date).hour;
}
int Minute(const Variant& date)
{
    return partsOf(date).minute;
}
int Second(const Variant& date)
{
    return partsOf(date).second;
}
int Weekday(const Variant& date)
{
    return weekday(CDate(date).number());
}

Variant DateSerial(int year, int month, int day)
{
    return Variant::date(oleSerial(year, month, day));
}
Variant TimeSerial(int hour, int minute, int second)
{
    return Variant::date(oleTime(hour, minute, second));
}

CivilDate systemClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

Variant Now(const Clock& clock)
{
    const CivilDate c = clock();
    return Variant::date(oleSerial(c.year, c.month, c.day) + oleTime(c.hour, c.minute, c.second));
}

Variant Date(const Clock& clock)
{
    const CivilDate c = clock();
    return Variant::date(oleSerial(c.year, c.month, c.day));
}

} // namespace office::vb
