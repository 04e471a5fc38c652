#include "reports/placeholders.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"

#include <algorithm>
#include <utility>

namespace reports {

using office::skip;
using office::Variant;

namespace {

struct Pair
{
    long placeholderColumn, valueColumn;
};

struct Block
{
    long firstRow, lastRow;
    std::vector<Pair> pairs;
    bool figures; // blocks 2 and 3: the value text is a figure
};

const Block kBlocks[] = {
    {2, 11, {{1, 3}}, false},
    {2, 25, {{18, 24}, {19, 25}, {20, 26}, {21, 27}}, true},
    {2, 93, {{4, 10}, {5, 11}, {6, 12}, {7, 13}, {14, 16}, {15, 17}}, true},
};

constexpr const char* kFigureFormat = "##,##0.00";

constexpr long kHeaderRow = 9, kHeaderColumn = 3;

std::optional<std::string> readText(const Binding& b, long row, long column, ValueText kind)
{
    try {
        return valueText(b.read(row, column), kind);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The cells of one row, read together; a row that could not be read has no text in any cell.
class RowValues
{
  public:
    RowValues(const Binding& b, long row, long first, long last) : first_(first)
    {
        try {
            values_ = b.readRow(row, first, last);
        } catch (const std::exception&) {
        }
    }

    std::optional<std::string> text(long column, ValueText kind) const
    {
        const auto at = static_cast<std::size_t>(column - first_);
        if (column < first_ || at >= values_.size()) return std::nullopt;
        return valueText(values_[at], kind);
    }

  private:
    long first_;
    std::vector<Variant> values_;
};

// The columns a block reads, first to last.
std::pair<long, long> columnSpan(const Block& block)
{
    long first = block.pairs.front().placeholderColumn, last = first;
    for (const Pair& pair : block.pairs)
        for (long column : {pair.placeholderColumn, pair.valueColumn}) {
            first = std::min(first, column);
            last = std::max(last, column);
        }
    return {first, last};
}

// The figure format applies to numbers and to text that reads as one; any other text passes
// unchanged, where Format would take a date-looking text ("2024-6-30") for its serial number.
std::string figureText(const Variant& value)
{
    if (value.isString() && !office::vb::parseNumberText(value.string())) return value.string();
    return office::vb::Format(value, kFigureFormat);
}

} // namespace

std::optional<std::string> valueText(const Variant& value, ValueText kind)
{
    if (value.isError() || value.isObject() || value.isArray()) return std::nullopt;
    if (value.isEmpty()) return std::string();
    try {
        switch (kind) {
        case ValueText::Plain:
            return office::vb::CStr(value);
        case ValueText::Money:
            return figureText(value);
        case ValueText::PlainMoney:
            return figureText(Variant(office::vb::CStr(value)));
        }
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void readFromSheet(Binding& b, std::function<office::xl::Worksheet()> sheet)
{
    b.read = [sheet](long row, long column) { return sheet().Cells(row, column).Value(); };
    b.readRow = [sheet](long row, long first, long last) {
        const Variant value = sheet().Range(office::xl::a1Address(row, first, row, last)).Value();
        if (first == last) return std::vector<Variant>{value};
        const office::Array& cells = value.array();
        std::vector<Variant> out;
        for (long column = first; column <= last; ++column) // out of the array's bounds throws
            out.push_back(cells(cells.lowerRow(), cells.lowerCol() + column - first));
        return out;
    };
}

void replacePlaceholders(const Binding& b, ReplaceStyle style)
{
    for (const Block& block : kBlocks) {
        const auto [first, last] = columnSpan(block);
        for (long row = block.firstRow; row <= block.lastRow; ++row) {
            std::optional<wd::Find> find;
            skip([&] { find = b.selection().Find(); });
            const RowValues cells(b, row, first, last);
            for (const Pair& pair : block.pairs) {
                // Both texts are made before the Find object is touched, so that a failure never
                // leaves one pair's text beside another's.
                const auto placeholder = cells.text(pair.placeholderColumn, ValueText::Plain);
                const auto value =
                    cells.text(pair.valueColumn, block.figures ? style.figures : ValueText::Plain);
                if (!placeholder || !value || !find) continue;
                // The texts travel with the Execute: they become the Find's Text and its
                // Replacement's Text as if set first.
                skip([&] {
                    if (style.forward)
                        find->Execute(*placeholder, *value, wd::ReplaceAll, true);
                    else
                        find->Execute(*placeholder, *value, wd::ReplaceAll);
                });
            }
        }
    }
}

void fillReportTable(const Binding& b)
{
    constexpr long kFirstFigureColumn = 24, kFirstRow = 3, kLastRow = 26, kFirstColumn = 3, kLastColumn = 6;
    constexpr long kPerRow = kLastColumn - kFirstColumn + 1;
    std::optional<wd::Table> table;
    skip([&] { table = b.document().Tables().Item(1); });
    for (long r = kFirstRow; r <= kLastRow; ++r) {
        const long firstFigure = kFirstFigureColumn + (r - kFirstRow) * kPerRow;
        const RowValues figures(b, 2, firstFigure, firstFigure + kPerRow - 1);
        for (long c = kFirstColumn; c <= kLastColumn; ++c) {
            const auto figure = figures.text(firstFigure + c - kFirstColumn, ValueText::Money);
            if (!figure || !table) continue;
            skip([&] { table->Cell(r, c).Range().setText(*figure); });
        }
    }
}

void writeHeaderTextStep1(const Binding& b, const std::string& bookmark)
{
    skip([&] { b.selection().GoTo(wd::GoToBookmark, bookmark); });
}

void writeHeaderTextSteps2To6(const Binding& b)
{
    const auto header = readText(b, kHeaderRow, kHeaderColumn, ValueText::Plain);
    skip([&] { b.window().ActivePane().View().setSeekView(wd::SeekCurrentPageHeader); });
    // Typing over the whole story is safe only in a header: after a failed switch the selection
    // is still in the main text, which must not be replaced.
    bool inHeader = false;
    skip([&] {
        const long story = b.selection().StoryType();
        inHeader = story == wd::PrimaryHeaderStory || story == wd::EvenPagesHeaderStory ||
                   story == wd::FirstPageHeaderStory;
    });
    if (inHeader && header) {
        skip([&] { b.selection().WholeStory(); });
        skip([&] { b.selection().TypeText(*header); });
    }
    skip([&] { b.window().ActivePane().View().setSeekView(wd::SeekMainDocument); });
}

void writeHeaderText(const Binding& b, const std::string& bookmark)
{
    writeHeaderTextStep1(b, bookmark);
    writeHeaderTextSteps2To6(b);
}

} // namespace reports
