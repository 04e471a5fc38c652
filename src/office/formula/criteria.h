#pragma once
// The criterion of COUNTIF and SUMIF: "√", ">5", "<>", "=", "a*b?", 3, TRUE …
//  - an operator prefix (= <> < > <= >=) then an operand; none means "=";
//  - an operand that reads as a number (or date text) compares numbers, and "=" also matches
//    text cells holding that number (while "<>" excludes only the numbers); TRUE/FALSE in any
//    case compare logicals; error texts match that error;
//  - other operands compare text ignoring case, with * ? and ~ as wildcards for = and <>;
//  - "" matches blank cells and empty text, "=" only blank cells, "<>" every non-blank cell;
//  - "<>x" matches everything that "=x" does not, blanks included.

#include "office/automation/variant.h"

#include <string>

namespace office::formula {

class Criterion {
public:
    // From the criterion argument's value; a blank criterion cell means 0.
    explicit Criterion(const Variant& criterion);

    bool matches(const Variant& cell) const;
    // Whether blank cells match: they never reach matches() when the range is walked sparsely.
    bool matchesBlank() const { return matchesBlank_; }

private:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    enum class Kind { Number, Text, Logical, Error, Blank };

    bool equalsOperand(const Variant& cell) const;
    bool orderedMatch(const Variant& cell) const;

    Op op_ = Op::Eq;
    Kind kind_ = Kind::Text;
    double number_ = 0;
    std::string text_;          // upper-cased for wildcard matching
    bool wildcard_ = false;
    bool logical_ = false;
    CellError error_ = CellError::NA;
    bool matchesBlank_ = false;
    bool emptyTextToo_ = false; // "" matches empty text as well as blank cells; "=" does not
};

// Whole-text match of `text` against `pattern` (both upper-cased by the caller) where * is any
// run, ? any one character and ~ makes the next character literal (a final ~ stands for nothing).
bool wildcardMatch(std::u16string_view pattern, std::u16string_view text);

} // namespace office::formula
