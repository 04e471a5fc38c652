// HEX2DEC and DEC2HEX: ten hexadecimal digits, negative numbers as their 40-bit two's complement.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <cmath>
#include <cstdint>

namespace office::formula::fn {
namespace {

constexpr std::int64_t kTwoTo39 = std::int64_t(1) << 39;
constexpr int kMaxDigits = 10;

} // namespace

Operand Hex2Dec(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError()) return v.error();
    if (v.isBoolean()) return CellError::Value;
    const auto text = toText(v);
    if (!text) return text.error();
    if (text->size() > kMaxDigits) return CellError::Num;
    std::int64_t n = 0;
    for (char c : *text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return CellError::Num;
        n = n * 16 + digit;
    }
    if (n >= kTwoTo39) n -= 2 * kTwoTo39; // the sign bit of ten digits
    return static_cast<double>(n);
}

Operand Dec2Hex(ArgList& args, EvalContext& cx)
{
    const auto x = strictNumberArg(args, 0, cx);
    if (!x) return x.error();
    const double whole = std::trunc(*x);
    if (whole < -static_cast<double>(kTwoTo39) || whole >= static_cast<double>(kTwoTo39)) return CellError::Num;
    auto n = static_cast<std::int64_t>(whole);
    if (n < 0) n += 2 * kTwoTo39; // ten digits, whatever places asks
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[n % 16]);
        n /= 16;
    } while (n > 0);
    if (hasArg(args, 1) && whole >= 0) {
        const auto places = strictNumberArg(args, 1, cx);
        if (!places) return places.error();
        const double p = std::trunc(*places);
        if (p < 0 || p > kMaxDigits || p < static_cast<double>(digits.size())) return CellError::Num;
        digits.insert(0, static_cast<std::size_t>(p) - digits.size(), '0');
    }
    return digits;
}

} // namespace office::formula::fn
