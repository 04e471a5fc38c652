#include "office/formula/criteria.h"

#include "office/formula/coerce.h"
#include "office/formula/collation.h"
#include "office/formula/compare.h"
#include "office/automation/utf16.h"
#include "office/formula/text_units.h"

#include <string_view>

namespace office::formula {

bool wildcardMatch(std::u16string_view p, std::u16string_view t)
{
    // A "~" makes the next character literal, whatever it is; a "~" ending the pattern stands
    // for nothing, as in the spreadsheet.
    if (!p.empty() && p.back() == u'~') {
        std::size_t tildes = 0;
        while (tildes < p.size() && p[p.size() - 1 - tildes] == u'~')
            ++tildes;
        if (tildes % 2 == 1)
            p.remove_suffix(1);
    }
    // Iterative matching with one backtrack point for the last "*": no recursion, no blow-up.
    std::size_t pi = 0, ti = 0, starP = std::u16string_view::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == u'*') {
            starP = ++pi;
            starT = ti;
            continue;
        }
        if (pi < p.size()) {
            const bool literal = p[pi] == u'~' && pi + 1 < p.size();
            const char16_t pc = literal ? p[pi + 1] : p[pi];
            if ((!literal && pc == u'?') || pc == t[ti]) {
                pi += literal ? 2 : 1;
                ++ti;
                continue;
            }
        }
        if (starP == std::u16string_view::npos)
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

Criterion::Criterion(const Variant& c)
{
    if (c.isEmpty() || c.isNull()) {
        kind_ = Kind::Number;
        number_ = 0;
        return;
    }
    if (c.isBoolean()) {
        kind_ = Kind::Logical;
        logical_ = c.boolean();
        return;
    }
    if (c.isError()) {
        kind_ = Kind::Error;
        error_ = c.error();
        return;
    }
    if (c.isNumber()) {
        kind_ = Kind::Number;
        number_ = c.number();
        return;
    }
    std::string_view s = c.string();
    if (s.starts_with("<=")) {
        op_ = Op::Le, s.remove_prefix(2);
    } else if (s.starts_with(">=")) {
        op_ = Op::Ge, s.remove_prefix(2);
    } else if (s.starts_with("<>")) {
        op_ = Op::Ne, s.remove_prefix(2);
    } else if (s.starts_with("<")) {
        op_ = Op::Lt, s.remove_prefix(1);
    } else if (s.starts_with(">")) {
        op_ = Op::Gt, s.remove_prefix(1);
    } else if (s.starts_with("=")) {
        op_ = Op::Eq, s.remove_prefix(1);
    }
    const bool hadOperator = s.size() != c.string().size();
    if (s.empty()) {
        // "" matches blanks and empty text; "=" only blanks; "<>" anything not blank.
        kind_ = Kind::Blank;
        emptyTextToo_ = !hadOperator;
        matchesBlank_ = op_ == Op::Eq;
        return;
    }
    if (auto d = parseNumberText(s)) {
        kind_ = Kind::Number;
        number_ = *d;
    } else if (auto e = parseErrorText(s)) {
        kind_ = Kind::Error;
        error_ = *e;
    } else if (compareTextIgnoringCase(s, "TRUE") == 0 || compareTextIgnoringCase(s, "FALSE") == 0) {
        kind_ = Kind::Logical;
        logical_ = compareTextIgnoringCase(s, "TRUE") == 0;
    } else {
        kind_ = Kind::Text;
        text_ = upperText(s);
        wildcard_ = text_.find_first_of("*?~") != std::string::npos;
    }
    matchesBlank_ = op_ == Op::Ne;
}

bool Criterion::equalsOperand(const Variant& cell) const
{
    switch (kind_) {
    case Kind::Blank:
        // Blank cells themselves are handled by matchesBlank().
        return emptyTextToo_ && cell.isString() && cell.string().empty();
    case Kind::Number:
        if (cell.isNumber())
            return valuesEqual(cell, number_);
        if (cell.isString() && op_ == Op::Eq) {
            auto d = parseNumberText(cell.string());
            return d && valuesEqual(*d, number_);
        }
        return false;
    case Kind::Logical:
        return cell.isBoolean() && cell.boolean() == logical_;
    case Kind::Error:
        return cell.isError() && cell.error() == error_;
    case Kind::Text:
        if (!cell.isString())
            return false;
        if (wildcard_)
            return wildcardMatch(toUtf16(text_), upperUnits(toUtf16(cell.string())));
        return compareTextIgnoringCase(cell.string(), text_) == 0;
    }
    return false;
}

bool Criterion::orderedMatch(const Variant& cell) const
{
    int c = 0;
    switch (kind_) {
    case Kind::Number:
        if (!cell.isNumber())
            return false;
        c = compareValues(cell, number_);
        break;
    case Kind::Text:
        if (!cell.isString())
            return false;
        c = compareTextInOrder(cell.string(), text_);
        break;
    case Kind::Logical:
        if (!cell.isBoolean())
            return false;
        c = compareValues(cell, logical_);
        break;
    default:
        return false;
    }
    switch (op_) {
    case Op::Lt:
        return c < 0;
    case Op::Le:
        return c <= 0;
    case Op::Gt:
        return c > 0;
    case Op::Ge:
        return c >= 0;
    default:
        return false;
    }
}

bool Criterion::matches(const Variant& cell) const
{
    if (cell.isEmpty() || cell.isNull())
        return matchesBlank_;
    switch (op_) {
    case Op::Eq:
        return equalsOperand(cell);
    case Op::Ne:
        return !equalsOperand(cell);
    default:
        return orderedMatch(cell);
    }
}

} // namespace office::formula
