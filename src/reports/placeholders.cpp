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
    ValueText text;
};

const Block kBlocks[] = {
    {2, 11, {{1, 3}}, ValueText::Plain},
    {2, 25, {{18, 24}, {19, 25}, {20, 26}, {21, 27}}, ValueText::Money},
    {2, 93, {{4, 10}, {5, 11}, {6, 12}, {7, 13}, {14, 16}, {15, 17}}, ValueText::Money},
};

constexpr long kHeaderRow = 9, kHeaderColumn = 3;

std::optional<std::string> readText(const Binding& b, long row, long column, ValueText kind)
{
    try {
        return valueText(b.read(row, column), kind);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> valueText(const Variant& value, ValueText kind)
{
    if (value.isError() || value.isObject() || value.isArray()) return std::nullopt;
    if (value.isEmpty()) return std::string();
    try {
        return kind == ValueText::Plain ? office::vb::CStr(value) : office::vb::Format(value, "##,##0.00");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void replacePlaceholders(const Binding& b)
{
    for (const Block& block : kBlocks) {
        for (long row = block.firstRow; row <= block.lastRow; ++row) {
            std::optional<wd::Find> find;
            skip([&] { find = b.selection().Find(); });
            for (const Pair& pair : block.pairs) {
                // Both cells are read and turned into text before the Find object is touched, so
                // that a failure never leaves one pair's text beside another's.
                const auto placeholder = readText(b, row, pair.placeholderColumn, ValueText::Plain);
                const auto value = readText(b, row, pair.valueColumn, block.text);
                if (!placeholder || !value || !find) continue;
                if (!skip([&] { find->setText(*placeholder); })) continue;
                if (!skip([&] { find->Replacement().setText(*value); })) continue;
                skip([&] { find->Execute(wd::ReplaceAll); });
            }
        }
    }
}

void fillReportTable(const Binding& b)
{
    std::optional<wd::Table> table;
    skip([&] { table = b.document().Tables().Item(1); });
    long column = 24;
    for (long r = 3; r <= 26; ++r) {
        for (long c = 3; c <= 6; ++c, ++column) {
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
