#pragma once
// What a document window shows of a story: paragraphs of runs with their basic formatting and the
// tables around them, field results in place of their codes. Every shown character keeps the
// story position it stands for, so that a cursor placed in the window becomes a selection.

#include "office/writer/story.h"

#include <memory>
#include <string>
#include <vector>

namespace office::writer {

struct DisplayRun
{
    std::string text;    // as shown: a tab is '\t', a line break '\n'
    std::size_t pos = 0; // story position of its first byte; the text's bytes follow the story's
    bool bold = false, italic = false, underline = false;
    double points = 0; // font size, 0 when the run does not set it
};

enum class Alignment { Left, Center, Right, Justify };

struct DisplayTable;

struct DisplayBlock
{
    // A paragraph (when table is null): its runs and the position of its paragraph mark.
    std::vector<DisplayRun> runs;
    std::size_t end = 0;
    Alignment alignment = Alignment::Left;
    std::shared_ptr<DisplayTable> table;
};

struct DisplayTable
{
    // Rows of cells, each cell a list of blocks.
    std::vector<std::vector<std::vector<DisplayBlock>>> rows;
};

std::vector<DisplayBlock> displayStory(const Story& story);

} // namespace office::writer
