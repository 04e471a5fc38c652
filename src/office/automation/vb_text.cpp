// VB's text functions, counting in UTF-16 units.
#include "office/automation/error.h"
#include "office/automation/utf16.h"
#include "office/automation/vb.h"

namespace office::vb {
namespace {

[[noreturn]] void invalidArgument()
{
    raise(err::InvalidProcedureCall, "Invalid procedure call or argument");
}

char16_t fold(char16_t c, Compare mode)
{
    if (mode == Compare::Text && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    return c;
}

bool matchesAt(const std::u16string& hay, std::size_t pos, const std::u16string& needle, Compare mode)
{
    if (pos + needle.size() > hay.size()) return false;
    for (std::size_t k = 0; k < needle.size(); ++k)
        if (fold(hay[pos + k], mode) != fold(needle[k], mode)) return false;
    return true;
}

bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

long Len(std::string_view s)
{
    return static_cast<long>(utf16Length(s));
}

std::string Mid(std::string_view s, long start, std::optional<long> length)
{
    if (start < 1 || (length && *length < 0)) invalidArgument();
    if (isAscii(s)) {
        const auto from = static_cast<std::size_t>(start - 1);
        if (from >= s.size()) return {};
        return std::string(
            s.substr(from, length ? static_cast<std::size_t>(*length) : std::string_view::npos));
    }
    const std::u16string u = toUtf16(s);
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= u.size()) return {};
    return toUtf8(std::u16string_view(u).substr(from, length ? static_cast<std::size_t>(*length) : u.npos));
}

std::string Left(std::string_view s, long length)
{
    if (length < 0) invalidArgument();
    return Mid(s, 1, length);
}

std::string Right(std::string_view s, long length)
{
    if (length < 0) invalidArgument();
    const long n = Len(s);
    if (length >= n) return Mid(s, 1);
    return Mid(s, n - length + 1);
}

long InStr(std::string_view haystack, std::string_view needle, Compare compare)
{
    return InStr(1, haystack, needle, compare);
}

long InStr(long start, std::string_view haystack, std::string_view needle, Compare compare)
{
    if (start < 1) invalidArgument();
    const std::u16string hay = toUtf16(haystack);
    const std::u16string nee = toUtf16(needle);
    if (hay.empty() || static_cast<std::size_t>(start) > hay.size() + 1) return 0;
    if (nee.empty()) return start;
    for (std::size_t p = static_cast<std::size_t>(start - 1); p + nee.size() <= hay.size(); ++p)
        if (matchesAt(hay, p, nee, compare)) return static_cast<long>(p + 1);
    return 0;
}

long InStrRev(std::string_view haystack, std::string_view needle, long start, Compare compare)
{
    if (start == 0 || start < -1) invalidArgument();
    const std::u16string hay = toUtf16(haystack);
    const std::u16string nee = toUtf16(needle);
    const std::size_t end = start == -1 ? hay.size() : static_cast<std::size_t>(start);
    if (end > hay.size()) return 0;
    if (nee.empty()) return static_cast<long>(end);
    for (std::size_t last = end; last >= nee.size(); --last)
        if (matchesAt(hay, last - nee.size(), nee, compare)) return static_cast<long>(last - nee.size() + 1);
    return 0;
}

std::string UCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string LCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string LTrim(std::string_view s)
{
    const auto p = s.find_first_not_of(' ');
    return p == s.npos ? std::string() : std::string(s.substr(p));
}

std::string RTrim(std::string_view s)
{
    const auto p = s.find_last_not_of(' ');
    return p == s.npos ? std::string() : std::string(s.substr(0, p + 1));
}

std::string Trim(std::string_view s)
{
    return LTrim(RTrim(s));
}

std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement,
                    long start, long count, Compare compare)
{
    if (start < 1 || count < -1) invalidArgument();
    const std::u16string expr = toUtf16(expression);
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= expr.size()) return {};
    const std::u16string what = toUtf16(find);
    const std::u16string with = toUtf16(replacement);
    std::u16string out;
    long done = 0;
    std::size_t p = from;
    while (p < expr.size()) {
        if (!what.empty() && (count == -1 || done < count) && matchesAt(expr, p, what, compare)) {
            out += with;
            p += what.size();
            ++done;
        } else {
            out += expr[p++];
        }
    }
    return toUtf8(out);
}

std::string Space(long n)
{
    if (n < 0) invalidArgument();
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(long n, std::string_view character)
{
    if (n < 0 || character.empty()) invalidArgument();
    const std::string one = Mid(character, 1, 1);
    std::string out;
    out.reserve(one.size() * static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        out += one;
    return out;
}

long AscW(std::string_view s)
{
    if (s.empty()) invalidArgument();
    const std::u16string u = toUtf16(s);
    return static_cast<long>(u[0]);
}

long Asc(std::string_view s)
{
    return AscW(s);
}

std::string ChrW(long code)
{
    if (code < -32768 || code > 65535) invalidArgument();
    const std::u16string u(1, static_cast<char16_t>(code < 0 ? code + 65536 : code));
    return toUtf8(u);
}

std::string Chr(long code)
{
    if (code < 0 || code > 65535) invalidArgument();
    return ChrW(code);
}

} // namespace office::vb
