// DATE, YEAR, MONTH, DAY, DAYS360, TODAY over 1900-system serials (1 = 1900-01-01, 60 = the
// spreadsheet's fictitious 1900-02-29).

#include "office/automation/dates.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace office::formula::fn {
namespace {

constexpr double kLastSerial = 2958465; // 9999-12-31

// The calendar date of a serial argument, or the error.
OrError<CivilDate> dateArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    auto d = numberArg(args, i, cx);
    if (!d)
        return d.error();
    if (*d < 0 || *d >= kLastSerial + 1)
        return CellError::Num;
    // To the nearest second first, as the calendar functions read a serial: 46000.999999 is
    // the next day.
    return civilFromExcel(*d);
}

bool isLastDayOfFebruary(const CivilDate& c)
{
    if (c.month != 2)
        return false;
    const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0 || c.year == 1900;
    return c.day == (leap ? 29 : 28);
}

} // namespace

Operand Date(ArgList& args, EvalContext& cx)
{
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        auto d = numberArg(args, i, cx);
        if (!d)
            return d.error();
        parts[i] = std::trunc(*d);
    }
    double year = parts[0];
    if (year < 0 || year >= 10000)
        return CellError::Num;
    if (year < 1900)
        year += 1900; // DATE(108, 1, 1) is 2008-01-01
    // Months and days beyond their range roll over; keep them within int first.
    if (std::fabs(parts[1]) > 1e6 || std::fabs(parts[2]) > 1e8)
        return CellError::Num;
    // The month may roll the year, but not out of 1900 … 9999.
    const double rolledYear = year + std::floor((parts[1] - 1) / 12);
    if (rolledYear < 1900 || rolledYear > 9999)
        return CellError::Num;
    // Counting days from the first of the (rolled) month keeps the 1900-02-29 quirk: DATE(1900,3,0)
    // is serial 60.
    const double serial = excelSerial(static_cast<int>(year), static_cast<int>(parts[1]), 1) + parts[2] - 1;
    if (serial < 0 || serial > kLastSerial)
        return CellError::Num;
    return serial;
}

Operand Year(ArgList& args, EvalContext& cx)
{
    auto c = dateArg(args, 0, cx);
    return c ? Operand(static_cast<double>(c->year)) : Operand(c.error());
}

Operand Month(ArgList& args, EvalContext& cx)
{
    auto c = dateArg(args, 0, cx);
    return c ? Operand(static_cast<double>(c->month)) : Operand(c.error());
}

Operand Day(ArgList& args, EvalContext& cx)
{
    auto c = dateArg(args, 0, cx);
    return c ? Operand(static_cast<double>(c->day)) : Operand(c.error());
}

// The US method as the spreadsheet computes it, which differs from its documentation at the end
// of February: a start on the last day of February counts as the 30th, but an end there is left
// alone. A start on the 31st is the 30th; an end on the 31st is the 30th when the start (adjusted)
// is the 30th, otherwise it stays (the same as the 1st of the next month). The European method
// turns every 31st into the 30th.
Operand Days360(ArgList& args, EvalContext& cx)
{
    auto start = dateArg(args, 0, cx);
    if (!start)
        return start.error();
    auto end = dateArg(args, 1, cx);
    if (!end)
        return end.error();
    bool european = false;
    if (hasArg(args, 2)) {
        auto b = logicalArg(args, 2, cx);
        if (!b)
            return b.error();
        european = *b;
    }
    int sd = start->day, ed = end->day;
    if (european) {
        sd = std::min(sd, 30);
        ed = std::min(ed, 30);
    } else {
        if (sd == 31 || isLastDayOfFebruary(*start))
            sd = 30;
        if (ed == 31 && sd == 30)
            ed = 30;
    }
    return (end->year - start->year) * 360.0 + (end->month - start->month) * 30.0 + (ed - sd);
}

Operand Today(ArgList&, EvalContext& cx)
{
    cx.markVolatile();
    return std::floor(cx.today());
}

} // namespace office::formula::fn

namespace office::formula::fn {
namespace {

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// A whole-day serial argument (truncated), within the calendar.
OrError<double> dayOf(const OrError<double>& d)
{
    if (!d) return d.error();
    if (*d < 0 || *d >= kLastSerial + 1) return CellError::Num;
    return std::trunc(*d);
}

OrError<double> dayArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    return dayOf(numberArg(args, i, cx));
}

// EDATE and EOMONTH: the date `months` months on, on the same day (clamped to the month's end)
// or on the month's last day.
Operand monthsOn(ArgList& args, EvalContext& cx, bool endOfMonth)
{
    auto start = dayOf(strictNumberArg(args, 0, cx));
    if (!start) return start.error();
    auto months = strictNumberArg(args, 1, cx);
    if (!months) return months.error();
    if (std::fabs(*months) > 120000) return CellError::Num;
    const CivilDate c = civilFromExcel(*start);
    const long total =
        static_cast<long>(c.year) * 12 + (c.month - 1) + static_cast<long>(std::trunc(*months));
    const int year = static_cast<int>(total / 12), month = static_cast<int>(total % 12) + 1;
    if (total < 0 || year < 1900 || year > 9999) return CellError::Num;
    const int day = endOfMonth ? daysInMonth(year, month) : std::min(c.day, daysInMonth(year, month));
    return excelSerial(year, month, day);
}

bool isWeekend(double serial)
{
    return serial >= 1 && (weekday(oleFromExcel(serial)) == 1 || weekday(oleFromExcel(serial)) == 7);
}

} // namespace

Operand EDate(ArgList& args, EvalContext& cx)
{
    return monthsOn(args, cx, false);
}
Operand EOMonth(ArgList& args, EvalContext& cx)
{
    return monthsOn(args, cx, true);
}

// TIME(hour, minute, second): the time of day; totals beyond a day wrap round.
Operand Time(ArgList& args, EvalContext& cx)
{
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        auto d = numberArg(args, i, cx);
        if (!d) return d.error();
        parts[i] = std::trunc(*d);
    }
    if (parts[0] > 32767 || parts[1] > 32767 || parts[2] > 32767) return CellError::Num;
    const double seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    if (seconds < 0) return CellError::Num;
    return std::fmod(seconds, 86400.0) / 86400.0;
}

// DAYS(end, start): the days between two dates, whole days of each.
Operand Days(ArgList& args, EvalContext& cx)
{
    auto end = dayArg(args, 0, cx);
    if (!end) return end.error();
    auto start = dayArg(args, 1, cx);
    if (!start) return start.error();
    return *end - *start;
}

// DATEDIF(start, end, unit): complete years "Y", months "M", days "D", and the remainders "MD"
// (days ignoring months and years), "YM" (months ignoring years), "YD" (days ignoring years).
Operand DateDif(ArgList& args, EvalContext& cx)
{
    auto start = dayArg(args, 0, cx);
    if (!start) return start.error();
    auto end = dayArg(args, 1, cx);
    if (!end) return end.error();
    auto unit = textArg(args, 2, cx);
    if (!unit) return unit.error();
    if (*start > *end) return CellError::Num;
    const CivilDate a = civilFromExcel(*start), b = civilFromExcel(*end);
    int months = (b.year - a.year) * 12 + (b.month - a.month);
    if (b.day < a.day) --months;
    std::string u = *unit;
    for (char& ch : u)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (u == "D") return *end - *start;
    if (u == "M") return static_cast<double>(months);
    if (u == "Y") return static_cast<double>(months / 12);
    if (u == "YM") return static_cast<double>(months % 12);
    if (u == "MD") {
        if (b.day >= a.day) return static_cast<double>(b.day - a.day);
        // Days from the same day of the month before the end.
        const int py = b.month == 1 ? b.year - 1 : b.year, pm = b.month == 1 ? 12 : b.month - 1;
        return static_cast<double>(daysInMonth(py, pm) - a.day + b.day);
    }
    if (u == "YD") {
        // The start moved into the end's year (or the year before when it would pass the end).
        int y = b.year;
        if (a.month > b.month || (a.month == b.month && a.day > b.day)) --y;
        const double moved = excelSerial(y, a.month, std::min(a.day, daysInMonth(y, a.month)));
        return *end - moved;
    }
    return CellError::Num;
}

// NETWORKDAYS(start, end, [holidays]): the weekdays from start to end, both counted, less the
// holidays among them; negative when end comes first.
Operand NetworkDays(ArgList& args, EvalContext& cx)
{
    auto start = dayArg(args, 0, cx);
    if (!start) return start.error();
    auto end = dayArg(args, 1, cx);
    if (!end) return end.error();
    std::vector<double> holidays;
    if (hasArg(args, 2)) {
        std::optional<CellError> error;
        forEachValue(args.eval(2), cx, [&](const Variant& v, bool direct) {
            if (v.isError()) {
                error = v.error();
            } else if (v.isNumber() || direct) {
                auto d = toNumber(v);
                if (!d)
                    error = d.error();
                else
                    holidays.push_back(std::trunc(*d));
            }
            return !error;
        });
        if (error) return *error;
    }
    const double sign = *end < *start ? -1 : 1;
    const double lo = std::min(*start, *end), hi = std::max(*start, *end);
    // Whole weeks at once, then the days left over.
    const double span = hi - lo + 1;
    const double weeks = std::floor(span / 7);
    double count = weeks * 5;
    for (double d = lo + weeks * 7; d <= hi; ++d)
        if (!isWeekend(d)) ++count;
    std::sort(holidays.begin(), holidays.end());
    holidays.erase(std::unique(holidays.begin(), holidays.end()), holidays.end());
    for (double h : holidays)
        if (h >= lo && h <= hi && !isWeekend(h)) --count;
    return sign * count;
}

// YEARFRAC(start, end, [basis]): the years between two dates by a day-count basis: 0 US 30/360,
// 1 actual/actual, 2 actual/360, 3 actual/365, 4 European 30/360.
Operand YearFrac(ArgList& args, EvalContext& cx)
{
    auto s = dayArg(args, 0, cx);
    if (!s) return s.error();
    auto e = dayArg(args, 1, cx);
    if (!e) return e.error();
    double basis = 0;
    if (hasArg(args, 2)) {
        auto b = numberArg(args, 2, cx);
        if (!b) return b.error();
        basis = std::trunc(*b);
    }
    if (basis < 0 || basis > 4) return CellError::Num;
    double start = std::min(*s, *e), end = std::max(*s, *e);
    const CivilDate a = civilFromExcel(start), b = civilFromExcel(end);
    const double actual = end - start;
    switch (static_cast<int>(basis)) {
    case 0: {
        int d1 = a.day, d2 = b.day;
        const bool aLastFeb = a.month == 2 && a.day == daysInMonth(a.year, 2);
        const bool bLastFeb = b.month == 2 && b.day == daysInMonth(b.year, 2);
        if (aLastFeb && bLastFeb) d2 = 30;
        if (aLastFeb) d1 = 30;
        if (d2 == 31 && d1 >= 30) d2 = 30;
        if (d1 == 31) d1 = 30;
        return ((b.year - a.year) * 360.0 + (b.month - a.month) * 30.0 + (d2 - d1)) / 360.0;
    }
    case 1: {
        const bool withinAYear =
            a.year == b.year ||
            (b.year == a.year + 1 && (a.month > b.month || (a.month == b.month && a.day >= b.day)));
        double yearLength = 0;
        if (withinAYear) {
            bool leap = a.year == b.year && isLeap(a.year);
            if (!leap && a.year != b.year) {
                // A 29 February inside the period makes it a leap year's length.
                for (int y : {a.year, b.year}) {
                    if (!isLeap(y)) continue;
                    const double feb29 = excelSerial(y, 2, 29);
                    leap = leap || (feb29 >= start && feb29 <= end);
                }
            }
            yearLength = leap ? 366 : 365;
        } else {
            yearLength = (excelSerial(b.year + 1, 1, 1) - excelSerial(a.year, 1, 1)) / (b.year - a.year + 1);
        }
        return actual / yearLength;
    }
    case 2:
        return actual / 360;
    case 3:
        return actual / 365;
    default: {
        const int d1 = std::min(a.day, 30), d2 = std::min(b.day, 30);
        return ((b.year - a.year) * 360.0 + (b.month - a.month) * 30.0 + (d2 - d1)) / 360.0;
    }
    }
}

} // namespace office::formula::fn
