#pragma once
// Calendar arithmetic for date serials. Two serial systems meet here:
//  - the automation (OLE) system of VB's Date: 0 is 1899-12-30, 1 is 1899-12-31, 61 is 1900-03-01;
//  - the spreadsheet's 1900 system: 1 is 1900-01-01 and 60 is the fictitious 1900-02-29, so that
//    serials from 61 on agree with the OLE system and with saved files.
// A fractional part is the time of day.

namespace office {

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Days since 1899-12-30 of a proleptic Gregorian date; months and days out of range roll over as
// VB's DateSerial does (month 13 is January of the next year, day 0 the last day of the month before).
double oleSerial(int year, int month, int day);
double oleTime(int hour, int minute, int second);
// The date and time of an OLE serial, rounded to the nearest second. Negative serials count back
// from 1899-12-30, the time part taken as a positive offset (VB's convention).
CivilDate civilFromOle(double serial);

// The spreadsheet's 1900 system.
double excelSerial(int year, int month, int day);
CivilDate civilFromExcel(double serial);
double excelFromOle(double ole);
double oleFromExcel(double excel);

// 1 = Sunday … 7 = Saturday, as VB's Weekday with the default first day.
int weekday(double oleSerial);

} // namespace office
