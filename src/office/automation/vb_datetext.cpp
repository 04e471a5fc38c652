// The one reader of date texts: CDate, IsDate, typed cell entry and VALUE all go through it, so a
// text is a date everywhere or nowhere.
#include "office/automation/vb.h"

namespace office::vb {
namespace {

class Reader
{
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool atEnd() const { return pos_ == s_.size(); }
    void skipSpaces()
    {
        while (pos_ < s_.size() && s_[pos_] == ' ')
            ++pos_;
    }
    // 1 to maxDigits decimal digits.
    std::optional<int> number(std::size_t maxDigits)
    {
        std::size_t n = 0;
        int value = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            if (++n > maxDigits) return std::nullopt;
            value = value * 10 + (s_[pos_++] - '0');
        }
        if (n == 0) return std::nullopt;
        return value;
    }
    bool literal(std::string_view text)
    {
        if (s_.substr(pos_, text.size()) != text) return false;
        pos_ += text.size();
        return true;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

} // namespace

std::optional<double> parseDateText(std::string_view s)
{
    Reader r(s);
    r.skipSpaces();
    // The year has four digits: that is what tells a date from a ratio, a code or a fraction.
    auto year = r.number(4);
    if (!year || *year < 1000) return std::nullopt;
    std::optional<int> month, day;
    const bool dash = r.literal("-");
    if (dash || r.literal("/")) {
        month = r.number(2);
        if (!month || !r.literal(dash ? "-" : "/")) // the same separator twice
            return std::nullopt;
        day = r.number(2);
    } else if (r.literal("年")) {
        month = r.number(2);
        if (!month || !r.literal("月")) return std::nullopt;
        day = r.number(2);
        if (!day || !r.literal("日")) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month))
        return std::nullopt;
    double serial = oleSerial(*year, *month, *day);

    r.skipSpaces();
    if (!r.atEnd()) {
        auto hour = r.number(2);
        if (!hour || !r.literal(":")) return std::nullopt;
        auto minute = r.number(2);
        if (!minute) return std::nullopt;
        int second = 0;
        if (r.literal(":")) {
            auto sec = r.number(2);
            if (!sec) return std::nullopt;
            second = *sec;
        }
        if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
        serial += oleTime(*hour, *minute, second);
        r.skipSpaces();
    }
    if (!r.atEnd()) return std::nullopt;
    return serial;
}

} // namespace office::vb
