// Text functions. Lengths and positions count UTF-16 units, as the spreadsheet does: a Chinese
// character is one, a character outside the basic plane two.

#include "office/formula/criteria.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"
#include "office/automation/utf16.h"
#include "office/formula/text_units.h"

namespace office::formula::fn {
namespace {

// The longest text a cell holds; longer results are #VALUE!, as in the spreadsheet, so that
// nested SUBSTITUTE or CONCATENATE cannot grow without bound.
constexpr std::size_t kMaxTextUnits = 32767;

Operand boundedText(std::string s)
{
    // Bytes bound units from above: check the cheap measure first.
    if (s.size() > kMaxTextUnits && utf16Length(s) > kMaxTextUnits)
        return CellError::Value;
    return s;
}

// A count argument: truncated, negative is #VALUE!.
OrError<std::size_t> countArg(ArgList& args, std::size_t i, EvalContext& cx, std::size_t fallback)
{
    if (!hasArg(args, i))
        return fallback;
    auto d = numberArg(args, i, cx);
    if (!d)
        return d.error();
    if (*d < 0)
        return CellError::Value;
    return *d >= 1e9 ? std::size_t(1e9) : static_cast<std::size_t>(*d);
}

// A 1-based position argument: truncated, below 1 is #VALUE!.
OrError<std::size_t> positionArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    auto d = numberArg(args, i, cx);
    if (!d)
        return d.error();
    if (*d < 1)
        return CellError::Value;
    return *d >= 1e9 ? std::size_t(1e9) : static_cast<std::size_t>(*d);
}

Operand textResult(std::u16string_view s) { return toUtf8(s); }

// FIND and SEARCH: the 1-based position of `needle` in `hay` from `start`, or #VALUE!.
Operand findText(ArgList& args, EvalContext& cx, bool ignoreCase)
{
    auto needle = textArg(args, 0, cx);
    if (!needle)
        return needle.error();
    auto hay = textArg(args, 1, cx);
    if (!hay)
        return hay.error();
    std::size_t start = 1;
    if (hasArg(args, 2)) {
        auto s = positionArg(args, 2, cx);
        if (!s)
            return s.error();
        start = *s;
    }
    std::u16string n = toUtf16(*needle), h = toUtf16(*hay);
    if (start > h.size() + 1)
        return CellError::Value;
    if (!ignoreCase) {
        const auto at = h.find(n, start - 1);
        return at == std::u16string::npos ? Operand(CellError::Value) : Operand(static_cast<double>(at + 1));
    }
    n = upperUnits(n), h = upperUnits(h);
    if (n.find_first_of(u"*?~") == std::u16string::npos) {
        const auto at = h.find(n, start - 1);
        return at == std::u16string::npos ? Operand(CellError::Value) : Operand(static_cast<double>(at + 1));
    }
    // With wildcards: the first position where the pattern matches a prefix of the rest. A "~"
    // ending the pattern stands for nothing; drop it before the "*" that allows any rest.
    std::size_t tildes = 0;
    while (tildes < n.size() && n[n.size() - 1 - tildes] == u'~')
        ++tildes;
    if (tildes % 2 == 1)
        n.pop_back();
    const std::u16string pattern = n + u"*";
    for (std::size_t i = start - 1; i <= h.size(); ++i)
        if (wildcardMatch(pattern, std::u16string_view(h).substr(i)))
            return static_cast<double>(i + 1);
    return CellError::Value;
}

} // namespace

Operand Value(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError())
        return v.error();
    if (v.isNumber())
        return v.number();
    if (v.isEmpty())
        return 0.0;
    if (v.isString())
        if (auto d = parseNumberText(v.string()))
            return *d;
    return CellError::Value;
}

Operand Concatenate(ArgList& args, EvalContext& cx)
{
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto t = textArg(args, i, cx);
        if (!t)
            return t.error();
        out += *t;
        if (out.size() > 4 * kMaxTextUnits)
            return CellError::Value;
    }
    return boundedText(std::move(out));
}

Operand Substitute(ArgList& args, EvalContext& cx)
{
    auto text = textArg(args, 0, cx);
    if (!text)
        return text.error();
    auto from = textArg(args, 1, cx);
    if (!from)
        return from.error();
    auto to = textArg(args, 2, cx);
    if (!to)
        return to.error();
    std::size_t instance = 0; // 0: every occurrence
    if (hasArg(args, 3)) {
        auto n = positionArg(args, 3, cx);
        if (!n)
            return n.error();
        instance = *n;
    }
    if (from->empty())
        return *text;
    std::string out;
    std::size_t pos = 0, seen = 0;
    for (;;) {
        const auto at = text->find(*from, pos);
        if (at == std::string::npos)
            break;
        ++seen;
        out.append(*text, pos, at - pos);
        out += (instance == 0 || seen == instance) ? *to : *from;
        pos = at + from->size();
        if (out.size() > 4 * kMaxTextUnits)
            return CellError::Value;
    }
    out.append(*text, pos, std::string::npos);
    return boundedText(std::move(out));
}

Operand Len(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    return t ? Operand(static_cast<double>(utf16Length(*t))) : Operand(t.error());
}

Operand Left(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    if (!t)
        return t.error();
    auto n = countArg(args, 1, cx, 1);
    if (!n)
        return n.error();
    const std::u16string s = toUtf16(*t);
    return textResult(std::u16string_view(s).substr(0, *n));
}

Operand Right(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    if (!t)
        return t.error();
    auto n = countArg(args, 1, cx, 1);
    if (!n)
        return n.error();
    const std::u16string s = toUtf16(*t);
    const std::size_t k = std::min(*n, s.size());
    return textResult(std::u16string_view(s).substr(s.size() - k));
}

Operand Mid(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    if (!t)
        return t.error();
    auto start = positionArg(args, 1, cx);
    if (!start)
        return start.error();
    auto n = countArg(args, 2, cx, 0);
    if (!n)
        return n.error();
    const std::u16string s = toUtf16(*t);
    if (*start > s.size())
        return std::string();
    return textResult(std::u16string_view(s).substr(*start - 1, *n));
}

// Leading and trailing spaces go, and runs of spaces inside become one.
Operand Trim(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    if (!t)
        return t.error();
    std::string out;
    bool pendingSpace = false;
    for (char c : *t) {
        if (c == ' ') {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

Operand Upper(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    return t ? Operand(upperText(*t)) : Operand(t.error());
}

Operand Lower(ArgList& args, EvalContext& cx)
{
    auto t = textArg(args, 0, cx);
    return t ? Operand(lowerText(*t)) : Operand(t.error());
}

Operand Find(ArgList& args, EvalContext& cx) { return findText(args, cx, false); }
Operand Search(ArgList& args, EvalContext& cx) { return findText(args, cx, true); }

Operand Exact(ArgList& args, EvalContext& cx)
{
    auto a = textArg(args, 0, cx);
    if (!a)
        return a.error();
    auto b = textArg(args, 1, cx);
    if (!b)
        return b.error();
    return *a == *b;
}

Operand T(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError())
        return v.error();
    return v.isString() ? Operand(v) : Operand(std::string());
}

} // namespace office::formula::fn

namespace office::formula::fn {

// CONCAT: every value of every argument joined, ranges cell by cell (blanks add nothing).
Operand Concat(ArgList& args, EvalContext& cx)
{
    std::string out;
    std::optional<CellError> error;
    for (std::size_t i = 0; i < args.size() && !error; ++i)
        forEachValue(args.eval(i), cx, [&](const Variant& v, bool) {
            auto t = toText(v);
            if (!t) {
                error = t.error();
                return false;
            }
            out += *t;
            if (out.size() > 4 * kMaxTextUnits) error = CellError::Value;
            return !error;
        });
    if (error) return *error;
    return boundedText(std::move(out));
}

// VALUETOTEXT(value, [format]): concise (0) gives text as is and errors as their text; strict (1)
// puts text in quotes.
Operand ValueToText(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    double format = 0;
    if (hasArg(args, 1)) {
        auto f = numberArg(args, 1, cx);
        if (!f) return f.error();
        format = std::trunc(*f);
    }
    if (format != 0 && format != 1) return CellError::Value;
    if (v.isError()) return std::string(errorText(v.error()));
    if (v.isString()) return format == 1 ? "\"" + v.string() + "\"" : v.string();
    auto t = toText(v);
    return t ? Operand(*t) : Operand(t.error());
}

} // namespace office::formula::fn
