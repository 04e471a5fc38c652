#pragma once
// The edits every higher operation is made of: insert text at a position, delete a stretch of a
// story, replace a whole story. Each keeps the XML around it as it was (paragraph and run
// properties, bookmarks, whatever the engine does not model) and reports itself to the story so
// that anchors follow.

#include "office/writer/story.h"

#include <string>
#include <string_view>

namespace office::writer {

// Raises office::Error for an edit the engine cannot make; the story is left unchanged.
[[noreturn]] void failEdit(std::string description);

// The length a text takes in a story: a line break ("\r\n", "\n", "\r" or "\v") or a page break
// ("\f") is one character; a closing end-of-cell mark ("\a") and other control characters take none.
std::size_t flatLength(std::string_view text);

// The run properties in force at pos: those of the run holding that character, else of the last
// run before it in its paragraph, else the paragraph mark's. Empty when there are none.
pugi::xml_node runPropertiesAt(const Story& story, std::size_t pos);

// Where new runs go at pos, splitting the run that pos falls inside: insert before `before`, or
// append to `parent` when `before` is empty.
struct InsertPoint
{
    pugi::xml_node parent, before;
};
InsertPoint splitAt(Story& story, std::size_t pos);

// Adds a run at the point with a copy of `rPr` (when given) holding the text; line breaks become
// w:br. Does not report the change.
pugi::xml_node addTextRun(Story& story, InsertPoint at, std::string_view text, pugi::xml_node rPr);
// Gives a w:t element its text, preserving blanks; line breaks become w:br siblings in its run.
void setRunText(Story& story, pugi::xml_node t, std::string_view text);

// Inserts text at pos with the formatting in force there.
void insertText(Story& story, std::size_t pos, std::string_view text);
// Replaces [start, end) by the text, which takes the formatting in force at start.
void typeText(Story& story, std::size_t start, std::size_t end, std::string_view text);
// Deletes [start, end). Paragraph marks inside join their paragraphs; a stretch that would join a
// paragraph with one in another cell or across a table is refused before anything changes.
void deleteRange(Story& story, std::size_t start, std::size_t end);
// The story becomes one paragraph holding `text`, with the first paragraph's properties and the
// first run's formatting; everything else in it goes (tables, fields, pictures). A main story keeps
// its final section properties.
void replaceWholeStory(Story& story, std::string_view text);

// Removes a run left with nothing but its properties.
void dropIfEmpty(pugi::xml_node run);

} // namespace office::writer
