#pragma once
// The spreadsheet's conversions between kinds of values, shared by the operators and the functions.
//  - number: blank is 0, TRUE is 1, numeric text (also "1,234", "50%", date text) is its number,
//    other text is #VALUE!, an error stays itself;
//  - text:   blank is "", numbers in General form ("3", "0.25"), TRUE is "TRUE";
//  - logical: blank is FALSE, a number is TRUE unless 0, text "TRUE"/"FALSE" in any case, other
//    text is #VALUE!.

#include "office/automation/variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace office::formula {

// A converted value or the error that stopped the conversion.
template <class T>
class OrError {
public:
    OrError(T v) : v_(std::move(v)) {}
    OrError(CellError e) : v_(e) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    CellError error() const { return std::get<1>(v_); }

private:
    std::variant<T, CellError> v_;
};

OrError<double> toNumber(const Variant& v);
OrError<std::string> toText(const Variant& v);
OrError<bool> toLogical(const Variant& v);

// Text as a number the way the grid reads typed text: optional sign, digits with thousands
// separators, decimals, exponent, a trailing "%", surrounding blanks; then date text
// ("2008-12-31", "2008/12/31", "2008年12月31日") as its 1900-system serial. nullopt otherwise.
std::optional<double> parseNumberText(std::string_view text);
// Only the date forms above (the system's one date-text reader), as a 1900-system serial.
std::optional<double> parseDateText(std::string_view text);
// Only time text: "h:mm", "h:mm:ss" or "h:mm:ss.fff", with "AM" or "PM" after a 12-hour time, as
// days (hours may pass 24, as durations do).
std::optional<double> parseTimeText(std::string_view text);

// A number as text wherever a value turns into text (CONCATENATE, &, text arguments): up to 15
// significant digits, the same as the number-format renderer's numfmt::general.
std::string generalText(double d);

// Errors a numeric result must become: NaN and infinities are #NUM!.
Variant numberResult(double d);

} // namespace office::formula
