#pragma once
// The placeholder sheet "bg" and the three operations that fill a word-processor document from
// it: the replace-all of every placeholder by its value, the figures of report table 1, and the
// page-header text. One implementation over a binding: where the sheet's cells are read and which
// selection, document and window the work goes through.

#include "office/automation/variant.h"
#include "office/excel/handles.h"
#include "office/word/handles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reports {

namespace wd = office::wd;

struct Binding
{
    // A cell of sheet "bg" (row, column from 1); throws when it cannot be read.
    std::function<office::Variant(long row, long column)> read;
    // Cells `first` to `last` of one row of "bg", read together: through the office's socket a
    // read is a round trip per call, and the operations need a row's cells at once. Throws when
    // they cannot be read.
    std::function<std::vector<office::Variant>(long row, long first, long last)> readRow;
    std::function<wd::Selection()> selection;
    std::function<wd::Document()> document;
    std::function<wd::Window()> window;
};

// read and readRow over sheet "bg" as `sheet` finds it, anew for every read.
void readFromSheet(Binding& b, std::function<office::xl::Worksheet()> sheet);

enum class ValueText {
    Plain,      // the value as text (block 1, the header text)
    Money,      // the value in the number format "##,##0.00" (blocks 2 and 3, table 1)
    PlainMoney, // the value's plain text in that format when it reads as a number, else unchanged
};

// How the replace-all runs: the text of the figure blocks (2 and 3), and whether each
// replace-all also passes Forward:=True.
struct ReplaceStyle
{
    ValueText figures = ValueText::Money;
    bool forward = false;
};

// The text a value gives; nullopt for one that cannot be turned into text (an error value). An
// empty value gives the empty text.
std::optional<std::string> valueText(const office::Variant& value, ValueText kind);

// Every placeholder pair of "bg", block by block, row by row, pair by pair, one replace-all each.
// A row's cells are read when the row starts. A pair whose cells cannot be read or turned into
// text runs no replace-all.
void replacePlaceholders(const Binding& b, ReplaceStyle style = {});
// The 96 figures of bg!X2:DO2 into table 1 of the binding's document, rows 3–26, columns 3–6; each
// table row's four figures are read when that row starts.
void fillReportTable(const Binding& b);
// The page-header text: step 1 moves the selection to the bookmark; steps 2–6 read bg!C9 and type
// it over the header of the page that holds the selection. The header is written only when the
// view did reach a header.
void writeHeaderTextStep1(const Binding& b, const std::string& bookmark);
void writeHeaderTextSteps2To6(const Binding& b);
void writeHeaderText(const Binding& b, const std::string& bookmark);

} // namespace reports
