#pragma once
// The constants of one form generator (calculation or site survey): where its forms come from, how they are
// laid out on the output sheet and what the user is told. The stacking routine reads everything from here; a
// generator that departs from the common steps says so in its member, never in a copy of the routine.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace sheets {

// The detail sheets the members read, and the survey sheet the calculation workbooks also hold.
inline constexpr std::string_view kBuildings = "房屋建筑物";
inline constexpr std::string_view kMachines = "机器设备";
inline constexpr std::string_view kVehicles = "车辆";
inline constexpr std::string_view kSurveySheet = "房屋建筑物现勘表";

enum class Opener { SurveyCalc, RealEstateCost };

// How a block is put down: Paste with cell A of the write position as the destination, or that
// cell selected and Paste into the selection.
enum class PasteKind { AtDestination, IntoSelection };

// A1 of the detail sheet (the row bound) that is not a whole number: n = 0 and the run goes on,
// or the generator ends at once, silently, before it changes anything.
enum class RowBound { ZeroWhenUnreadable, EndWhenUnreadable };

// The source of an input cell: a cell of the asset's row (by column letter), or the ParameterSheet's
// entity line (G5 & H5), base-date line (G6 & H6) or base date alone (H6).
enum class Source { Detail, EntityLine, BaseDateLine, BaseDate };

struct Input
{
    std::string_view cell; // of the template sheet
    Source source = Source::Detail;
    std::string_view column = {}; // for Source::Detail
};

// The input cells by their source, as the members list them.
constexpr Input entity(std::string_view cell)
{
    return {cell, Source::EntityLine};
}
constexpr Input baseDate(std::string_view cell)
{
    return {cell, Source::BaseDateLine};
}
constexpr Input column(std::string_view cell, std::string_view letter)
{
    return {cell, Source::Detail, letter};
}

struct Member
{
    std::string_view detailSheet;
    Opener opener = Opener::SurveyCalc;
    std::string_view templateSheet;
    std::string_view outputSheet;
    std::string_view hiddenSheet; // made invisible before the work starts; empty for none
    std::string_view lastColumn;  // the forms span columns A to this one
    std::string_view lowerColumn; // block 2's last column where it reaches further
    int upperRows = 0, lowerRows = 0;
    int upperAdvance = 0, lowerAdvance = 0;

    double rowHeight = 0;                            // every row of the output sheet
    std::vector<std::pair<int, double>> formHeights; // offset from the form's first row, height
    std::vector<double> widths;                      // from column A

    std::array<double, 6> marginsCm = {}; // left, right, top, bottom, header, footer
    bool setsOrientation = true;          // portrait; false leaves the template's orientation
    int zoom = 0;                         // 0: the template's own
    bool blackAndWhite = false;

    PasteKind upperPaste = PasteKind::AtDestination;
    PasteKind lowerPaste = PasteKind::IntoSelection;
    bool attaches = true; // sets ExcelApp to the running office at the start
    bool releases = true; // empties ExcelApp at the end
    RowBound rowBound = RowBound::ZeroWhenUnreadable;
    // The page break goes before this row after every form (so the output carries one, after the
    // first form); 0 puts it before the row the next form takes.
    int breakRow = 0;
    // hiddenSheet must exist in the new workbook, or the run stops as for a missing template.
    bool needsHiddenSheet = false;
    std::string_view homeCell;
    std::vector<Input> inputs;

    // Texts: the large-batch question after its count ("份…确定生成吗？") and its second paragraph,
    // the count message before and after the count, its note (on the blue formulas, or that the
    // survey forms are not locked) and its printing advice.
    std::string_view batchText;
    std::string_view batchAction;
    std::string_view countOpening;
    std::string_view countClosing = "份！";
    std::string_view formulaNote;
    std::string_view printAdvice =
        "注意：在打印本计算表时推荐用户预览后在进行打印。如果分页不正确可以拉动页边距线进行上下拖动。";
    // What the refusals call the template and the forms ("计算表模板…计算表无法生成！").
    std::string_view templateWord = "计算表";
    std::string_view formsWord = "计算表";
    // The count message needs the count read back from the output sheet: without it, no message.
    bool countRequired = false;

    int formRows() const { return upperAdvance + lowerAdvance; }
    // Whole forms that fit the output sheet's 65,536 rows, the last one's blocks included.
    int capacity() const;
};

} // namespace sheets
