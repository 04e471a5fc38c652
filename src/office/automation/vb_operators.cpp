// VB's operators on Variants: comparison, arithmetic, concatenation and the logical operators.
#include "office/automation/error.h"
#include "office/automation/vb.h"

#include <cmath>
#include <cstdint>

namespace office::vb {
namespace {

using Kind = Variant::Kind;

bool isNullish(const Variant& a, const Variant& b)
{
    return a.isNull() || b.isNull();
}

void refuseNonValues(const Variant& v)
{
    if (v.isError() || v.isObject() || v.isArray()) raiseTypeMismatch();
}

// An operand of arithmetic: exact integer, double, or a date serial.
struct Num
{
    enum class Type { Integer, Double, Date } type = Type::Integer;
    std::int64_t i = 0;
    double d = 0;
    double value() const { return type == Type::Integer ? static_cast<double>(i) : d; }
};

Num numberOf(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Empty:
        return {};
    case Kind::Boolean:
        return {Num::Type::Integer, v.boolean() ? -1 : 0, 0};
    case Kind::Integer:
        return {Num::Type::Integer, v.integer(), 0};
    case Kind::Double:
        return {Num::Type::Double, 0, v.number()};
    case Kind::Date:
        return {Num::Type::Date, 0, v.number()};
    case Kind::String:
        if (auto d = parseNumberText(v.string())) return {Num::Type::Double, 0, *d};
        raiseTypeMismatch();
    default:
        raiseTypeMismatch();
    }
}

Variant checkedDouble(double d)
{
    if (!std::isfinite(d)) raiseOverflow();
    return d;
}

Variant result(double d, bool isDate)
{
    if (!std::isfinite(d)) raiseOverflow();
    return isDate ? Variant::date(d) : Variant(d);
}

// An integer operand of \, Mod and the bitwise operators: rounded half to even.
std::int64_t integerOf(const Variant& v)
{
    const Num n = numberOf(v);
    if (n.type == Num::Type::Integer) return n.i;
    const double r = roundHalfEven(n.d);
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) raiseOverflow();
    return static_cast<std::int64_t>(r);
}

std::int32_t bitsOf(const Variant& v)
{
    if (v.isBoolean()) return v.boolean() ? -1 : 0;
    return CLng(v);
}

int compareText(std::string_view a, std::string_view b, Compare mode)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (mode == Compare::Text) {
            if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
            if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class T> int sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

std::optional<int> compare(const Variant& a, const Variant& b, Compare mode)
{
    if (isNullish(a, b)) return std::nullopt;
    refuseNonValues(a);
    refuseNonValues(b);
    if (a.isString() && b.isString()) return compareText(a.string(), b.string(), mode);
    if (a.isString() && b.isEmpty()) return compareText(a.string(), "", mode);
    if (a.isEmpty() && b.isString()) return compareText("", b.string(), mode);
    if (a.isString() || b.isString()) {
        // A text against a number or a date: read the text as the other side's kind.
        const Variant& text = a.isString() ? a : b;
        const Variant& other = a.isString() ? b : a;
        std::optional<double> t;
        if (other.isDate()) t = parseDateText(text.string());
        if (!t) t = parseNumberText(text.string());
        if (!t) raiseTypeMismatch();
        const double o = numberOf(other).value();
        return a.isString() ? sign(*t, o) : sign(o, *t);
    }
    const Num x = numberOf(a);
    const Num y = numberOf(b);
    if (x.type == Num::Type::Integer && y.type == Num::Type::Integer) return sign(x.i, y.i);
    return sign(x.value(), y.value());
}

bool equals(const Variant& a, const Variant& b, Compare mode)
{
    return compare(a, b, mode) == 0;
}
bool notEquals(const Variant& a, const Variant& b, Compare mode)
{
    const auto c = compare(a, b, mode);
    return c && *c != 0;
}
bool less(const Variant& a, const Variant& b, Compare mode)
{
    const auto c = compare(a, b, mode);
    return c && *c < 0;
}
bool lessEq(const Variant& a, const Variant& b, Compare mode)
{
    const auto c = compare(a, b, mode);
    return c && *c <= 0;
}
bool greater(const Variant& a, const Variant& b, Compare mode)
{
    const auto c = compare(a, b, mode);
    return c && *c > 0;
}
bool greaterEq(const Variant& a, const Variant& b, Compare mode)
{
    const auto c = compare(a, b, mode);
    return c && *c >= 0;
}

Variant add(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    if (a.isString() && b.isString()) return a.string() + b.string();
    if (a.isString() && b.isEmpty()) return a;
    if (a.isEmpty() && b.isString()) return b;
    const Num x = numberOf(a);
    const Num y = numberOf(b);
    if (x.type == Num::Type::Integer && y.type == Num::Type::Integer) {
        std::int64_t r;
        if (!__builtin_add_overflow(x.i, y.i, &r)) return Variant(static_cast<long long>(r));
    }
    return result(x.value() + y.value(), x.type == Num::Type::Date || y.type == Num::Type::Date);
}

Variant subtract(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    const Num x = numberOf(a);
    const Num y = numberOf(b);
    if (x.type == Num::Type::Integer && y.type == Num::Type::Integer) {
        std::int64_t r;
        if (!__builtin_sub_overflow(x.i, y.i, &r)) return Variant(static_cast<long long>(r));
    }
    // Date - Date is a number of days; a date moved by a number stays a date.
    const bool isDate = (x.type == Num::Type::Date) != (y.type == Num::Type::Date);
    return result(x.value() - y.value(), isDate);
}

Variant multiply(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    const Num x = numberOf(a);
    const Num y = numberOf(b);
    if (x.type == Num::Type::Integer && y.type == Num::Type::Integer) {
        std::int64_t r;
        if (!__builtin_mul_overflow(x.i, y.i, &r)) return Variant(static_cast<long long>(r));
    }
    return checkedDouble(x.value() * y.value());
}

Variant divide(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    const double x = numberOf(a).value();
    const double y = numberOf(b).value();
    if (y == 0) {
        if (x == 0) // 0/0 is an overflow in VB, not a division by zero
            raiseOverflow();
        raise(err::DivisionByZero, "Division by zero");
    }
    return checkedDouble(x / y);
}

Variant intDivide(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    const std::int64_t x = integerOf(a);
    const std::int64_t y = integerOf(b);
    if (y == 0) raise(err::DivisionByZero, "Division by zero");
    if (x == INT64_MIN && y == -1) raiseOverflow();
    return Variant(static_cast<long long>(x / y));
}

Variant modulo(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    const std::int64_t x = integerOf(a);
    const std::int64_t y = integerOf(b);
    if (y == 0) raise(err::DivisionByZero, "Division by zero");
    if (y == -1) return Variant(0);
    return Variant(static_cast<long long>(x % y));
}

Variant power(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    refuseNonValues(a);
    refuseNonValues(b);
    const double x = numberOf(a).value();
    const double y = numberOf(b).value();
    if (x < 0 && y != std::trunc(y)) raise(err::InvalidProcedureCall, "Invalid procedure call or argument");
    return checkedDouble(std::pow(x, y));
}

Variant concat(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull()) return Variant::null();
    return (a.isNull() ? std::string() : CStr(a)) + (b.isNull() ? std::string() : CStr(b));
}

Variant negate(const Variant& a)
{
    if (a.isNull()) return a;
    refuseNonValues(a);
    const Num x = numberOf(a);
    if (x.type == Num::Type::Integer && x.i != INT64_MIN) return Variant(static_cast<long long>(-x.i));
    return result(-x.value(), x.type == Num::Type::Date);
}

Variant And(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) {
        // Null And False is False: the known false side decides.
        const Variant& other = a.isNull() ? b : a;
        if (!other.isNull() && bitsOf(other) == 0) return other.isBoolean() ? Variant(false) : Variant(0);
        return Variant::null();
    }
    if (a.isBoolean() && b.isBoolean()) return a.boolean() && b.boolean();
    return Variant(bitsOf(a) & bitsOf(b));
}

Variant Or(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) {
        const Variant& other = a.isNull() ? b : a;
        if (!other.isNull() && bitsOf(other) == -1) return other.isBoolean() ? Variant(true) : Variant(-1);
        return Variant::null();
    }
    if (a.isBoolean() && b.isBoolean()) return a.boolean() || b.boolean();
    return Variant(bitsOf(a) | bitsOf(b));
}

Variant Xor(const Variant& a, const Variant& b)
{
    if (isNullish(a, b)) return Variant::null();
    if (a.isBoolean() && b.isBoolean()) return a.boolean() != b.boolean();
    return Variant(bitsOf(a) ^ bitsOf(b));
}

Variant Not(const Variant& a)
{
    if (a.isNull()) return a;
    if (a.isBoolean()) return !a.boolean();
    return Variant(~bitsOf(a));
}

bool isTrue(const Variant& v)
{
    if (v.isNull()) return false;
    return CBool(v);
}

} // namespace office::vb
