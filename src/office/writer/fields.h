#pragma once
// Fields: a code and a result, simple (w:fldSimple) or complex (begin, code, separator, result,
// end marks), possibly nested. The engine reads their codes, rewrites their results, turns them
// into plain text and inserts new ones.

#include "office/writer/story.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office::writer {

// The field's kind as the object model numbers it, from the first word of its code.
inline constexpr int kFieldEmpty = -1;
inline constexpr int kFieldTitle = 15;
inline constexpr int kFieldLink = 56;
int fieldType(std::string_view code);

// The words of a code after its keyword: quoted texts without their quotes (with "\\" and "\""
// undone), other words as they stand; switches (words that start with a backslash) are kept.
std::vector<std::string> fieldArguments(std::string_view code);
bool isSwitch(const std::string& argument);

// The result a field gets is replaced by `text`, keeping the formatting of the old result.
void setFieldResult(Story& story, int field, std::string_view text);
// Many fields at once, by their indices in the story's current text: the same as setting each in
// turn, from the last to the first, without reading the story again for each one. A field whose
// result cannot be rewritten keeps the one it shows.
void setFieldResults(Story& story, std::vector<std::pair<int, std::string>> results);
// The field gives way to its result, which keeps its formatting.
void unlinkField(Story& story, int field);
// Inserts a complex field at pos with that code and result; returns its begin node.
pugi::xml_node insertField(Story& story, std::size_t pos, std::string_view code, std::string_view result);

} // namespace office::writer
