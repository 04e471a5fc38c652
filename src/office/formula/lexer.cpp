#include "office/formula/lexer.h"

#include "office/formula/sheet_text.h"

#include <charconv>
#include <cmath>

namespace office::formula {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Digits at p as a number no larger than `limit`; false when there are none or too many.
bool readNumber(std::string_view s, std::size_t& p, int limit, int& out)
{
    const std::size_t start = p;
    long v = 0;
    while (p < s.size() && isDigit(s[p])) {
        v = v * 10 + (s[p] - '0');
        if (v > limit)
            return false;
        ++p;
    }
    out = static_cast<int>(v);
    return p > start;
}

// Column letters at p (A … IV, either case).
bool readColumn(std::string_view s, std::size_t& p, int& out)
{
    const std::size_t start = p;
    int v = 0;
    while (p < s.size() && isLetter(s[p]) && p - start < 3) {
        v = v * 26 + (upper(s[p]) - 'A' + 1);
        ++p;
    }
    if (p == start || v > kMaxCol || (p < s.size() && isLetter(s[p])))
        return false;
    out = v;
    return true;
}

} // namespace

bool isWordByte(unsigned char c)
{
    return isLetter(static_cast<char>(c)) || isDigit(static_cast<char>(c)) || c == '_' || c == '.' || c == '\\' ||
           c == '?' || c >= 0x80;
}

std::optional<SyntaxError> Lexer::fail(std::size_t at, std::string message)
{
    return SyntaxError{at, std::move(message)};
}

// A reference, a number or a name ends here: nothing that would continue a word, call a function
// or make it a sheet name follows.
bool Lexer::endsWord(std::size_t p) const
{
    if (p >= s_.size())
        return true;
    const auto c = static_cast<unsigned char>(s_[p]);
    return !isWordByte(c) && c != '(' && c != '!' && c != '$' && c != '[';
}

bool Lexer::a1Cell(std::size_t& p, CellRef& r) const
{
    std::size_t q = p;
    const bool colAbs = q < s_.size() && s_[q] == '$';
    if (colAbs)
        ++q;
    int col = 0, row = 0;
    if (!readColumn(s_, q, col))
        return false;
    const bool rowAbs = q < s_.size() && s_[q] == '$';
    if (rowAbs)
        ++q;
    if (!readNumber(s_, q, kMaxRow, row) || row < 1 || !endsWord(q))
        return false;
    r.row = rowAbs ? Coord{row, true} : Coord{row - at_.row, false};
    r.col = colAbs ? Coord{col, true} : Coord{col - at_.col, false};
    p = q;
    return true;
}

bool Lexer::a1ColRange(std::size_t& p, CellRef& a, CellRef& b) const
{
    std::size_t q = p;
    int c1 = 0, c2 = 0;
    const bool abs1 = q < s_.size() && s_[q] == '$';
    if (abs1)
        ++q;
    if (!readColumn(s_, q, c1) || q >= s_.size() || s_[q] != ':')
        return false;
    ++q;
    const bool abs2 = q < s_.size() && s_[q] == '$';
    if (abs2)
        ++q;
    if (!readColumn(s_, q, c2) || !endsWord(q))
        return false;
    a = {Coord{1, true}, abs1 ? Coord{c1, true} : Coord{c1 - at_.col, false}};
    b = {Coord{kMaxRow, true}, abs2 ? Coord{c2, true} : Coord{c2 - at_.col, false}};
    p = q;
    return true;
}

bool Lexer::a1RowRange(std::size_t& p, CellRef& a, CellRef& b) const
{
    std::size_t q = p;
    int r1 = 0, r2 = 0;
    const bool abs1 = q < s_.size() && s_[q] == '$';
    if (abs1)
        ++q;
    if (!readNumber(s_, q, kMaxRow, r1) || r1 < 1 || q >= s_.size() || s_[q] != ':')
        return false;
    ++q;
    const bool abs2 = q < s_.size() && s_[q] == '$';
    if (abs2)
        ++q;
    if (!readNumber(s_, q, kMaxRow, r2) || r2 < 1 || !endsWord(q))
        return false;
    a = {abs1 ? Coord{r1, true} : Coord{r1 - at_.row, false}, Coord{1, true}};
    b = {abs2 ? Coord{r2, true} : Coord{r2 - at_.row, false}, Coord{kMaxCol, true}};
    p = q;
    return true;
}

bool Lexer::r1c1Ref(std::size_t& p, Token& out) const
{
    // One part: R or C, then a number (absolute), [offset] (relative) or nothing (offset 0).
    auto part = [&](std::size_t& q, char letter, int max, Coord& c) {
        if (q >= s_.size() || upper(s_[q]) != letter)
            return false;
        ++q;
        int v = 0;
        if (q < s_.size() && isDigit(s_[q])) {
            if (!readNumber(s_, q, max, v) || v < 1)
                return false;
            c = {v, true};
        } else if (q < s_.size() && s_[q] == '[') {
            ++q;
            const bool neg = q < s_.size() && s_[q] == '-';
            if (neg || (q < s_.size() && s_[q] == '+'))
                ++q;
            if (!readNumber(s_, q, max - 1, v) || q >= s_.size() || s_[q] != ']')
                return false;
            ++q;
            c = {neg ? -v : v, false};
        } else {
            c = {0, false};
        }
        return true;
    };
    std::size_t q = p;
    Coord row, col;
    const bool hasRow = part(q, 'R', kMaxRow, row);
    if (!hasRow)
        q = p;
    const std::size_t afterRow = q;
    const bool hasCol = part(q, 'C', kMaxCol, col);
    if (!hasCol)
        q = afterRow;
    if ((!hasRow && !hasCol) || !endsWord(q))
        return false;
    if (hasRow && hasCol) {
        out.isArea = false;
        out.shape = AreaShape::Cells;
        out.a = out.b = {row, col};
    } else if (hasRow) {
        out.isArea = true;
        out.shape = AreaShape::Rows;
        out.a = {row, Coord{1, true}};
        out.b = {row, Coord{kMaxCol, true}};
    } else {
        out.isArea = true;
        out.shape = AreaShape::Cols;
        out.a = {Coord{1, true}, col};
        out.b = {Coord{kMaxRow, true}, col};
    }
    p = q;
    return true;
}

bool Lexer::errorLiteral(std::size_t& p, CellError& e) const
{
    static constexpr CellError all[] = {CellError::Null, CellError::Div0, CellError::Value, CellError::Ref,
                                        CellError::Name, CellError::Num,  CellError::NA};
    for (CellError candidate : all) {
        const std::string_view t = errorText(candidate);
        if (s_.size() - p < t.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < t.size() && same; ++i)
            same = upper(s_[p + i]) == t[i];
        if (same) {
            e = candidate;
            p += t.size();
            return true;
        }
    }
    return false;
}

bool Lexer::reference(Token& out)
{
    std::size_t q = p_;
    out.isArea = false;
    out.shape = AreaShape::Cells;
    if (notation_ == Notation::R1C1) {
        if (!r1c1Ref(q, out))
            return false;
    } else if (a1ColRange(q, out.a, out.b)) {
        out.isArea = true;
        out.shape = AreaShape::Cols;
    } else if (a1RowRange(q, out.a, out.b)) {
        out.isArea = true;
        out.shape = AreaShape::Rows;
    } else if (a1Cell(q, out.a)) {
        out.b = out.a;
    } else {
        return false;
    }
    out.kind = Tok::Ref;
    p_ = q;
    return true;
}

std::optional<SyntaxError> Lexer::referenceAfterSheet(Token& out)
{
    if (reference(out))
        return std::nullopt;
    if (p_ < s_.size() && s_[p_] == '#') {
        if (!errorLiteral(p_, out.error))
            return fail(p_, "unknown error value");
        out.kind = Tok::ErrorLit;
        return std::nullopt;
    }
    std::size_t q = p_;
    while (q < s_.size() && isWordByte(static_cast<unsigned char>(s_[q])))
        ++q;
    if (q == p_ || isDigit(s_[p_]))
        return fail(p_, "a reference must follow the sheet name");
    out.kind = Tok::Name;
    out.str.assign(s_.substr(p_, q - p_));
    p_ = q;
    return std::nullopt;
}

std::optional<SyntaxError> Lexer::next(Token& out)
{
    while (p_ < s_.size() && isSpace(s_[p_]))
        ++p_;
    out = Token{};
    out.offset = p_;
    if (p_ >= s_.size()) {
        out.kind = Tok::End;
        return std::nullopt;
    }
    const char c = s_[p_];

    if (c == '"') {
        ++p_;
        for (;;) {
            if (p_ >= s_.size())
                return fail(out.offset, "text without its closing quote");
            if (s_[p_] == '"') {
                if (p_ + 1 < s_.size() && s_[p_ + 1] == '"') {
                    out.str += '"';
                    p_ += 2;
                    continue;
                }
                ++p_;
                break;
            }
            out.str += s_[p_++];
        }
        out.kind = Tok::String;
        return std::nullopt;
    }

    if (c == '#') {
        if (!errorLiteral(p_, out.error))
            return fail(p_, "unknown error value");
        out.kind = Tok::ErrorLit;
        return std::nullopt;
    }

    if (c == '\'' || c == '[') {
        std::string raw;
        if (c == '\'') {
            ++p_;
            for (;;) {
                if (p_ >= s_.size())
                    return fail(out.offset, "sheet name without its closing quote");
                if (s_[p_] == '\'') {
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
                        raw += '\'';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                raw += s_[p_++];
            }
        } else {
            const std::size_t close = s_.find(']', p_);
            if (close == std::string_view::npos)
                return fail(p_, "workbook name without its closing bracket");
            std::size_t q = close + 1;
            while (q < s_.size() && isWordByte(static_cast<unsigned char>(s_[q])))
                ++q;
            raw.assign(s_.substr(p_, q - p_));
            p_ = q;
        }
        if (p_ >= s_.size() || s_[p_] != '!')
            return fail(p_, "\"!\" expected after the sheet name");
        auto name = splitSheetText(raw);
        if (!name)
            return fail(out.offset, "invalid sheet name");
        ++p_;
        out.sheet = std::move(*name);
        return referenceAfterSheet(out);
    }

    if (isDigit(c) || c == '.' || (c == '$' && p_ + 1 < s_.size() && isDigit(s_[p_ + 1]))) {
        if (notation_ == Notation::A1 && reference(out))
            return std::nullopt;
        if (c == '$')
            return fail(p_, "invalid reference");
        const char* first = s_.data() + p_;
        const char* last = s_.data() + s_.size();
        // from_chars takes "1e5" and "1.5"; it would also take "inf" and "nan", which cannot start here.
        double v = 0;
        auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
        if (ptr == first || ec == std::errc::invalid_argument)
            return fail(p_, "invalid number");
        if (ec == std::errc::result_out_of_range || !std::isfinite(v))
            return fail(p_, "number out of range");
        p_ += static_cast<std::size_t>(ptr - first);
        if (p_ < s_.size() && isWordByte(static_cast<unsigned char>(s_[p_])))
            return fail(p_, "invalid number");
        out.kind = Tok::Number;
        out.number = v;
        return std::nullopt;
    }

    if (isWordByte(static_cast<unsigned char>(c)) || c == '$') {
        if (reference(out))
            return std::nullopt;
        std::size_t q = p_;
        while (q < s_.size() && isWordByte(static_cast<unsigned char>(s_[q])))
            ++q;
        if (q == p_)
            return fail(p_, "invalid reference");
        std::string word(s_.substr(p_, q - p_));
        if (q < s_.size() && s_[q] == '!') {
            p_ = q + 1;
            out.sheet = SheetName{{}, std::move(word)};
            return referenceAfterSheet(out);
        }
        p_ = q;
        if (p_ < s_.size() && s_[p_] == '(') {
            ++p_;
            out.kind = Tok::Function;
        } else {
            out.kind = Tok::Name;
        }
        out.str = std::move(word);
        return std::nullopt;
    }

    ++p_;
    switch (c) {
    case '+': out.kind = Tok::Plus; break;
    case '-': out.kind = Tok::Minus; break;
    case '*': out.kind = Tok::Star; break;
    case '/': out.kind = Tok::Slash; break;
    case '^': out.kind = Tok::Caret; break;
    case '&': out.kind = Tok::Amp; break;
    case '%': out.kind = Tok::Percent; break;
    case '(': out.kind = Tok::LParen; break;
    case ')': out.kind = Tok::RParen; break;
    case ',': out.kind = Tok::Comma; break;
    case ':': out.kind = Tok::Colon; break;
    case '{': out.kind = Tok::LBrace; break;
    case '}': out.kind = Tok::RBrace; break;
    case ';': out.kind = Tok::Semicolon; break;
    case '=': out.kind = Tok::Eq; break;
    case '<':
        if (p_ < s_.size() && s_[p_] == '=') {
            ++p_;
            out.kind = Tok::Le;
        } else if (p_ < s_.size() && s_[p_] == '>') {
            ++p_;
            out.kind = Tok::Ne;
        } else {
            out.kind = Tok::Lt;
        }
        break;
    case '>':
        if (p_ < s_.size() && s_[p_] == '=') {
            ++p_;
            out.kind = Tok::Ge;
        } else {
            out.kind = Tok::Gt;
        }
        break;
    default:
        return fail(out.offset, "unexpected character");
    }
    return std::nullopt;
}

} // namespace office::formula
