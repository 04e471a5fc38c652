#include "office/automation/numfmt_code.h"

#include <charconv>

namespace office::numfmt::detail {
namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool startsWithNoCase(std::string_view s, std::size_t pos, std::string_view word)
{
    if (s.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(s[pos + i]) != lower(word[i])) return false;
    return true;
}

// The bytes of the UTF-8 character at pos (1 for a stray byte).
std::size_t charLength(std::string_view s, std::size_t pos)
{
    const auto b = static_cast<unsigned char>(s[pos]);
    std::size_t n = b < 0x80             ? 1
                    : (b & 0xE0) == 0xC0 ? 2
                    : (b & 0xF0) == 0xE0 ? 3
                    : (b & 0xF8) == 0xF0 ? 4
                                         : 1;
    return pos + n <= s.size() ? n : 1;
}

void addLiteral(Section& sec, std::string_view text)
{
    if (!sec.tokens.empty() && sec.tokens.back().kind == Tok::Literal)
        sec.tokens.back().text += text;
    else
        sec.tokens.push_back({Tok::Literal, std::string(text)});
}

std::optional<Condition> readCondition(std::string_view inside)
{
    Condition c;
    std::size_t n = 0;
    while (n < inside.size() && n < 2 && (inside[n] == '<' || inside[n] == '>' || inside[n] == '='))
        ++n;
    c.op = std::string(inside.substr(0, n));
    if (c.op != "<" && c.op != "<=" && c.op != ">" && c.op != ">=" && c.op != "=" && c.op != "<>")
        return std::nullopt;
    // blanks around the number are allowed: "[< 10]" is "[<10]"
    std::string_view number = inside.substr(n);
    while (!number.empty() && number.front() == ' ')
        number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ')
        number.remove_suffix(1);
    const auto res = std::from_chars(number.data(), number.data() + number.size(), c.value);
    if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return std::nullopt;
    return c;
}

// An "m" is minutes right after an hour or right before a second, literals between them aside.
void resolveMinutes(Section& sec)
{
    auto& t = sec.tokens;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Month || t[i].count > 2) continue;
        for (std::size_t j = i; j-- > 0;) {
            if (t[j].kind == Tok::Hour || t[j].kind == Tok::Elapsed) {
                t[i].kind = Tok::Minute;
                break;
            }
            if (t[j].kind != Tok::Literal) break;
        }
        if (t[i].kind == Tok::Minute) continue;
        for (std::size_t j = i + 1; j < t.size(); ++j) {
            if (t[j].kind == Tok::Second) {
                t[i].kind = Tok::Minute;
                break;
            }
            if (t[j].kind != Tok::Literal) break;
        }
    }
}

} // namespace

bool Condition::holds(double x) const
{
    if (op == "<") return x < value;
    if (op == "<=") return x <= value;
    if (op == ">") return x > value;
    if (op == ">=") return x >= value;
    if (op == "=") return x == value;
    return x != value;
}

bool Section::isDate() const
{
    for (const auto& t : tokens)
        switch (t.kind) {
        case Tok::Year:
        case Tok::Month:
        case Tok::Minute:
        case Tok::Day:
        case Tok::Hour:
        case Tok::Second:
        case Tok::AmPm:
        case Tok::WeekdayCn:
        case Tok::Elapsed:
            return true;
        default:
            break;
        }
    return false;
}

bool Section::hasText() const
{
    for (const auto& t : tokens)
        if (t.kind == Tok::Text) return true;
    return false;
}

bool Section::hasDigits() const
{
    for (const auto& t : tokens)
        if (t.kind == Tok::Digit || t.kind == Tok::General) return true;
    return false;
}

std::vector<Section> parseCode(std::string_view s)
{
    std::vector<Section> sections(1);
    std::size_t i = 0;
    while (i < s.size()) {
        Section& sec = sections.back();
        const char c = s[i];
        const char lc = lower(c);
        if (c == ';') {
            sections.emplace_back();
            ++i;
        } else if (c == '"') {
            const auto end = s.find('"', i + 1);
            addLiteral(sec, s.substr(i + 1, (end == s.npos ? s.size() : end) - i - 1));
            i = end == s.npos ? s.size() : end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
            if (i < s.size()) {
                const std::size_t n = charLength(s, i);
                if (c == '\\')
                    addLiteral(sec, s.substr(i, n));
                else if (c == '_')
                    addLiteral(sec, " ");
                i += n;
            }
        } else if (c == '[') {
            const auto end = s.find(']', i + 1);
            const std::string_view inside = s.substr(i + 1, (end == s.npos ? s.size() : end) - i - 1);
            i = end == s.npos ? s.size() : end + 1;
            if (!inside.empty() &&
                (lower(inside[0]) == 'h' || lower(inside[0]) == 'm' || lower(inside[0]) == 's') &&
                inside.find_first_not_of(inside[0]) == inside.npos)
                sec.tokens.push_back(
                    {Tok::Elapsed, std::string(1, lower(inside[0])), static_cast<int>(inside.size())});
            else if (auto cond = readCondition(inside))
                sec.condition = cond;
            // colours, locales and anything else: no effect on the text
        } else if (startsWithNoCase(s, i, "General")) {
            sec.tokens.push_back({Tok::General, {}});
            i += 7;
        } else if (startsWithNoCase(s, i, "AM/PM")) {
            sec.tokens.push_back({Tok::AmPm, std::string(s.substr(i, 5))});
            i += 5;
        } else if (s.substr(i).starts_with("上午/下午")) {
            sec.tokens.push_back({Tok::AmPm, "上午/下午"});
            i += std::string_view("上午/下午").size();
        } else if (startsWithNoCase(s, i, "A/P")) {
            sec.tokens.push_back({Tok::AmPm, std::string(s.substr(i, 3))});
            i += 3;
        } else if (c == '0' || c == '#' || c == '?') {
            sec.tokens.push_back({Tok::Digit, std::string(1, c)});
            ++i;
        } else if (c == '.') {
            sec.tokens.push_back({Tok::Point, {}});
            ++i;
        } else if (c == ',') {
            sec.tokens.push_back({Tok::Comma, {}});
            ++i;
        } else if (c == '%') {
            sec.tokens.push_back({Tok::Percent, {}});
            ++i;
        } else if (lc == 'e' && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            sec.tokens.push_back({Tok::Exponent, std::string(1, s[i + 1])});
            i += 2;
        } else if (c == '@') {
            sec.tokens.push_back({Tok::Text, {}});
            ++i;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'a') {
            std::size_t j = i;
            while (j < s.size() && lower(s[j]) == lc)
                ++j;
            const int count = static_cast<int>(j - i);
            if (lc == 'a' && count < 3) {
                addLiteral(sec, s.substr(i, j - i));
            } else {
                const Tok kind = lc == 'y'   ? Tok::Year
                                 : lc == 'm' ? Tok::Month
                                 : lc == 'd' ? Tok::Day
                                 : lc == 'h' ? Tok::Hour
                                 : lc == 's' ? Tok::Second
                                             : Tok::WeekdayCn;
                sec.tokens.push_back({kind, {}, count});
            }
            i = j;
        } else {
            const std::size_t n = charLength(s, i);
            addLiteral(sec, s.substr(i, n));
            i += n;
        }
    }
    for (auto& sec : sections)
        resolveMinutes(sec);
    return sections;
}

} // namespace office::numfmt::detail
