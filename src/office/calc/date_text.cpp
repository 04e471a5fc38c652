#include "office/calc/date_text.h"

#include "office/automation/dates.h"

#include <cctype>

namespace office::calc {

namespace {

// Reads 1 to `maxDigits` digits at `s`; advances it.
std::optional<int> number(std::string_view& s, std::size_t maxDigits)
{
    std::size_t n = 0;
    int v = 0;
    while (n < s.size() && n < maxDigits + 1 && std::isdigit(static_cast<unsigned char>(s[n]))) {
        v = v * 10 + (s[n] - '0');
        ++n;
    }
    if (n == 0 || n > maxDigits)
        return std::nullopt;
    s.remove_prefix(n);
    return v;
}

bool eat(std::string_view& s, std::string_view token)
{
    if (s.substr(0, token.size()) != token)
        return false;
    s.remove_prefix(token.size());
    return true;
}

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

} // namespace

std::optional<double> parseDateText(std::string_view text)
{
    std::string_view s = text;
    if (s.size() < 4 || !std::isdigit(static_cast<unsigned char>(s[0])))
        return std::nullopt;
    const auto y = number(s, 4);
    if (!y || text.size() - s.size() != 4)
        return std::nullopt;
    std::optional<int> m, d;
    if (eat(s, "年")) {
        m = number(s, 2);
        if (!m || !eat(s, "月"))
            return std::nullopt;
        d = number(s, 2);
        if (!d || !eat(s, "日"))
            return std::nullopt;
    } else {
        const char sep = s.empty() ? '\0' : s.front();
        if (sep != '-' && sep != '/')
            return std::nullopt;
        s.remove_prefix(1);
        m = number(s, 2);
        if (!m || !eat(s, std::string_view(&sep, 1)))
            return std::nullopt;
        d = number(s, 2);
        if (!d)
            return std::nullopt;
    }
    if (*y < 1900 || *m < 1 || *m > 12 || *d < 1 || *d > daysIn(*y, *m))
        return std::nullopt;
    double serial = oleSerial(*y, *m, *d);
    if (!s.empty()) {
        if (!eat(s, " "))
            return std::nullopt;
        const auto h = number(s, 2);
        if (!h || !eat(s, ":"))
            return std::nullopt;
        const auto mi = number(s, 2);
        std::optional<int> sec = 0;
        if (!mi)
            return std::nullopt;
        if (eat(s, ":")) {
            sec = number(s, 2);
            if (!sec)
                return std::nullopt;
        }
        if (!s.empty() || *h > 23 || *mi > 59 || *sec > 59)
            return std::nullopt;
        serial += oleTime(*h, *mi, *sec);
    }
    return serial;
}

} // namespace office::calc
