#include "exchange/import.h"

#include "exchange/project_pair.h"
#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "office/excel/constants.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"
#include "workbook/visibility.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace exchange {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::valueOr;
using office::Variant;
using workbook::isBlank;
using workbook::sameText;

namespace {

constexpr long kGridRows = 65536;

// A has-data value of "cs"!U: empty or not a number counts as 0, a number is rounded to a whole
// number as a 16-bit integer is.
long hasDataValue(const Variant& v)
{
    if (!v.isNumber()) return 0;
    return valueOr([&] { return static_cast<long>(vb::CInt(v)); }, 0L);
}

// The row of the last non-empty cell of column B, searched upwards from the grid's last row.
long lastRowOfColumnB(const xl::Worksheet& sheet)
{
    return sheet.Cells(kGridRows, 2).End(office::xl::Up).Row();
}

// Rows of the target's table from its last page's end up to row 8: the row after the last one
// whose A, B or C holds anything (a formula showing nothing included); 8 when none does.
long freeRowOf(const xl::Worksheet& sheet, long pages)
{
    const long bottom = 25 * pages + 7;
    if (bottom < 8) return 8;
    const Variant block = sheet.Range("A8:C" + std::to_string(bottom)).Formula();
    const auto& a = block.array();
    for (long r = a.upperRow(); r >= a.lowerRow(); --r)
        for (long c = a.lowerCol(); c <= a.upperCol(); ++c)
            if (!isBlank(a(r, c))) return 8 + (r - a.lowerRow()) + 1;
    return 8;
}

bool isTick(const Variant& mark)
{
    return sameText(mark, "√");
}

// A table in use in the source that the target does not list goes into `missing`.
void noteTablesTheTargetLacks(const Project& source, const std::optional<TableList>& sourceList,
                              const std::optional<TableList>& targetList, long firstRow,
                              std::vector<std::string>& missing)
{
    if (!sourceList || !targetList) return;
    for (const auto& table : tablesTheTargetLacks(source, *sourceList, *targetList, firstRow, isTick))
        noteMissing(missing, table);
}

// The target's marks of list rows 4 to `last`, read before the import touches them.
std::vector<bool> marksOf(const Project& target, long last)
{
    std::vector<bool> ticked(static_cast<std::size_t>(std::max(last + 1, 0L)), false);
    skip([&] {
        if (last < 4) return;
        const Variant marks = target.params.Range("F4:F" + std::to_string(last)).Value();
        const auto& a = marks.array();
        for (long i = a.lowerRow(); i <= a.upperRow(); ++i)
            ticked[static_cast<std::size_t>(4 + i - a.lowerRow())] = sameText(a(i, a.lowerCol()), "√");
    });
    return ticked;
}

// Writes one list row's use into the target: the mark, the name's colour (and the mark's) and the
// table sheet's visibility.
void writeUse(const Project& target, long r, bool inUse, bool colourMark)
{
    const long colour = inUse ? 3 : 1;
    skip([&] { target.params.Range(cellAt("F", r)).setValue(inUse ? "√" : ""); });
    skip([&] { target.params.Range(cellAt("B", r)).Font().setColorIndex(colour); });
    // The append import colours the mark of a table in use only; a mark it empties keeps its colour.
    if (colourMark && inUse) skip([&] { target.params.Range(cellAt("F", r)).Font().setColorIndex(colour); });
    skip([&] { target.book.Worksheets(target.param("B", r)).setVisible(inUse); });
}

class AppendImport
{
  public:
    AppendImport(shell::Context& cx, const std::string& sourceName, const std::string& targetName,
                 const TransferProgress* progress, std::vector<std::string>& missing)
        : cx_(cx), sourceName_(sourceName), targetName_(targetName), progress_(progress), missing_(missing)
    {
    }

    void run()
    {
        if (!skip([&] { app_ = cx_.attachExcel(); })) return;
        skip([&] { source_.emplace(app_, sourceName_); });
        skip([&] { target_.emplace(app_, targetName_); });
        if (!source_ || !target_) return;
        long last = 0;
        skip([&] { last = target_->listEnd(); });
        const auto tickedBefore = marksOf(*target_, last);

        workbook::ShowAllTables(cx_);
        copyParameterCells(*source_, *target_);
        skip([&] { sourceList_.emplace(source_->params); });
        skip([&] { targetList_.emplace(target_->params); });
        for (long r = 8; r <= last - 2; ++r) {
            Variant name;
            if (!skip([&] { name = target_->param("B", r); })) continue;
            if (isBlank(name)) break;
            appendTable(r, name);
        }
        if (progress_ && progress_->visitEnded) progress_->visitEnded();
        noteTablesTheTargetLacks(*source_, sourceList_, targetList_, 8, missing_);

        if (!copyImpairmentInputs(*source_, *target_, true)) noteMissing(missing_, std::string(kImpairmentSheet));
        skip([&] { target_->params.Select(); });
        skip([&] { app_.setScreenUpdating(false); });
        skip([&] { workbook::unprotectSheet(target_->params); });
        skip([&] { workbook::unprotectWorkbook(target_->book); });
        for (long r = 4; r <= last; ++r) {
            const bool wasInUse = static_cast<std::size_t>(r) < tickedBefore.size() && tickedBefore[r];
            writeUse(*target_, r, wasInUse || sourceMarks(r), true);
        }
        skip([&] { app_.setScreenUpdating(true); });
        skip([&] { workbook::protectSheetPasswordOnly(target_->params); });
        skip([&] { workbook::protectWorkbook(target_->book); });
    }

  private:
    long sourceRowOf(long targetRow) const
    {
        if (!sourceList_ || !targetList_) return 0;
        return valueOr([&] { return sourceList_->rowOf(targetList_->nameAt(targetRow)); }, 0L);
    }

    // The source's row of the same table holds "√".
    bool sourceMarks(long targetRow) const
    {
        const long sr = sourceRowOf(targetRow);
        return sr != 0 && valueOr([&] { return isTick(source_->param("F", sr)); }, false);
    }

    void activate(const std::string& bookName) { skip([&] { app_.Windows(bookName).Activate(); }); }

    void appendTable(long r, const Variant& name)
    {
        if (holds([&] { return !isTrue(target_->setting("J", r)); })) return;
        const std::string table = vb::CStr(name);
        long pages = 0;
        Variant targetK;
        std::string lastColumn, blockEnd;
        skip([&] { pages = vb::CLng(target_->setting("I", r)); });
        skip([&] { targetK = target_->setting("K", r); });
        skip([&] { lastColumn = vb::UCase(vb::Right(vb::CStr(target_->setting("L", r)), 1)); });
        const long sr = sourceRowOf(r);
        long hasData = 0;
        if (sr != 0) {
            skip([&] { blockEnd = vb::CStr(source_->setting("AA", sr)); });
            skip([&] { hasData = hasDataValue(source_->setting("U", sr)); });
        }
        if (!sourceMarks(r)) return;

        // Source side: 25-row pages, then its rows down to the last name in column B.
        skip([&] { app_.setScreenUpdating(false); });
        activate(sourceName_);
        std::optional<xl::Worksheet> from;
        skip([&] {
            from = source_->book.Worksheets(table);
            from->Select();
        });
        if (from) tables::RemovePageSubtotals(cx_);
        long lastSourceRow = 0, sourceRows = 0;
        if (hasData > 0 && from)
            skip([&] {
                lastSourceRow = std::max(lastRowOfColumnB(*from), 8L);
                sourceRows = lastSourceRow - 7;
            });

        activate(targetName_);
        std::optional<xl::Worksheet> to;
        skip([&] {
            to = target_->book.Worksheets(table);
            to->Select();
        });
        if (!from || !to) {
            // Without both sheets the page work would act on whatever sheet is active.
            skip([&] { app_.setScreenUpdating(true); });
            noteMissing(missing_, table);
            return;
        }
        if (progress_ && progress_->tableStarting) progress_->tableStarting(table);
        if (isTrue(targetK)) tables::RemovePageSubtotals(cx_);
        skip([&] { app_.setScreenUpdating(true); });

        const long freeRow = valueOr([&] { return freeRowOf(*to, pages); }, 8L);
        bool pageWorkFailed = false;
        long room = 0;
        pageWorkFailed |= !skip([&] { room = vb::CLng(to->Range("R1").Value()) - freeRow + 1; });
        const long toAdd = sourceRows > 0 && sourceRows >= room
                               ? static_cast<long>(std::ceil(std::abs(room - sourceRows) / 25.0))
                               : 0;
        const bool paged =
            workbook::passesAsTrue(valueOr([&] { return workbook::GetTableSetting(cx_, "j"); }, Variant()));
        if (paged)
            for (long k = 0; k < toAdd; ++k) {
                pageWorkFailed |= !tables::AddPageUnprotected(cx_);
                ++pages;
                pageWorkFailed |= !skip([&] { workbook::protectSheet(*to); });
            }
        if (pageWorkFailed) cx_.ui().msgBox("an error occurred", forms::vbOKOnly);
        skip([&] { to->Range(cellAt("B", 25 * pages - 17)).Select(); });

        if (!paged || sourceRows <= 0) return;
        const std::string last = std::to_string(lastSourceRow);
        bool arrived =
            skip([&] { appendRows(from->Range("A8:" + blockEnd + last), *to, cellAt("A", freeRow)); });
        arrived &= skip([&] {
            appendRows(from->Range(lastColumn + "8:" + lastColumn + last), *to, cellAt(lastColumn, freeRow));
        });
        if (!arrived) noteMissing(missing_, table);
    }

    shell::Context& cx_;
    std::string sourceName_;
    std::string targetName_;
    const TransferProgress* progress_;
    std::vector<std::string>& missing_;

    xl::Application app_;
    std::optional<Project> source_;
    std::optional<Project> target_;
    std::optional<TableList> sourceList_;
    std::optional<TableList> targetList_;
};

} // namespace

bool checkImportSources(shell::Context& cx, const std::vector<std::string>& sources, const std::string& targetName)
{
    auto app = cx.excelApp();
    for (const auto& name : sources) {
        if (name == targetName) {
            cx.ui().msgBox("拟导入的表格不能是当前项目表本身！请重新选择。", forms::vbOKOnly | forms::vbInformation);
            return false;
        }
        const auto kind = [&](const char* cell) {
            return app.Workbooks(name).Worksheets(std::string(workbook::kSettingsSheet)).Range(cell).Value();
        };
        if (holds([&] { return !sameText(kind("A1"), "国有评估"); })) {
            cx.ui().msgBox("拟导入的表格存在一个或多个非标准项目表；或者拟导入标准项目没有打开！请重新选择。 ",
                           forms::vbOKOnly | forms::vbInformation);
            return false;
        }
        if (holds([&] { return sameText(kind("B1"), "申报表"); })) {
            cx.ui().msgBox("拟导入的表格存在一个或多个苇舟申报表！申报表格请使用“转换为项目表”功能进行转换。"
                           "如打算使用本功能多表同时导入，需要将申报表格转为标准项目表后才能使用本功能。 \n\n"
                           "请重新选择或取消。",
                           forms::vbOKOnly | forms::vbInformation);
            return false;
        }
    }
    return true;
}

bool targetHoldsData(shell::Context& cx)
{
    auto app = cx.excelApp();
    if (holds([&] { return vb::CDbl(app.ActiveWorkbook().Worksheets("分类汇总1").Range("C38").Value()) > 1; }))
        return true;
    // A project holding only liabilities keeps C38 at zero: its tables' has-data values tell.
    return valueOr(
        [&] {
            auto settings = workbook::settingsSheet(app);
            const long last = vb::CLng(settings.Range("B3").Value());
            const Variant values = settings.Range("U4:U" + std::to_string(std::max(last, 4L))).Value();
            if (!values.isArray()) return hasDataValue(values) >= 1;
            const auto& a = values.array();
            for (long i = a.lowerRow(); i <= a.upperRow(); ++i)
                if (a(i, a.lowerCol()).isNumber() && a(i, a.lowerCol()).number() >= 1) return true;
            return false;
        },
        false);
}

void appendImport(shell::Context& cx, const std::string& sourceName, const std::string& targetName,
                  const TransferProgress* progress, std::vector<std::string>& missing)
{
    AppendImport(cx, sourceName, targetName, progress, missing).run();
}

void appendImportOfSecondDialog(shell::Context& cx, const std::string& sourceName, std::vector<std::string>& missing)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    std::string targetName;
    skip([&] { targetName = app.ActiveWorkbook().Name(); });
    std::optional<Project> source, target;
    skip([&] { source.emplace(app, sourceName); });
    skip([&] { target.emplace(app, targetName); });
    if (!source || !target) return;
    copyParameterCells(*source, *target);
    std::optional<TableList> sourceList, targetList;
    skip([&] { sourceList.emplace(source->params); });
    skip([&] { targetList.emplace(target->params); });
    long last = 0;
    skip([&] { last = target->listEnd(); });
    const auto tickedBefore = marksOf(*target, last);

    for (long r = 9; r <= last - 2; ++r) {
        Variant name;
        if (!skip([&] { name = target->param("B", r); })) continue;
        if (isBlank(name)) break;
        const std::string table = vb::CStr(name);
        const long sr = sourceList && targetList ? sourceList->rowOf(name) : 0;
        Variant sourceMark;
        if (sr != 0) skip([&] { sourceMark = source->param("F", sr); });
        const bool sourceUses = isTick(sourceMark);

        skip([&] { app.setScreenUpdating(false); });
        skip([&] { workbook::unprotectSheet(target->params); });
        skip([&] { workbook::unprotectWorkbook(target->book); });
        writeUse(*target, r, tickedBefore[static_cast<std::size_t>(r)] || sourceUses, false);
        skip([&] { workbook::protectWorkbook(target->book); });
        skip([&] { app.setScreenUpdating(true); });

        const bool pagedTable = holds([&] { return isTrue(target->setting("J", r)); });
        if (pagedTable && sourceUses) {
            Variant targetK, sourceK, sourceU;
            std::string blockEnd;
            skip([&] { targetK = target->setting("K", r); });
            skip([&] { sourceK = source->setting("K", sr); });
            skip([&] { sourceU = source->setting("U", sr); });
            skip([&] { blockEnd = vb::CStr(source->setting("AA", sr)); });

            skip([&] { app.Windows(sourceName).Activate(); });
            std::optional<xl::Worksheet> from, to;
            skip([&] {
                from = source->book.Worksheets(table);
                from->Select();
            });
            if (from && isTrue(sourceK)) tables::RemovePageSubtotals(cx);
            long sourceLast = 0;
            if (from) skip([&] { sourceLast = lastRowOfColumnB(*from); });
            const long sourceRows = std::abs(sourceLast - 7);

            skip([&] { app.Windows(targetName).Activate(); });
            skip([&] {
                to = target->book.Worksheets(table);
                to->Select();
            });
            if (!from || !to) {
                noteMissing(missing, table);
            } else {
                if (isTrue(targetK)) tables::RemovePageSubtotals(cx);
                long targetLast = 8, freeRows = 0;
                skip([&] { targetLast = lastRowOfColumnB(*to); });
                skip([&] { freeRows = vb::CLng(to->Range("R1").Value()) - std::abs(targetLast - 7) - 7; });
                const bool paged =
                    workbook::passesAsTrue(valueOr([&] { return workbook::GetTableSetting(cx, "j"); }, Variant()));
                if (valueOr([&] { return vb::CDbl(sourceU) > 0; }, false)) {
                    const long toAdd = static_cast<long>(std::ceil(std::abs(sourceRows - freeRows) / 25.0));
                    cx.ui().msgBox(std::to_string(toAdd), forms::vbOKOnly);
                    if (freeRows < sourceLast && paged) {
                        skip([&] { workbook::unprotectSheet(*to); });
                        for (long k = 0; k < toAdd; ++k)
                            tables::AddPageUnprotected(cx);
                    }
                }
                skip([&] { workbook::protectSheet(*to); });
                if (paged && sourceLast >= 8 && !skip([&] {
                        appendRows(from->Range("A8:" + blockEnd + std::to_string(sourceLast)), *to,
                                   cellAt("A", std::max(targetLast + 1, 8L)));
                    }))
                    noteMissing(missing, table);
            }
        }
        if (!copyImpairmentInputs(*source, *target, true)) noteMissing(missing, std::string(kImpairmentSheet));
    }
    noteTablesTheTargetLacks(*source, sourceList, targetList, 9, missing);
    skip([&] { target->params.Select(); });
    skip([&] { workbook::protectSheetPasswordOnly(target->params); });
    skip([&] { workbook::protectWorkbook(target->book); });
}

void addMissing(std::vector<std::string>& into, const std::vector<std::string>& more)
{
    for (const auto& t : more)
        noteMissing(into, t);
}

} // namespace exchange
