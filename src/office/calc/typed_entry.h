#pragma once
// Text written to a cell "as typed" (what Value and Formula do with a string), read in one place.
// Only what is certain is converted, so that codes such as "001" or "1-2" stay text:
//  - "" empties the cell (its format stays);
//  - a leading apostrophe makes the rest text;
//  - in a cell formatted as text ("@") everything stays text;
//  - "=…" is a formula, handed to the formula layer;
//  - numbers written exactly as VB's CStr prints them ("1234.5", "-2", "0.05", "1E+15"), so that
//    reading them back gives the same text;
//  - full dates yyyy-m-d, yyyy/m/d, yyyy年m月d日 with an optional time; the cell gets a date format
//    when its format is General;
//  - TRUE and FALSE in any case.
// Anything else ("12%", "3/5", "1,000", " 5", "1.50", an 18-digit code) is text.

#include "office/automation/variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace office::calc {

struct TypedEntry
{
    enum class Kind { Empty, Value, Formula };
    Kind kind = Kind::Empty;
    Variant value;          // Kind::Value: Double, String or Boolean (dates as Double serials)
    std::string formula;    // Kind::Formula: the text with its "="
    std::string dateFormat; // the format a recognised date brings to a General cell; else empty
};

TypedEntry parseTyped(std::string_view text, bool textFormatted);

// The number forms above alone; nullopt for anything else.
std::optional<double> parseTypedNumber(std::string_view text);

} // namespace office::calc
