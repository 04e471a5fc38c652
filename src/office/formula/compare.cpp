#include "office/formula/compare.h"

#include "office/formula/collation.h"

#include <algorithm>
#include <cmath>

namespace office::formula {
namespace {

enum class Rank { Number = 0, Text = 1, Logical = 2, Error = 3 };

Rank rankOf(const Variant& v)
{
    if (v.isString())
        return Rank::Text;
    if (v.isBoolean())
        return Rank::Logical;
    if (v.isError())
        return Rank::Error;
    return Rank::Number;
}

int compareNumbers(double a, double b)
{
    if (a == b)
        return 0;
    // Numbers that agree to 15 significant digits are equal, so that 0.1+0.2 = 0.3 holds.
    if (std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) * 1e-15)
        return 0;
    return a < b ? -1 : 1;
}

// A blank against a value of some kind stands for that kind's empty value: 0, "" or FALSE.
int compareBlankWith(const Variant& v)
{
    switch (rankOf(v)) {
    case Rank::Number:
        return compareNumbers(0, v.number());
    case Rank::Text:
        return v.string().empty() ? 0 : -1;
    case Rank::Logical:
        return v.boolean() ? -1 : 0;
    case Rank::Error:
        return -1;
    }
    return 0;
}

} // namespace

int compareValues(const Variant& a, const Variant& b)
{
    // Objects and arrays never reach a cell; order them by kind rather than fail.
    const auto plain = [](const Variant& v) { return !v.isObject() && !v.isArray(); };
    if (!plain(a) || !plain(b))
        return static_cast<int>(a.kind()) - static_cast<int>(b.kind());
    const bool blankA = a.isEmpty() || a.isNull(), blankB = b.isEmpty() || b.isNull();
    if (blankA || blankB)
        return blankA && blankB ? 0 : blankA ? compareBlankWith(b) : -compareBlankWith(a);
    const Rank ra = rankOf(a), rb = rankOf(b);
    if (ra != rb)
        return static_cast<int>(ra) < static_cast<int>(rb) ? -1 : 1;
    switch (ra) {
    case Rank::Number:
        return compareNumbers(a.number(), b.number());
    case Rank::Text:
        return compareTextInOrder(a.string(), b.string());
    case Rank::Logical:
        return static_cast<int>(a.boolean()) - static_cast<int>(b.boolean());
    case Rank::Error:
        return static_cast<int>(a.error()) - static_cast<int>(b.error());
    }
    return 0;
}

} // namespace office::formula
