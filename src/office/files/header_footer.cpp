/*
 * Converts a header or footer between one text carrying &L, &C and &R section codes and three
 * separate left, center and right texts. joinSections writes each non-empty section after its
 * code; splitSections reads them back, copying any other two-character & code whole into whichever
 * section is current.
 */
#include "office/files/header_footer.h"

namespace office::files {

std::string joinSections(const std::string& left, const std::string& center, const std::string& right)
{
    std::string out;
    if (!left.empty()) out += "&L" + left;
    if (!center.empty()) out += "&C" + center;
    if (!right.empty()) out += "&R" + right;
    return out;
}

std::array<std::string, 3> splitSections(std::string_view text)
{
    std::array<std::string, 3> out;
    std::size_t current = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            const char code = text[i + 1];
            const int section = code == 'L' || code == 'l'   ? 0
                                : code == 'C' || code == 'c' ? 1
                                : code == 'R' || code == 'r' ? 2
                                                             : -1;
            if (section >= 0) {
                current = static_cast<std::size_t>(section);
                ++i;
                continue;
            }
            // any other code (&&, &P, &"font") stays in the text whole
            out[current] += text[i];
            // The code's second character is consumed here, so "&&L" stays the text "&&L" rather
            // than opening the left section.
            out[current] += text[++i];
            continue;
        }
        out[current] += text[i];
    }
    return out;
}

} // namespace office::files
