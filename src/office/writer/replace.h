#pragma once
// Find and replace over a story's visible text. Matching is literal and case-sensitive, inside one
// paragraph, across runs of any formatting, but never across a paragraph mark, a cell end, a
// field mark, a tab or break, or into a field code: a match inside a field result changes only the
// result. Scanning resumes after each inserted text, so a replacement that holds its own search
// text does not loop. The inserted text takes the formatting of the match's first character; line
// breaks in it become line breaks of the run.

#include "office/writer/story.h"

#include <optional>
#include <string_view>
#include <utility>

namespace office::writer {

// The first match at or after `from`: its start and end.
std::optional<std::pair<std::size_t, std::size_t>> findNext(const Story& story, std::string_view what,
                                                            std::size_t from);

// Replaces the matches at or after `from`, at most `limit` of them; returns how many. An empty
// search text replaces nothing.
std::size_t replace(Story& story, std::string_view what, std::string_view with, std::size_t from = 0,
                    std::size_t limit = npos);

} // namespace office::writer
