#include "office/calc/page_setup.h"

namespace office::calc {

std::string printAreaText(const std::vector<Range>& areas)
{
    std::string out;
    for (const auto& r : areas) {
        if (!out.empty()) out += ',';
        out += formatA1(r, true);
    }
    return out;
}

std::optional<std::vector<Range>> parsePrintArea(std::string_view text)
{
    std::vector<Range> areas;
    if (text.empty()) return areas;
    while (true) {
        const auto comma = text.find(',');
        const auto area = parseA1(text.substr(0, comma));
        if (!area) return std::nullopt;
        areas.push_back(*area);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return areas;
}

} // namespace office::calc
