#include "office/excel/worksheet_function.h"

#include "office/automation/vb.h"
#include "office/calc/names.h"
#include "office/excel/range.h"

#include <cmath>

namespace office::excel {

namespace {

// * any run, ? one character, ~ takes the next one literally; on case-folded texts.
bool wildcardMatch(std::string_view pattern, std::string_view text)
{
    auto charLen = [](std::string_view s, std::size_t i) -> std::size_t {
        const auto c = static_cast<unsigned char>(s[i]);
        return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    };
    std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '?') {
            p += 1;
            t += charLen(text, t);
            continue;
        }
        std::size_t lit = p;
        if (p < pattern.size() && pattern[p] == '~' && p + 1 < pattern.size())
            lit = p + 1;
        if (lit < pattern.size()) {
            const std::size_t n = charLen(pattern, lit);
            if (text.substr(t, n) == pattern.substr(lit, n)) {
                p = lit + n;
                t += n;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP;
        t = starT += charLen(text, starT);
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// -1, 0, 1 as MATCH orders values: numbers < text < booleans; nullopt across kinds.
std::optional<int> compare(const Variant& a, const Variant& b)
{
    auto rank = [](const Variant& v) {
        return v.isNumber() ? 0 : v.isString() ? 1 : v.isBoolean() ? 2 : 3;
    };
    if (rank(a) != rank(b) || rank(a) == 3)
        return std::nullopt;
    if (a.isNumber()) {
        const double x = a.number(), y = b.number();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.isBoolean())
        return static_cast<int>(a.boolean()) - static_cast<int>(b.boolean());
    const std::string x = calc::foldName(a.string()), y = calc::foldName(b.string());
    return x < y ? -1 : x > y ? 1 : 0;
}

std::vector<Variant> valuesOf(const Variant& within)
{
    std::vector<Variant> out;
    if (auto* r = objectArgOrNull<Range>(within)) {
        const calc::Range& a = r->area();
        if (a.rowCount() > 1 && a.colCount() > 1)
            return out;
        const calc::Workbook& wb = r->ref().model();
        const calc::Sheet& sheet = r->ref().sheet();
        const int n = a.rowCount() > 1 ? a.rowCount() : a.colCount();
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            out.push_back(cellValue(wb, sheet, a.rowCount() > 1 ? calc::CellPos{a.row1 + i, a.col1}
                                                               : calc::CellPos{a.row1, a.col1 + i}));
        return out;
    }
    if (within.isArray()) {
        const Array& arr = within.array();
        if (arr.rows() > 1 && arr.cols() > 1)
            return out;
        for (long r = arr.lowerRow(); r <= arr.upperRow(); ++r)
            for (long c = arr.lowerCol(); c <= arr.upperCol(); ++c)
                out.push_back(arr(r, c));
        return out;
    }
    out.push_back(within);
    return out;
}

Variant normalise(const Variant& v)
{
    if (v.isDate() || v.kind() == Variant::Kind::Integer)
        return Variant(v.number());
    return v;
}

} // namespace

Variant match(const Variant& lookupArg, const Variant& within, const Variant& typeArg)
{
    try {
        Variant lookup = lookupArg;
        if (auto* r = objectArgOrNull<Range>(lookup))
            lookup = cellValue(r->ref().model(), r->ref().sheet(), r->area().topLeft());
        lookup = normalise(lookup);
        if (lookup.isError())
            return lookup;
        if (lookup.isEmpty() || lookup.isNull() || lookup.isObject() || lookup.isArray())
            return Variant(CellError::NA);
        const double t = typeArg.isEmpty() ? 1 : vb::CDbl(typeArg);
        const int type = t > 0 ? 1 : t < 0 ? -1 : 0;
        const auto values = valuesOf(within);
        if (type == 0) {
            const bool wild = lookup.isString() && lookup.string().find_first_of("*?~") != std::string::npos;
            const std::string pattern = wild ? calc::foldName(lookup.string()) : std::string();
            for (std::size_t i = 0; i < values.size(); ++i) {
                const Variant v = normalise(values[i]);
                if (wild ? v.isString() && wildcardMatch(pattern, calc::foldName(v.string())) : compare(lookup, v) == 0)
                    return Variant(static_cast<double>(i + 1));
            }
            return Variant(CellError::NA);
        }
        // sorted data: the last position whose value does not pass the lookup value
        long found = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto c = compare(normalise(values[i]), lookup);
            if (!c)
                continue;
            if (*c * type > 0)
                break;
            found = static_cast<long>(i + 1);
        }
        return found ? Variant(static_cast<double>(found)) : Variant(CellError::NA);
    } catch (const std::exception&) {
        return Variant(CellError::NA);
    }
}

const MemberTable& WorksheetFunction::members() const
{
    using W = WorksheetFunction;
    static const auto table =
        MemberTableOf<W>("WorksheetFunction")
            .method(
                "Match",
                [](W&, const Params& p) {
                    Variant r = match(p[0], p[1], p.valueOr(2, Variant()));
                    if (r.isError())
                        failApp("Unable to get the Match property of the WorksheetFunction class");
                    return r;
                },
                {"Arg1", "Arg2", "Arg3"})
            .method(
                "RoundUp",
                [](W&, const Params& p) {
                    // away from zero, at 10^-digits
                    const double x = argDouble(p[0]);
                    const double digits = std::trunc(argDouble(p[1]));
                    const double scale = std::pow(10.0, digits);
                    // a tiny allowance so that 2.3 * 10 = 22.999… still rounds to 23
                    const double scaled = std::fabs(x) * scale;
                    double r = std::ceil(scaled - 1e-9 * std::max(1.0, scaled));
                    return Variant(std::copysign(r / scale, x));
                },
                {"Arg1", "Arg2"})
            .method(
                "RoundDown",
                [](W&, const Params& p) {
                    const double x = argDouble(p[0]);
                    const double scale = std::pow(10.0, std::trunc(argDouble(p[1])));
                    const double scaled = std::fabs(x) * scale;
                    return Variant(std::copysign(std::floor(scaled + 1e-9 * std::max(1.0, scaled)) / scale, x));
                },
                {"Arg1", "Arg2"});
    return table;
}

} // namespace office::excel
