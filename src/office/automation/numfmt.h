#pragma once
// The number-format renderer: one implementation behind VB's Format, cell display and the
// worksheet's TEXT function.
//
// Codes are the spreadsheet's: up to four sections "positive;negative;zero;text", digit
// placeholders 0 # ?, "." and "," (grouping, or a trailing "," scaling by 1000), %, E+/E-,
// "quoted text", \x, _x (a space as wide as x), *x (fill, rendered as nothing), @, General, and
// the date parts y m d h s AM/PM (m after h or before s is minutes), aaa/aaaa (Chinese weekday),
// [h] [m] [s] elapsed time. Other bracketed items (colours, locales) are ignored; a [<cond>] picks a
// section. Any code, however malformed, renders something and never fails.

#include "office/automation/variant.h"

#include <string>
#include <string_view>

namespace office::numfmt {

// Renders as the spreadsheet displays a cell: numbers and Dates by the code; a Boolean as
// "TRUE"/"FALSE"; a String as itself, or through the text section / "@"; an error value as its
// text; Empty and Null as "". Numeric text is not converted (callers such as TEXT and Format do
// that first). Integer and Double values taken as dates are serials of the spreadsheet's 1900
// system; a Date Variant is an OLE serial. A date out of the calendar shows as "########".
std::string format(const Variant& value, std::string_view code);

// A number as text with up to 15 significant digits: what "&" and the conversion of a cell value
// to text give ("0.333333333333333", "0.0833333333333333", "1E+15", "1E-10", "-2.5").
std::string general(double value);

// Whether the code shows its value as a date or time (its first section has date parts).
bool isDateFormat(std::string_view code);

// What a date code shows of its value: a calendar date (a year, month, day or weekday), a time of
// day, or an elapsed time ([h], [m], [s]): only the first counts from the start of a date system.
enum class DateKind { None, Calendar, TimeOfDay, Elapsed };
DateKind dateKind(std::string_view code);

// Whether a section mixes date parts with the digit placeholders # and ? ("mm###"): a code the
// spreadsheet refuses (TEXT gives #VALUE!) while the renderer still shows something.
bool mixesDatesAndDigits(std::string_view code);

} // namespace office::numfmt
