#include "office/calc/names.h"

#include "office/automation/utf16.h"
#include "office/calc/address.h"
#include "office/formula/text_units.h"

#include <cctype>

namespace office::calc {

// Sheet and defined names compare as the spreadsheet compares text: ignoring case, also of Latin-1,
// Greek, Cyrillic and full-width letters.
std::string foldName(std::string_view name)
{
    return formula::upperText(name);
}

bool sameName(std::string_view a, std::string_view b)
{
    return formula::compareTextIgnoringCase(a, b) == 0;
}

bool validSheetName(std::string_view name)
{
    if (name.empty() || utf16Length(name) > 31 || name.front() == '\'' || name.back() == '\'') return false;
    return name.find_first_of(":\\/?*[]") == std::string_view::npos;
}

bool validDefinedName(std::string_view name)
{
    if (name.empty() || utf16Length(name) > 255) return false;
    const auto first = static_cast<unsigned char>(name.front());
    if (!(std::isalpha(first) || first == '_' || first == '\\' || first >= 0x80)) return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '\\' || c >= 0x80)) return false;
    }
    if (parseA1(name)) return false; // "A1", "iv3"
    // R1C1 forms: "R", "C", "R1", "C2", "R1C1"
    std::string up = foldName(name);
    auto digitsFrom = [&](std::size_t i) {
        while (i < up.size() && std::isdigit(static_cast<unsigned char>(up[i])))
            ++i;
        return i;
    };
    std::size_t i = 0;
    if (i < up.size() && up[i] == 'R') i = digitsFrom(i + 1);
    if (i < up.size() && up[i] == 'C') i = digitsFrom(i + 1);
    return i != up.size();
}

} // namespace office::calc
