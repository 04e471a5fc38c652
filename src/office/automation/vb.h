#pragma once
// The VB runtime the commands rely on: text functions, conversions, date parts and the operators
// of the language on Variants, each behaving as VB does.
//
// Text is UTF-8; lengths and positions are counted in UTF-16 units as VB counts them (one per
// Chinese character, two for a character outside the BMP). Positions are 1-based.
// Every failure is an office::Error with VB's number: 5 invalid argument, 6 overflow, 11 division
// by zero, 13 type mismatch, 94 invalid use of Null.

#include "office/automation/dates.h"
#include "office/automation/variant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace office::vb {

// vbBinaryCompare / vbTextCompare. Text comparison ignores the case of ASCII letters.
enum class Compare { Binary = 0, Text = 1 };

// ---- text --------------------------------------------------------------------------------------
long Len(std::string_view s);
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
std::string Mid(std::string_view s, long start, std::optional<long> length = std::nullopt);
long InStr(std::string_view haystack, std::string_view needle, Compare compare = Compare::Binary);
long InStr(long start, std::string_view haystack, std::string_view needle, Compare compare = Compare::Binary);
// start -1 searches from the end.
long InStrRev(std::string_view haystack, std::string_view needle, long start = -1,
              Compare compare = Compare::Binary);
std::string UCase(std::string_view s); // ASCII letters only
std::string LCase(std::string_view s);
std::string Trim(std::string_view s); // spaces only, not tabs nor ideographic spaces, as VB
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// As VB, the result starts at `start`: the text before it is dropped. count -1 replaces all.
std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement,
                    long start = 1, long count = -1, Compare compare = Compare::Binary);
std::string Space(long n);
std::string String(long n, std::string_view character); // the first character of `character`
long AscW(std::string_view s);                          // first UTF-16 unit
std::string ChrW(long code);                            // -32768 … 65535
long Asc(std::string_view s);                           // = AscW for the texts we handle
std::string Chr(long code);                             // 0 … 65535; Chr(10) is vbLf

// ---- conversions -------------------------------------------------------------------------------
// The leading number of a text: blanks, tabs and line feeds anywhere are ignored, &H/&O prefixes
// read hexadecimal and octal; "" and non-numbers give 0.
double Val(std::string_view s);
double Val(const Variant& v); // CStr first: Null is error 94
inline double Val(const std::string& s)
{
    return Val(std::string_view(s));
}
inline double Val(const char* s)
{
    return Val(std::string_view(s));
}

// A whole text read as a number as CDbl and IsNumeric do (spaces around, sign, "," grouping,
// exponent, &H/&O); nullopt when it is not a number.
std::optional<double> parseNumberText(std::string_view s);

// The one date-text reader of the system (CDate, IsDate, typed cell entry, VALUE): yyyy-m-d,
// yyyy/m/d or yyyy年m月d日, optionally followed by a time h:mm or h:mm:ss. Nothing else is taken
// for a date ("1-2", "3/5", "001" are not). Returns the OLE serial.
std::optional<double> parseDateText(std::string_view s);

// What a cell entry reads as a date or time, with the parts it named (which decide the format
// the entry brings): the full dates above; yyyy-m, yyyy/m, yyyy年m月 (the first of the month);
// m-d, m/d, m月d日 (in `currentYear`); h:mm, h:mm:ss, either with AM/PM; a full or month-day date,
// a blank and a time. Blanks around are allowed. The serial is OLE; a time alone is a fraction.
struct DateText
{
    double serial = 0;
    bool hasDate = false;
    bool hasYear = false; // false: the month and day of the current year
    bool hasDay = false;  // false: a year and month
    bool chinese = false; // written with 年 月 日
    bool hasTime = false;
    bool hasSeconds = false;
    bool hasAmPm = false;
};
std::optional<DateText> readDateText(std::string_view s, int currentYear);

std::string CStr(const Variant& v);
double CDbl(const Variant& v);
int CInt(const Variant& v);          // 16-bit range, banker's rounding
std::int32_t CLng(const Variant& v); // 32-bit range, banker's rounding
bool CBool(const Variant& v);
Variant CDate(const Variant& v); // a Date Variant
// Round half to even, as CInt, CLng and the integer operators do.
double roundHalfEven(double x);

bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNull(const Variant& v);

// ---- dates -------------------------------------------------------------------------------------
int Year(const Variant& date);
int Month(const Variant& date);
int Day(const Variant& date);
int Hour(const Variant& date);
int Minute(const Variant& date);
int Second(const Variant& date);
int Weekday(const Variant& date); // 1 = Sunday
Variant DateSerial(int year, int month, int day);
Variant TimeSerial(int hour, int minute, int second);

// The local wall-clock time; the context holds the real one, tests pass a fixed one.
using Clock = std::function<CivilDate()>;
CivilDate systemClock();
Variant Now(const Clock& clock);
Variant Date(const Clock& clock);

// Format(value, pattern): numbers and dates through the number-format renderer, numeric text as
// its number, a Boolean as -1/0 under a number pattern. The named formats "General Number",
// "Fixed", "Standard", "Percent", "Short Date", "Long Date", "Short Time" and "Long Time" are
// known. An empty pattern gives CStr; Null gives "".
std::string Format(const Variant& value, std::string_view pattern = {});

// ---- operators ---------------------------------------------------------------------------------
// Comparison: Empty is 0 against a number and "" against a text; True is -1; a number against a
// text compares numerically when the text is numeric, else raises 13 (VB's rule for a literal);
// a Date against a date text compares dates. nullopt when either side is Null.
std::optional<int> compare(const Variant& a, const Variant& b, Compare mode = Compare::Binary);
// The relational operators as If sees them: a Null result is not true.
bool equals(const Variant& a, const Variant& b, Compare mode = Compare::Binary);
bool notEquals(const Variant& a, const Variant& b, Compare mode = Compare::Binary);
bool less(const Variant& a, const Variant& b, Compare mode = Compare::Binary);
bool lessEq(const Variant& a, const Variant& b, Compare mode = Compare::Binary);
bool greater(const Variant& a, const Variant& b, Compare mode = Compare::Binary);
bool greaterEq(const Variant& a, const Variant& b, Compare mode = Compare::Binary);

Variant add(const Variant& a, const Variant& b); // + : two texts concatenate
Variant subtract(const Variant& a, const Variant& b);
Variant multiply(const Variant& a, const Variant& b);
Variant divide(const Variant& a, const Variant& b);    // / : always Double
Variant intDivide(const Variant& a, const Variant& b); // \ : operands rounded first
Variant modulo(const Variant& a, const Variant& b);    // Mod: operands rounded first
Variant power(const Variant& a, const Variant& b);     // ^
Variant concat(const Variant& a, const Variant& b);    // & : Null counts as ""
Variant negate(const Variant& a);
// Logical operators: Booleans give a Boolean, anything else is bitwise on 32-bit integers.
Variant And(const Variant& a, const Variant& b);
Variant Or(const Variant& a, const Variant& b);
Variant Xor(const Variant& a, const Variant& b);
Variant Not(const Variant& a); // Not 1 = -2, which is true
// The truth of a value as If tests it: a number is true when not 0, Empty and Null are false,
// "True"/"False" and numeric text are read; anything else raises 13.
bool isTrue(const Variant& v);

} // namespace office::vb
