#pragma once
// Text written to a cell "as typed" (what the grid, and Value and Formula with a string, do), read
// in one place as the spreadsheet application reads an entry in the zh-CN locale:
//  - "" empties the cell (its format stays);
//  - a leading apostrophe makes the rest text;
//  - in a cell formatted as text ("@") everything stays text;
//  - "=…" is a formula, handed to the formula layer;
//  - numbers in every ordinary form, blanks around allowed: "1.50", "+3", ".5", "001" (1),
//    "1,000.50" (separators in their places), "(500)" (-500), "1e3", "12%" (0.12), "¥1,000" or
//    "￥1,000", "1 1/2" (1.5); digits past the fifteenth become zeros, as the application keeps them;
//  - dates and times: yyyy-m-d, yyyy/m/d, yyyy年m月d日, yyyy-m, yyyy/m, yyyy年m月 (the first of the
//    month), m-d, m/d, m月d日 (in the current year), h:mm, h:mm:ss, either with AM/PM, and a date
//    with a time;
//  - TRUE and FALSE in any case.
// Anything else ("1-2-3", "2008-2-30", "1,00", "A01", "1.2.3") is text. Percent, currency,
// thousands separators, exponents, fractions, dates and times bring a number format that a General
// cell takes (TypedEntry::format).

#include "office/automation/variant.h"

#include <functional>
#include <string>
#include <string_view>

namespace office::calc {

struct TypedEntry
{
    enum class Kind { Empty, Value, Formula };
    Kind kind = Kind::Empty;
    Variant value;       // Kind::Value: Double, String or Boolean (dates as Double serials)
    std::string formula; // Kind::Formula: the text with its "="
    std::string format;  // the number format the entry brings to a General cell; else empty
    bool quoted = false; // the text came behind an apostrophe
};

// `currentYear` gives the year a month and day alone ("3-5") fall in; it is asked only for them.
TypedEntry parseTyped(std::string_view text, bool textFormatted, const std::function<int()>& currentYear);

} // namespace office::calc
