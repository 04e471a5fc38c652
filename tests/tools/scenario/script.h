#pragma once
// A scenario file read into steps. One step a line; blank lines and lines whose first non-blank
// character is '#' are skipped. A step is words separated by blanks; a word in double quotes may
// hold blanks and the escapes \" \\ \n \t, and keeps its quotes' meaning: a quoted word is always
// text, never a keyword or a number.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Word {
    std::string text;
    bool quoted = false;

    // A bare word equal to `keyword`, ignoring ASCII case.
    bool is(std::string_view keyword) const;
};

struct Step {
    int line = 0;
    std::string source; // the line as written, trimmed
    std::vector<Word> words;
};

struct Script {
    std::string name; // the file name, for transcripts
    std::vector<Step> steps;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line)
    {
    }
    int line() const { return line_; }

private:
    int line_;
};

// Splits one line into words; throws ScriptError for an unterminated quote or an unknown escape.
std::vector<Word> splitWords(std::string_view line, int lineNumber);
Script parseScript(std::string_view text, std::string name);
// Reads a file; throws ScriptError (line 0) when it cannot be read.
Script readScript(const std::string& path);

} // namespace scenario
