#include "reports/placeholders.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"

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

void replacePlaceholders(const Binding& b, ReplaceStyle style)
{
    for (const Block& block : kBlocks) {
        for (long row = block.firstRow; row <= block.lastRow; ++row) {
            std::optional<wd::Find> find;
            skip([&] { find = b.selection().Find(); });
            for (const Pair& pair : block.pairs) {
                // Both cells are read and turned into text before the Find object is touched, so
                // that a failure never leaves one pair's text beside another's.
                const auto placeholder = readText(b, row, pair.placeholderColumn, ValueText::Plain);
                const auto value =
                    readText(b, row, pair.valueColumn, block.figures ? style.figures : ValueText::Plain);
                if (!placeholder || !value || !find) continue;
                if (!skip([&] { find->setText(*placeholder); })) continue;
                if (!skip([&] { find->Replacement().setText(*value); })) continue;
                skip([&] {
                    if (style.forward)
                        find->Execute(wd::ReplaceAll, true);
                    else
                        find->Execute(wd::ReplaceAll);
                });
            }
        }
    }
}

void fillReportTable(const Binding& b, TableFetch fetch)
{
    std::optional<wd::Table> table;
    auto fetchTable = [&] { skip([&] { table = b.document().Tables().Item(1); }); };
    if (fetch == TableFetch::Once) fetchTable();
    long column = 24;
    for (long r = 3; r <= 26; ++r) {
        for (long c = 3; c <= 6; ++c, ++column) {
            if (fetch == TableFetch::EachCell) {
                table.reset();
                fetchTable();
            }
            const auto figure = readText(b, 2, column, ValueText::Money);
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
