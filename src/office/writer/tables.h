#pragma once
// Tables of a story: the top-level ones in document order, a cell by row element and the cell
// element within it (not by grid column: a row with merged cells has fewer), and the cell's text.

#include "office/writer/story.h"

#include <string>
#include <string_view>
#include <vector>

namespace office::writer {

std::vector<pugi::xml_node> topLevelTables(const Story& story);
// The c-th cell of the r-th row (both from 1); empty when there is none.
pugi::xml_node tableCell(pugi::xml_node table, long row, long column);
long rowCount(pugi::xml_node table);
// The cell's paragraphs, each followed by its paragraph mark.
std::string cellText(const Story& story, pugi::xml_node cell);
// The cell then holds one paragraph with that text; its own properties, its first paragraph's
// properties and its first run's formatting stay.
void setCellText(Story& story, pugi::xml_node cell, std::string_view text);

} // namespace office::writer
