#include "office/calc/typed_entry.h"

#include "office/automation/dates.h"
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace office::calc {

namespace {

bool digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<double> parseTypedNumber(std::string_view text)
{
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([Ee][+-]?[0-9]+)?  — a leading zero only before the point, so that
    // "001" and "007.5" stay codes
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t intBegin = i;
    while (i < text.size() && digit(text[i]))
        ++i;
    const std::size_t intLen = i - intBegin;
    if (intLen == 0 || (intLen > 1 && text[intBegin] == '0')) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracBegin = ++i;
        while (i < text.size() && digit(text[i]))
            ++i;
        if (i == fracBegin) return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t expBegin = i;
        while (i < text.size() && digit(text[i]))
            ++i;
        if (i == expBegin) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    // only the text CStr (or the spreadsheet's own conversion, which writes small numbers without
    // an exponent) prints for that number: "1.50", "1e5" and codes of more than 15 digits (an
    // 18-digit identity number) stay as typed instead of losing digits
    if (vb::CStr(Variant(v)) != text && numfmt::general(v) != text) return std::nullopt;
    return v;
}

TypedEntry parseTyped(std::string_view text, bool textFormatted)
{
    TypedEntry e;
    if (text.empty()) return e;
    e.kind = TypedEntry::Kind::Value;
    if (text.front() == '\'') {
        e.value = Variant(std::string(text.substr(1)));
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
    if (auto n = parseTypedNumber(text)) {
        e.value = Variant(*n);
        return e;
    }
    if (equalsNoCase(text, "TRUE") || equalsNoCase(text, "FALSE")) {
        e.value = Variant(equalsNoCase(text, "TRUE"));
        return e;
    }
    // the spreadsheet's calendar starts in 1900: an earlier date stays text
    if (auto ole = vb::parseDateText(text); ole && excelFromOle(*ole) >= 1) {
        e.value = Variant(excelFromOle(*ole));
        const bool chinese = text.find("年") != std::string_view::npos;
        const bool timed = text.find(':') != std::string_view::npos;
        e.dateFormat = chinese ? "yyyy\"年\"m\"月\"d\"日\"" : "yyyy-m-d";
        if (timed) e.dateFormat += " h:mm";
        return e;
    }
    e.value = Variant(std::string(text));
    return e;
}

} // namespace office::calc
