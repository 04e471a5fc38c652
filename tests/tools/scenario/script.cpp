#include "script.h"

#include <fstream>
#include <sstream>

namespace scenario {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool Word::is(std::string_view keyword) const
{
    if (quoted || text.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != lower(keyword[i]))
            return false;
    return true;
}

std::vector<Word> splitWords(std::string_view line, int lineNumber)
{
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    w.text += c;
                    continue;
                }
                if (i == line.size())
                    break;
                switch (line[i++]) {
                case '"': w.text += '"'; break;
                case '\\': w.text += '\\'; break;
                case 'n': w.text += '\n'; break;
                case 't': w.text += '\t'; break;
                default: throw ScriptError(lineNumber, "unknown escape \\" + std::string(1, line[i - 1]));
                }
            }
            if (!closed)
                throw ScriptError(lineNumber, "unterminated quoted text");
            if (i < line.size() && !blank(line[i]))
                throw ScriptError(lineNumber, "text runs on after a closing quote");
        } else {
            while (i < line.size() && !blank(line[i]))
                w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

Script parseScript(std::string_view text, std::string name)
{
    Script script{std::move(name), {}};
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        const std::string_view line = trim(text.substr(start, end - start));
        if (!line.empty() && line.front() != '#')
            script.steps.push_back(Step{number, std::string(line), splitWords(line, number)});
        start = end + 1;
    }
    return script;
}

Script readScript(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(0, "cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    if (content.starts_with("\xEF\xBB\xBF")) // a byte-order mark some editors write
        content.erase(0, 3);
    return parseScript(content, path);
}

} // namespace scenario
