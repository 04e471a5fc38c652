// DATE, YEAR, MONTH, DAY, DAYS360, TODAY over 1900-system serials (1 = 1900-01-01, 60 = the
// spreadsheet's fictitious 1900-02-29).

#include "office/automation/dates.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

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
