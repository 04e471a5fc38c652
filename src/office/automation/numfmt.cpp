#include "office/automation/numfmt.h"

#include "office/automation/dates.h"
#include "office/automation/decimal.h"
#include "office/automation/numfmt_code.h"

#include <array>
#include <cmath>

namespace office::numfmt {
namespace {

using namespace detail;

// General in a cell of the standard width, which is also what TEXT(x, "General") gives: at most
// 11 characters besides the sign, scientific when the plain form would not fit or would show
// fewer significant digits.
std::string generalInWidth(double x)
{
    constexpr int kWidth = 11;
    const Decimal all = toDecimal(std::fabs(x), 15);
    if (all.isZero()) return "0";
    const std::string sign = x < 0 ? "-" : "";
    const int exponent = all.pointPos - 1;
    const int expDigits = std::abs(exponent) >= 100 ? 3 : 2;
    Decimal sci = all;
    sci.pointPos = 1;
    sci = roundFraction(sci, kWidth - 3 - expDigits - 1);
    const int sciExponent = exponent + (sci.pointPos - 1);
    sci.pointPos = sciExponent + 1;
    if (all.pointPos <= kWidth) {
        const int intDigits = std::max(all.pointPos, 1);
        const Decimal fixed = roundFraction(all, kWidth - intDigits - 1);
        if (!fixed.isZero() && fixed.pointPos <= kWidth && fixed.digits.size() >= sci.digits.size())
            return sign + fixedText(fixed);
    }
    return sign + scientificText(sci);
}

// Which part of the number a digit placeholder belongs to, kept in Token::count.
constexpr int kIntPart = 0, kFracPart = 1, kExpPart = 2;

struct Layout
{
    int intDigits = 0, fracDigits = 0, expDigits = 0;
    bool intHasZero = false, intHasHash = false;
    bool grouping = false;
    int scale = 0, percent = 0;
    bool exponent = false;
};

Layout layoutOf(std::vector<Token>& tokens)
{
    Layout l;
    enum { Int, Frac, Exp } part = Int;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Tok::Digit:
            tokens[i].count = part == Int ? kIntPart : part == Frac ? kFracPart : kExpPart;
            if (part == Int) {
                ++l.intDigits;
                l.intHasZero |= t.text == "0";
                l.intHasHash |= t.text == "#";
            } else if (part == Frac) {
                ++l.fracDigits;
            } else {
                ++l.expDigits;
            }
            break;
        case Tok::Point:
            if (part == Int)
                part = Frac;
            else
                tokens[i] = {Tok::Literal, "."};
            break;
        case Tok::Exponent:
            if (part == Exp)
                tokens[i] = {Tok::Literal, "E" + t.text};
            else
                part = Exp, l.exponent = true;
            break;
        case Tok::Percent:
            ++l.percent;
            break;
        case Tok::Comma: {
            // Between digit placeholders it groups; right after the last integer one it scales.
            bool digitBefore = false, digitAfter = false;
            for (std::size_t j = 0; j < i; ++j)
                digitBefore |= tokens[j].kind == Tok::Digit;
            for (std::size_t j = i + 1;
                 j < tokens.size() && tokens[j].kind != Tok::Point && tokens[j].kind != Tok::Exponent; ++j)
                digitAfter |= tokens[j].kind == Tok::Digit;
            if (part == Int && digitBefore && digitAfter)
                l.grouping = true;
            else if (digitBefore && !digitAfter && part != Exp)
                ++l.scale;
            else
                tokens[i] = {Tok::Literal, ","};
            break;
        }
        default:
            break;
        }
    }
    return l;
}

// The integer part of `d` as digits ("" for zero) and the fraction, `frac` digits long.
void splitDigits(const Decimal& d, int frac, std::string& integer, std::string& fraction)
{
    integer.clear();
    fraction.assign(static_cast<std::size_t>(frac), '0');
    const long n = static_cast<long>(d.digits.size());
    for (long i = 0; i < n; ++i) {
        const long pos = static_cast<long>(d.pointPos) - 1 - i; // power of ten of this digit
        if (pos >= 0)
            integer += d.digits[static_cast<std::size_t>(i)];
        else if (-pos - 1 < frac)
            fraction[static_cast<std::size_t>(-pos - 1)] = d.digits[static_cast<std::size_t>(i)];
    }
    if (d.pointPos > n) integer.append(static_cast<std::size_t>(d.pointPos - n), '0');
}

// Renders a number (already made non-negative) by one section. `isZero` reports whether it shows
// as zero, so that "-" is not put before "0.00".
std::string renderNumber(double value, std::vector<Token> tokens, bool& isZero)
{
    Layout l = layoutOf(tokens);
    double v = value;
    for (int i = 0; i < l.percent; ++i)
        v *= 100;
    for (int i = 0; i < l.scale; ++i)
        v /= 1000;
    if (!std::isfinite(v)) v = 0;

    Decimal d = toDecimal(v, 15);
    int exponent = 0;
    if (l.exponent && !d.isZero()) {
        const int e = d.pointPos - 1;
        const int width = std::max(l.intDigits, 1);
        if (width > 1 && l.intHasHash) // engineering style: the exponent a multiple of the width
            exponent = static_cast<int>(std::floor(static_cast<double>(e) / width)) * width;
        else
            exponent = e - (width - 1);
        d.pointPos -= exponent;
        d = roundFraction(d, l.fracDigits);
        if (d.pointPos > width && !(width > 1 && l.intHasHash)) { // 9.99 rounded up to 10.0
            d.pointPos -= 1;
            exponent += 1;
            d = roundFraction(d, l.fracDigits);
        }
    } else {
        d = roundFraction(d, l.fracDigits);
    }
    isZero = d.isZero();
    std::string integer, fraction;
    splitDigits(d, l.fracDigits, integer, fraction);

    // Fraction placeholders after the last significant digit: '#' drops it, '?' blanks it.
    std::size_t lastSignificant = fraction.find_last_not_of('0');
    lastSignificant = lastSignificant == std::string::npos ? 0 : lastSignificant + 1;

    std::string out;
    const int intLen = static_cast<int>(integer.size());
    auto emitIntDigit = [&](char digit, int pos) {
        out += digit;
        if (l.grouping && pos > 0 && pos % 3 == 0) out += ',';
    };
    int intIndex = 0, fracIndex = 0, expIndex = 0;
    const std::string expText = std::to_string(std::abs(exponent));
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Percent:
            out += '%';
            break;
        case Tok::Point:
            // A code without integer placeholders (".00") still shows the integer part.
            if (l.intDigits == 0 && !l.exponent)
                out += integer;
            out += '.';
            break;
        case Tok::Exponent:
            out += 'E';
            if (exponent < 0)
                out += '-';
            else if (t.text == "+")
                out += '+';
            break;
        case Tok::General:
            out += generalInWidth(value);
            break;
        case Tok::Digit: {
            if (t.count == kIntPart) {
                const int pos = l.intDigits - 1 - intIndex; // power of ten of this placeholder
                if (intIndex == 0) // the first placeholder also takes the digits beyond the others
                    for (int p = intLen - 1; p > pos; --p)
                        emitIntDigit(integer[static_cast<std::size_t>(intLen - 1 - p)], p);
                if (pos < intLen)
                    emitIntDigit(integer[static_cast<std::size_t>(intLen - 1 - pos)], pos);
                else if (t.text == "0")
                    emitIntDigit('0', pos);
                else if (t.text == "?")
                    out += ' ';
                ++intIndex;
            } else if (t.count == kFracPart) {
                const auto k = static_cast<std::size_t>(fracIndex++);
                if (k < lastSignificant || t.text == "0")
                    out += fraction[k];
                else if (t.text == "?")
                    out += ' ';
            } else {
                const int pos = l.expDigits - 1 - expIndex;
                const int len = static_cast<int>(expText.size());
                if (expIndex == 0)
                    for (int p = len - 1; p > pos; --p)
                        out += expText[static_cast<std::size_t>(len - 1 - p)];
                if (pos < len)
                    out += expText[static_cast<std::size_t>(len - 1 - pos)];
                else if (t.text == "0")
                    out += '0';
                ++expIndex;
            }
            break;
        }
        default:
            break;
        }
    }
    return out;
}

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDaysCn = {"日", "一", "二", "三", "四", "五", "六"};

std::string pad2(long v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string renderDate(double serial, bool oleSystem, const std::vector<Token>& tokens)
{
    // The calendar of the spreadsheet: 0 … 9999-12-31.
    if (!(serial >= (oleSystem ? -657434.0 : 0.0) && serial < 2958466.0)) return "########";
    const CivilDate civil = oleSystem ? civilFromOle(serial) : civilFromExcel(serial);
    const double ole = oleSystem ? serial : oleFromExcel(serial);
    const int wd = weekday(ole) - 1;
    bool twelveHour = false;
    for (const auto& t : tokens)
        twelveHour |= t.kind == Tok::AmPm;
    // Fractional seconds: "ss.000" shows the second to as many decimals as zeros follow its point
    // (at most three); the time is then rounded to that, not to the whole second.
    std::size_t pointAt = tokens.size();
    int decimals = 0;
    for (std::size_t i = 0; i + 1 < tokens.size() && pointAt == tokens.size(); ++i)
        if ((tokens[i].kind == Tok::Second || (tokens[i].kind == Tok::Elapsed && tokens[i].text == "s")) &&
            tokens[i + 1].kind == Tok::Point) {
            pointAt = i + 1;
            while (pointAt + 1 + decimals < tokens.size() && decimals < 3 &&
                   tokens[pointAt + 1 + decimals].kind == Tok::Digit && tokens[pointAt + 1 + decimals].text == "0")
                ++decimals;
        }
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long units = std::llround(std::fabs(serial) * 86400.0 * static_cast<double>(scale));
    const long totalSeconds = static_cast<long>(units / scale);
    std::string fraction = std::to_string(units % scale + scale).substr(1); // its leading 1 dropped
    const CivilDate c = decimals == 0 ? civil
                                      : (oleSystem ? civilFromOle : civilFromExcel)(
                                            std::copysign(static_cast<double>(totalSeconds) / 86400.0, serial));

    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i == pointAt) {
            out += '.';
            out += fraction;
            i += static_cast<std::size_t>(decimals);
            continue;
        }
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Year:
            out += t.count <= 2 ? pad2(c.year % 100) : std::to_string(c.year);
            break;
        case Tok::Month:
            if (t.count == 1)
                out += std::to_string(c.month);
            else if (t.count == 2)
                out += pad2(c.month);
            else if (t.count == 3)
                out += std::string(kMonths[c.month - 1]).substr(0, 3);
            else if (t.count == 5)
                out += kMonths[c.month - 1][0];
            else
                out += kMonths[c.month - 1];
            break;
        case Tok::Day:
            if (t.count == 1)
                out += std::to_string(c.day);
            else if (t.count == 2)
                out += pad2(c.day);
            else if (t.count == 3)
                out += std::string(kDays[wd]).substr(0, 3);
            else
                out += kDays[wd];
            break;
        case Tok::WeekdayCn:
            out += t.count == 3 ? std::string(kDaysCn[wd]) : std::string("星期") + kDaysCn[wd];
            break;
        case Tok::Hour: {
            int h = c.hour;
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += t.count >= 2 ? pad2(h) : std::to_string(h);
            break;
        }
        case Tok::Minute:
            out += t.count >= 2 ? pad2(c.minute) : std::to_string(c.minute);
            break;
        case Tok::Second:
            out += t.count >= 2 ? pad2(c.second) : std::to_string(c.second);
            break;
        case Tok::AmPm: {
            const bool pm = c.hour >= 12;
            if (t.text == "上午/下午")
                out += pm ? "下午" : "上午";
            else if (t.text.size() == 3) // A/P keeps the case it was written in
                out += pm ? t.text[2] : t.text[0];
            else
                out += pm ? "PM" : "AM";
            break;
        }
        case Tok::Elapsed: {
            const long amount = t.text == "h"   ? totalSeconds / 3600
                                : t.text == "m" ? totalSeconds / 60
                                                : totalSeconds;
            const std::string digits = std::to_string(amount);
            if (static_cast<int>(digits.size()) < t.count)
                out.append(static_cast<std::size_t>(t.count) - digits.size(), '0');
            out += digits;
            break;
        }
        case Tok::Text:
            break;
        default: // number placeholders in a date section are shown as written
            if (t.kind == Tok::Digit)
                out += t.text;
            else if (t.kind == Tok::Point)
                out += '.';
            break;
        }
    }
    return out;
}

std::string renderText(const std::string& text, const std::vector<Section>& sections)
{
    const Section* sec = nullptr;
    if (sections.size() >= 4)
        sec = &sections[3];
    else
        for (const auto& s : sections)
            if (s.hasText()) sec = &s;
    if (!sec) return text;
    std::string out;
    for (const Token& t : sec->tokens) {
        if (t.kind == Tok::Text)
            out += text;
        else if (t.kind == Tok::Literal)
            out += t.text;
    }
    return out;
}

std::string renderValue(double x, bool oleDate, const std::vector<Section>& all)
{
    // The numeric sections: the text section (a fourth one, or one with '@') takes no numbers.
    std::vector<const Section*> sections;
    for (std::size_t i = 0; i < all.size() && i < 3; ++i)
        if (!(all[i].hasText() && !all[i].hasDigits() && !all[i].isDate()) || i == 0)
            sections.push_back(&all[i]);

    const Section* chosen = sections[0];
    bool showMinus = true;
    bool anyCondition = false;
    for (const auto* s : sections)
        anyCondition |= s->condition.has_value();
    if (anyCondition) {
        const Section* fallback = nullptr;
        chosen = nullptr;
        for (const auto* s : sections) {
            if (s->condition && s->condition->holds(x)) {
                chosen = s;
                break;
            }
            if (!s->condition && !fallback) fallback = s;
        }
        // A lone conditional section that fails shows the number as General does.
        if (!chosen && !fallback && all.size() == 1) return generalInWidth(x);
        if (!chosen) chosen = fallback ? fallback : sections.back();
    } else if (x < 0 && sections.size() >= 2) {
        chosen = sections[1];
        showMinus = false;
    } else if (x == 0 && sections.size() >= 3) {
        chosen = sections[2];
    }

    if (chosen->hasText() && !chosen->hasDigits() && !chosen->isDate()) // "@" alone: the number as General
        return renderText(generalInWidth(x), {*chosen});
    if (chosen->isDate()) return renderDate(x, oleDate, chosen->tokens);
    if (!chosen->hasDigits() && chosen->tokens.empty()) return {};
    bool isZero = true;
    auto fraction = renderFraction(std::fabs(x), chosen->tokens, isZero);
    std::string text = fraction ? std::move(*fraction) : renderNumber(std::fabs(x), chosen->tokens, isZero);
    bool hasDigits = false;
    for (const auto& t : chosen->tokens)
        hasDigits |= t.kind == Tok::Digit;
    if (x < 0 && showMinus && (!isZero || !hasDigits) && chosen == sections[0]) text = "-" + text;
    return text;
}

} // namespace

std::string format(const Variant& value, std::string_view code)
{
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return {};
    case Variant::Kind::Boolean:
        return value.boolean() ? "TRUE" : "FALSE";
    case Variant::Kind::Error:
        return std::string(errorText(value.error()));
    case Variant::Kind::String:
        return renderText(value.string(), parseCode(code));
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        break;
    default:
        return {};
    }
    const double x = value.number();
    if (!std::isfinite(x)) return "#NUM!";
    return renderValue(x, value.isDate(), parseCode(code.empty() ? std::string_view("General") : code));
}

std::string general(double value)
{
    if (!std::isfinite(value)) return "#NUM!";
    const Decimal d = toDecimal(value, 15);
    if (d.isZero()) return "0";
    // Fixed notation from 1E-09 up to the last 15-digit integer, E notation outside, whatever the
    // length: 1/12 is "0.0833333333333333", 7.123456E-09 is "0.000000007123456", 1E-10 is "1E-10"
    // and 1E+15 is "1E+15".
    const int exponent = d.pointPos - 1;
    if (exponent >= 15 || exponent < -9) return scientificText(d);
    return fixedText(d);
}

bool isDateFormat(std::string_view code)
{
    const auto sections = parseCode(code);
    return !sections.empty() && sections[0].isDate();
}

DateKind dateKind(std::string_view code)
{
    const auto sections = parseCode(code);
    if (sections.empty() || !sections[0].isDate()) return DateKind::None;
    bool elapsed = false;
    for (const auto& t : sections[0].tokens) {
        if (t.kind == Tok::Year || t.kind == Tok::Month || t.kind == Tok::Day || t.kind == Tok::WeekdayCn)
            return DateKind::Calendar;
        elapsed |= t.kind == Tok::Elapsed;
    }
    return elapsed ? DateKind::Elapsed : DateKind::TimeOfDay;
}

bool mixesDatesAndDigits(std::string_view code)
{
    for (const auto& section : parseCode(code)) {
        if (!section.isDate()) continue;
        for (const auto& t : section.tokens)
            if (t.kind == Tok::Digit && t.text != "0") return true;
    }
    return false;
}

} // namespace office::numfmt
