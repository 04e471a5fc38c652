// NOW and TIMEVALUE: the time of day as the fraction of a day after the serial's whole days.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace office::formula::fn {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool endsWithNoCase(std::string_view s, std::string_view tail)
{
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

std::optional<int> digits(std::string_view& s, std::size_t most)
{
    std::size_t n = 0;
    int v = 0;
    while (n < s.size() && n < most && std::isdigit(static_cast<unsigned char>(s[n])))
        v = v * 10 + (s[n++] - '0');
    if (n == 0) return std::nullopt;
    s.remove_prefix(n);
    return v;
}

// "h:mm", "h:mm:ss" or "h:mm:ss.fff", with "AM"/"PM" after a 12-hour time: seconds of the day
// (hours may pass 24, as typed durations do).
std::optional<double> timeSeconds(std::string_view s)
{
    std::optional<bool> pm;
    if (endsWithNoCase(s, "AM") || endsWithNoCase(s, "PM")) {
        pm = std::toupper(static_cast<unsigned char>(s[s.size() - 2])) == 'P';
        s = trimmed(s.substr(0, s.size() - 2));
    }
    auto h = digits(s, 4);
    if (!h || s.empty() || s.front() != ':') return std::nullopt;
    s.remove_prefix(1);
    auto m = digits(s, 2);
    if (!m || *m > 59) return std::nullopt;
    double sec = 0;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        auto whole = digits(s, 2);
        if (!whole || *whole > 59) return std::nullopt;
        sec = *whole;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            double scale = 0.1;
            while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
                sec += (s.front() - '0') * scale;
                scale /= 10;
                s.remove_prefix(1);
            }
        }
    }
    if (!s.empty()) return std::nullopt;
    int hour = *h;
    if (pm) {
        if (hour > 12) return std::nullopt;
        hour = hour % 12 + (*pm ? 12 : 0);
    }
    return hour * 3600.0 + *m * 60.0 + sec;
}

} // namespace

Operand Now(ArgList&, EvalContext& cx)
{
    cx.markVolatile();
    return cx.now();
}

Operand TimeValue(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError()) return v.error();
    if (!v.isString()) return CellError::Value; // a number is no time text
    const std::string_view text = trimmed(v.string());
    // a date before the time is read and left out; a date alone is midnight
    std::string_view time = text;
    if (const auto space = text.find(' '); space != std::string_view::npos && text.find(':') > space) {
        if (!parseDateText(trimmed(text.substr(0, space)))) return CellError::Value;
        time = trimmed(text.substr(space + 1));
    } else if (text.find(':') == std::string_view::npos) {
        return parseDateText(text) ? Operand(0.0) : Operand(CellError::Value);
    }
    const auto seconds = timeSeconds(time);
    if (!seconds) return CellError::Value;
    const double days = *seconds / 86400.0;
    return days - std::floor(days);
}

} // namespace office::formula::fn
