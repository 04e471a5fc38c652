#include "office/formula/sheet_text.h"

namespace office::formula {
namespace {

bool isAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Letters outside ASCII that the spreadsheet leaves unquoted: CJK ideographs, kana, hangul and
// accented Latin. Full-width punctuation such as "（" is not among them.
bool isWideLetter(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x2FA1F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Next code point of UTF-8 text; a malformed byte comes back as 0xFFFD and one byte is consumed.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra > s.size())
        return 0xFFFD;
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
    }
    i += extra;
    return c;
}

// "A1", "iv65536", "R1C1", "R", "C12": names the grammar would read as a reference.
} // namespace

bool looksLikeReference(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isAsciiLetter(static_cast<unsigned char>(s[i])))
        ++i;
    if (i >= 1 && i <= 3) {
        std::size_t j = i;
        while (j < s.size() && isAsciiDigit(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > i && j == s.size())
            return true;
    }
    // R1C1 forms: R, C, RC, Rn, Cn, RnCn.
    std::size_t k = 0;
    auto part = [&](char letter) {
        if (k < s.size() && (s[k] == letter || s[k] == letter + ('a' - 'A'))) {
            ++k;
            while (k < s.size() && isAsciiDigit(static_cast<unsigned char>(s[k])))
                ++k;
            return true;
        }
        return false;
    };
    const bool r = part('R');
    const bool c = part('C');
    return (r || c) && k == s.size();
}

namespace {

bool plainWord(std::string_view s)
{
    if (s.empty() || isAsciiDigit(static_cast<unsigned char>(s[0])) || s[0] == '.')
        return false;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = nextCodePoint(s, i);
        if (!(isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '.' || isWideLetter(c)))
            return false;
    }
    return true;
}

std::string quoted(std::string_view s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

} // namespace

std::optional<SheetName> splitSheetText(std::string_view raw)
{
    SheetName out;
    const std::size_t open = raw.find('[');
    if (open == std::string_view::npos) {
        if (raw.empty())
            return std::nullopt;
        out.sheet.assign(raw);
        return out;
    }
    const std::size_t close = raw.find(']', open);
    if (close == std::string_view::npos || close == open + 1 || close + 1 >= raw.size())
        return std::nullopt;
    const std::string_view file = raw.substr(open + 1, close - open - 1);
    if (file.find_first_of("/\\[") != std::string_view::npos)
        return std::nullopt; // a file name holds no folder separators or brackets
    std::string folder;
    for (char c : raw.substr(0, open)) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !folder.empty() && folder.back() == '/')
            continue;
        folder += c;
    }
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    out.book = folder;
    out.book.append(file);
    out.sheet.assign(raw.substr(close + 1));
    return out;
}

bool sheetNeedsQuotes(std::string_view sheet) { return !plainWord(sheet) || looksLikeReference(sheet); }

std::string sheetPrefix(const SheetName& name)
{
    if (name.book.empty())
        return (sheetNeedsQuotes(name.sheet) ? quoted(name.sheet) : name.sheet) + "!";
    const std::size_t slash = name.book.rfind('/');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view{} : std::string_view(name.book).substr(0, slash + 1);
    const std::string_view file = std::string_view(name.book).substr(folder.size());
    std::string text;
    text.append(folder).append("[").append(file).append("]").append(name.sheet);
    const bool quote = !folder.empty() || !plainWord(file) || sheetNeedsQuotes(name.sheet);
    return (quote ? quoted(text) : text) + "!";
}

} // namespace office::formula
