#include "office/automation/dates.h"

#include <cmath>

namespace office {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, long long m, long long d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long long kOleEpoch = -25569; // 1899-12-30 in days from 1970-01-01

} // namespace

double oleSerial(int year, int month, int day)
{
    // Normalise the month first so that month 0 or 13 roll into the neighbouring year.
    long long y = year;
    long long m = month - 1;
    y += m >= 0 ? m / 12 : -((11 - m) / 12);
    m = ((m % 12) + 12) % 12 + 1;
    return static_cast<double>(daysFromCivil(y, m, 1) + (day - 1) - kOleEpoch);
}

double oleTime(int hour, int minute, int second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

CivilDate civilFromOle(double serial)
{
    // Negative serials: the integer part counts days back, the fraction is still a time forward.
    double days = std::trunc(serial);
    double frac = std::fabs(serial - days);
    long long secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    CivilDate c;
    civilFromDays(static_cast<long long>(days) + kOleEpoch, c.year, c.month, c.day);
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    return c;
}

double excelFromOle(double ole) { return ole < 61 && ole >= 1 ? ole - 1 : ole; }
double oleFromExcel(double excel) { return excel < 61 && excel >= 1 ? excel + 1 : excel; }

double excelSerial(int year, int month, int day)
{
    if (year == 1900 && month == 2 && day == 29)
        return 60;
    return excelFromOle(oleSerial(year, month, day));
}

CivilDate civilFromExcel(double serial)
{
    if (serial >= 60 && serial < 61) {
        CivilDate c = civilFromOle(serial); // for the time part
        c.year = 1900;
        c.month = 2;
        c.day = 29;
        return c;
    }
    if (serial >= 0 && serial < 1) { // serial 0 shows as 1900-01-00
        CivilDate c = civilFromOle(serial);
        c.year = 1900;
        c.month = 1;
        c.day = 0;
        return c;
    }
    return civilFromOle(oleFromExcel(serial));
}

int weekday(double ole)
{
    // 1899-12-30 was a Saturday.
    long long d = static_cast<long long>(std::floor(ole));
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

} // namespace office
