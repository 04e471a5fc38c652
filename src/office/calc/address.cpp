#include "office/calc/address.h"

#include <algorithm>
#include <cctype>

namespace office::calc {

bool validPos(CellPos p)
{
    return p.row >= 1 && p.row <= kMaxRows && p.col >= 1 && p.col <= kMaxCols;
}

bool validRange(const Range& r)
{
    return validPos({r.row1, r.col1}) && validPos({r.row2, r.col2}) && r.row1 <= r.row2 && r.col1 <= r.col2;
}

std::optional<int> parseColumnLetters(std::string_view letters)
{
    if (letters.empty() || letters.size() > 2) return std::nullopt;
    int col = 0;
    for (char ch : letters) {
        const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(ch)));
        if (c < 'A' || c > 'Z') return std::nullopt;
        col = col * 26 + (c - 'A' + 1);
    }
    if (col > kMaxCols) return std::nullopt;
    return col;
}

std::string columnLetters(int col)
{
    std::string out;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return out;
}

namespace {

// One side of an area: a cell ("$A$1"), a row ("$2") or a column ("L").
struct Part
{
    std::optional<int> row, col;
};

std::optional<Part> parsePart(std::string_view s)
{
    Part part;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') ++i;
    const std::size_t lettersBegin = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
        ++i;
    if (i > lettersBegin) {
        part.col = parseColumnLetters(s.substr(lettersBegin, i - lettersBegin));
        if (!part.col) return std::nullopt;
    } else if (i > 0 && i == s.size()) {
        return std::nullopt; // a lone "$"
    }
    if (i < s.size()) {
        if (s[i] == '$') {
            if (i == 0 || s[i - 1] == '$')
                return std::nullopt; // "$$1"; a row part takes its "$" as the first character
            ++i;
        }
        const std::size_t digitsBegin = i;
        long row = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            row = row * 10 + (s[i] - '0');
            if (row > kMaxRows) return std::nullopt;
            ++i;
        }
        if (i != s.size() || i == digitsBegin || row < 1) return std::nullopt;
        part.row = static_cast<int>(row);
    }
    if (!part.row && !part.col) return std::nullopt;
    return part;
}

} // namespace

std::optional<Range> parseA1(std::string_view text)
{
    const auto colon = text.find(':');
    const auto first = parsePart(text.substr(0, colon));
    if (!first) return std::nullopt;
    Part second = *first;
    if (colon != std::string_view::npos) {
        const auto p = parsePart(text.substr(colon + 1));
        if (!p) return std::nullopt;
        second = *p;
    }
    const bool cells = first->row && first->col && second.row && second.col;
    const bool rows = first->row && !first->col && second.row && !second.col;
    const bool cols = !first->row && first->col && !second.row && second.col;
    // a single row or column needs its colon ("2:2"); "8" or "A" alone is no address
    if (!cells && !((rows || cols) && colon != std::string_view::npos)) return std::nullopt;
    Range r;
    if (cells)
        r = {*first->row, *first->col, *second.row, *second.col};
    else if (rows)
        r = Range::rows(*first->row, *second.row);
    else
        r = Range::cols(*first->col, *second.col);
    if (r.row1 > r.row2) std::swap(r.row1, r.row2);
    if (r.col1 > r.col2) std::swap(r.col1, r.col2);
    return r;
}

std::string formatA1(const Range& r, bool absolute)
{
    const std::string d = absolute ? "$" : "";
    if (r.wholeRows() && !r.wholeCols()) return d + std::to_string(r.row1) + ":" + d + std::to_string(r.row2);
    if (r.wholeCols() && !r.wholeRows()) return d + columnLetters(r.col1) + ":" + d + columnLetters(r.col2);
    auto cell = [&](int row, int col) { return d + columnLetters(col) + d + std::to_string(row); };
    if (r.isCell()) return cell(r.row1, r.col1);
    return cell(r.row1, r.col1) + ":" + cell(r.row2, r.col2);
}

} // namespace office::calc
