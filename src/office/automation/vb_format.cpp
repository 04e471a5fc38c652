// VB's Format over the number-format renderer that cells and TEXT use.
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"

#include <array>
#include <utility>

namespace office::vb {
namespace {

std::string_view namedFormat(std::string_view pattern)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kNamed{{
        {"General Number", "General"},
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Short Date", "yyyy-m-d"},
        {"Long Date", "yyyy年m月d日"},
        {"Short Time", "hh:mm"},
        {"Long Time", "h:mm:ss"},
    }};
    for (const auto& [name, code] : kNamed) {
        if (name.size() != pattern.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = (name[i] | 0x20) == (pattern[i] | 0x20);
        if (same) return code;
    }
    return pattern;
}

} // namespace

std::string Format(const Variant& value, std::string_view pattern)
{
    if (value.isNull()) return {};
    if (pattern.empty()) return CStr(value);
    const std::string_view code = namedFormat(pattern);
    const bool dateCode = numfmt::isDateFormat(code);
    switch (value.kind()) {
    case Variant::Kind::Boolean:
        return numfmt::format(Variant(value.boolean() ? -1 : 0), code);
    case Variant::Kind::String:
        if (auto d = parseNumberText(value.string()))
            return numfmt::format(dateCode ? Variant::date(*d) : Variant(*d), code);
        if (auto d = parseDateText(value.string())) return numfmt::format(Variant::date(*d), code);
        return numfmt::format(value, code);
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
        // VB reads a number as a date serial of its own (OLE) system.
        return numfmt::format(dateCode ? Variant::date(value.number()) : value, code);
    default:
        return numfmt::format(value, code);
    }
}

} // namespace office::vb
