// The one reader of date texts: CDate, IsDate, typed cell entry and VALUE all go through it, so a
// text is a date everywhere or nowhere.
#include "office/automation/vb.h"

#include <cctype>

namespace office::vb {
namespace {

class Reader
{
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool atEnd() const { return pos_ == s_.size(); }
    std::size_t pos() const { return pos_; }
    void rewind(std::size_t pos) { pos_ = pos; }
    bool skipSpaces()
    {
        const std::size_t from = pos_;
        while (pos_ < s_.size() && s_[pos_] == ' ')
            ++pos_;
        return pos_ != from;
    }
    // 1 to maxDigits decimal digits; `digits` tells how many there were.
    std::optional<int> number(std::size_t maxDigits, std::size_t* digits = nullptr)
    {
        std::size_t n = 0;
        int value = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            if (++n > maxDigits) return std::nullopt;
            value = value * 10 + (s_[pos_++] - '0');
        }
        if (n == 0) return std::nullopt;
        if (digits) *digits = n;
        return value;
    }
    bool literal(std::string_view text)
    {
        if (s_.substr(pos_, text.size()) != text) return false;
        pos_ += text.size();
        return true;
    }
    bool letter(char upper)
    {
        if (pos_ < s_.size() && std::toupper(static_cast<unsigned char>(s_[pos_])) == upper) {
            ++pos_;
            return true;
        }
        return false;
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

// The calendar part: y-m-d, y/m/d, y年m月d日 (a four-digit year), y-m, y/m, y年m月 (the first of
// the month), m-d, m/d, m月d日 (in `currentYear`).
bool readDate(Reader& r, int currentYear, DateText& out)
{
    std::size_t firstDigits = 0;
    const auto first = r.number(4, &firstDigits);
    if (!first) return false;
    const bool fourDigits = firstDigits == 4;
    // a four-digit year: that is what tells a full date from a ratio or a code
    if (fourDigits && *first < 1000) return false;
    int year = currentYear, month = 0, day = 1;
    std::optional<int> second;
    const bool dash = r.literal("-");
    if (dash || r.literal("/")) {
        second = r.number(2);
        if (!second) return false;
        if (r.literal(dash ? "-" : "/")) { // the same separator twice
            if (!fourDigits) return false;
            const auto third = r.number(2);
            if (!third) return false;
            year = *first, month = *second, day = *third;
            out.hasYear = out.hasDay = true;
        } else if (fourDigits) {
            year = *first, month = *second;
            out.hasYear = true;
        } else if (firstDigits <= 2) {
            month = *first, day = *second;
            out.hasDay = true;
        } else {
            return false;
        }
    } else if (r.literal("年")) {
        if (!fourDigits) return false;
        second = r.number(2);
        if (!second || !r.literal("月")) return false;
        year = *first, month = *second;
        out.hasYear = true;
        const std::size_t mark = r.pos();
        if (const auto third = r.number(2)) {
            if (!r.literal("日")) return false;
            day = *third;
            out.hasDay = true;
        } else {
            r.rewind(mark);
        }
        out.chinese = true;
    } else if (r.literal("月")) {
        if (firstDigits > 2) return false;
        second = r.number(2);
        if (!second || !r.literal("日")) return false;
        month = *first, day = *second;
        out.hasDay = true;
        out.chinese = true;
    } else {
        return false;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    out.hasDate = true;
    out.serial = oleSerial(year, month, day);
    return true;
}

// h:mm or h:mm:ss, then optionally AM or PM (also A or P, any case, blanks before it allowed).
bool readTime(Reader& r, DateText& out)
{
    const auto hour = r.number(2);
    if (!hour || !r.literal(":")) return false;
    const auto minute = r.number(2);
    if (!minute) return false;
    int second = 0;
    if (r.literal(":")) {
        const auto sec = r.number(2);
        if (!sec) return false;
        second = *sec;
        out.hasSeconds = true;
    }
    int h = *hour;
    const std::size_t mark = r.pos();
    r.skipSpaces();
    const bool am = r.letter('A');
    if (am || r.letter('P')) {
        r.letter('M');
        if (h > 12) return false;
        h = h % 12 + (am ? 0 : 12);
        out.hasAmPm = true;
    } else {
        r.rewind(mark);
    }
    if (h > 23 || *minute > 59 || second > 59) return false;
    out.hasTime = true;
    out.serial += oleTime(h, *minute, second);
    return true;
}

} // namespace

std::optional<DateText> readDateText(std::string_view s, int currentYear)
{
    Reader r(s);
    DateText out;
    r.skipSpaces();
    const std::size_t start = r.pos();
    if (!readDate(r, currentYear, out)) {
        out = DateText{};
        r.rewind(start);
    }
    const bool spaced = r.skipSpaces();
    if (!r.atEnd()) {
        // a time alone, or after a full or month-day date and a blank
        if (out.hasDate && (!spaced || !out.hasDay)) return std::nullopt;
        if (!readTime(r, out)) return std::nullopt;
        r.skipSpaces();
    }
    if (!r.atEnd() || (!out.hasDate && !out.hasTime)) return std::nullopt;
    return out;
}

std::optional<double> parseDateText(std::string_view s)
{
    // a month and day alone are no date here (that needs the current year), nor is a time alone
    const auto d = readDateText(s, 0);
    if (!d || !d->hasYear || !d->hasDay || d->hasAmPm) return std::nullopt;
    return d->serial;
}

} // namespace office::vb
