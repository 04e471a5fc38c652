/*
 * Parses and prints A1 addresses, and moves the relative references inside formula text. splitRef
 * breaks one token into its column, its row and their "$" flags; parseCellRef and parseRange build
 * on it, while joinRef and columnName turn the parts back into text. shiftFormula walks a formula
 * one character at a time. It copies quoted runs and bracketed runs untouched and cuts out each
 * word, and only words that read as references go through splitRef, shift and joinRef.
 */
#include "office/ooxml/cell_ref.h"

#include <charconv>

namespace office::ooxml {
namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// These are the characters that can belong to one token of a formula; any byte of 0x80 or above
// counts, so a name with non-ASCII bytes stays one word.
bool isWordChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::optional<int> parseRow(std::string_view digits)
{
    // Seven digits at most keeps the int from overflowing before the range check; "1048577" passes
    // this test but fails the one below.
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    int row = 0;
    for (char c : digits) {
        if (!isDigit(c)) return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (row < 1 || row > kMaxRows) return std::nullopt;
    return row;
}

// One part of a reference: column, row or both, each with its "$".
struct RefParts
{
    bool hasCol = false, hasRow = false;
    bool absCol = false, absRow = false;
    int col = 0, row = 0;
};

// The whole text must be used up: an optional "$", letters, an optional "$", then digits. "$B$3"
// gives col 2 and row 3, both absolute; "B" gives a column only and "5" a row only. "B3x" fails
// because parseRow rejects the trailing letter.
std::optional<RefParts> splitRef(std::string_view s)
{
    RefParts p;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') {
        p.absCol = true;
        ++i;
    }
    const std::size_t letters = i;
    while (i < s.size() && isLetter(s[i]))
        ++i;
    if (i > letters) {
        const auto col = parseColumn(s.substr(letters, i - letters));
        if (!col) return std::nullopt;
        p.hasCol = true;
        p.col = *col;
    } else if (p.absCol) {
        // "$5": a row reference with its dollar
        p.absCol = false;
        p.absRow = true;
    }
    // A second dollar after the row's own "$" fails here, so "$$5" is rejected.
    if (i < s.size() && s[i] == '$') {
        if (p.absRow) return std::nullopt;
        p.absRow = true;
        ++i;
    }
    if (i < s.size()) {
        const auto row = parseRow(s.substr(i));
        if (!row) return std::nullopt;
        p.hasRow = true;
        p.row = *row;
    } else if (p.absRow && p.hasCol) {
        return std::nullopt; // "A$"
    }
    // An empty text or a lone "$" ends here with neither part.
    if (!p.hasCol && !p.hasRow) return std::nullopt;
    return p;
}

std::string joinRef(const RefParts& p)
{
    std::string out;
    // Only the parts present are written, so a whole column or row comes back out as "A" or "$3".
    if (p.hasCol) out += (p.absCol ? "$" : "") + columnName(p.col);
    if (p.hasRow) out += (p.absRow ? "$" : "") + std::to_string(p.row);
    return out;
}

// Moves the relative parts; false when the result is off the sheet.
bool shift(RefParts& p, int rows, int cols)
{
    // Only parts without "$" move: "$A1" shifted by (2, 3) becomes "$A3". The sheet edge is
    // checked after each move.
    if (p.hasCol && !p.absCol) {
        p.col += cols;
        if (p.col < 1 || p.col > kMaxColumns) return false;
    }
    if (p.hasRow && !p.absRow) {
        p.row += rows;
        if (p.row < 1 || p.row > kMaxRows) return false;
    }
    return true;
}

} // namespace

std::optional<int> parseColumn(std::string_view letters)
{
    // "XFD" is 24*676 + 6*26 + 4 = 16384; "XFE" gives 16385 and is rejected. The (c | 0x20) below
    // folds to lower case, so "ab" and "AB" both give 28.
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int col = 0;
    for (char c : letters) {
        if (!isLetter(c)) return std::nullopt;
        col = col * 26 + ((c | 0x20) - 'a' + 1);
    }
    if (col > kMaxColumns) return std::nullopt;
    return col;
}

std::string columnName(int col)
{
    std::string out;
    // The -1 before each step makes the numbering run without a zero digit. For 28: rem 1 gives
    // "B" and col becomes 1; then rem 0 gives "A", so the result is "AB". A column of 0 or less
    // gives "".
    while (col > 0) {
        const int rem = (col - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return out;
}

std::optional<CellRef> parseCellRef(std::string_view text)
{
    const auto p = splitRef(text);
    // A cell needs both a column and a row; a whole column or row is refused.
    if (!p || !p->hasCol || !p->hasRow) return std::nullopt;
    return CellRef{p->row, p->col};
}

std::string cellName(CellRef ref)
{
    return columnName(ref.col) + std::to_string(ref.row);
}

std::optional<CellRange> parseRange(std::string_view text)
{
    // With no colon, substr(0, npos) takes the whole text and the range is one cell. "C1:A4" comes
    // out as first {1,1}, last {4,3}.
    const auto colon = text.find(':');
    const auto a = parseCellRef(text.substr(0, colon));
    if (!a) return std::nullopt;
    if (colon == std::string_view::npos) return CellRange{*a, *a};
    const auto b = parseCellRef(text.substr(colon + 1));
    if (!b) return std::nullopt;
    return CellRange{{std::min(a->row, b->row), std::min(a->col, b->col)},
                     {std::max(a->row, b->row), std::max(a->col, b->col)}};
}

std::string rangeName(const CellRange& range)
{
    if (range.first == range.last) return cellName(range.first);
    return cellName(range.first) + ":" + cellName(range.last);
}

std::string shiftFormula(std::string_view f, int rows, int cols)
{
    std::string out;
    out.reserve(f.size() + 8);
    std::size_t i = 0;
    // Leaves i just past the closing quote; a quote that is never closed copies to the end of the
    // formula.
    auto copyQuoted = [&](char quote) {
        // Copies a quoted run; a doubled quote is an escaped one.
        out += f[i++];
        while (i < f.size()) {
            out += f[i];
            if (f[i++] == quote) {
                if (i < f.size() && f[i] == quote) {
                    out += f[i++];
                    continue;
                }
                break;
            }
        }
    };
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            copyQuoted(c);
            continue;
        }
        // depth counts nesting, so "[a[b]]" is copied whole; a "[" without its match copies the
        // rest of the formula.
        if (c == '[') { // external book index or structured reference: copy to the matching bracket
            int depth = 0;
            do {
                if (f[i] == '[')
                    ++depth;
                else if (f[i] == ']')
                    --depth;
                out += f[i++];
            } while (i < f.size() && depth > 0);
            continue;
        }
        if (!isWordChar(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < f.size() && isWordChar(f[end]))
            ++end;
        const std::string_view word = f.substr(i, end - i);
        std::size_t next = end;
        while (next < f.size() && f[next] == ' ')
            ++next;
        // Spaces before "(" are skipped, so "LOG10 (" stays a function name even though LOG10
        // would parse as column 8509, row 10. A word right before "!" is a sheet name and is never
        // shifted.
        const bool isCall = next < f.size() && f[next] == '(';
        const bool isSheet = end < f.size() && f[end] == '!';
        auto ref = (isCall || isSheet) ? std::nullopt : splitRef(word);
        // In "SUM(A:C)" both letters shift as columns, while a lone "3" in "3+A1" stays a number.
        if (ref && (!ref->hasCol || !ref->hasRow)) {
            // A whole column ("A") or row ("3") only counts as one side of a range "A:C" / "3:5".
            const bool before = i > 0 && f[i - 1] == ':';
            const bool after = end < f.size() && f[end] == ':';
            if (!before && !after) ref.reset();
            // A bare number followed by ":" next to a cell address is not a row range.
        }
        if (ref) {
            // A reference pushed off the sheet is replaced whole: "A1" shifted by (-1, 0) becomes
            // "#REF!".
            out += shift(*ref, rows, cols) ? joinRef(*ref) : "#REF!";
        } else {
            out += word;
        }
        i = end;
    }
    return out;
}

} // namespace office::ooxml
