#include "exchange/project_pair.h"

#include "exchange/transfer.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <algorithm>

namespace exchange {

namespace vb = office::vb;
using office::skip;
using office::Variant;
using workbook::asTheyAre;
using workbook::isBlank;
using workbook::kTextFormat;
using workbook::sameText;

namespace {

// The preparer block: preparer, fill-in date and appraisers of list rows 7 to 90.
constexpr long kPreparerFirstRow = 7;
constexpr long kPreparerLastRow = 90;

bool holdsAValue(const Variant& block)
{
    if (!block.isArray()) return !isBlank(block);
    const auto& a = block.array();
    for (long r = a.lowerRow(); r <= a.upperRow(); ++r)
        for (long c = a.lowerCol(); c <= a.upperCol(); ++c)
            if (!isBlank(a(r, c))) return true;
    return false;
}

} // namespace

std::string cellAt(std::string_view column, long row)
{
    return std::string(column) + std::to_string(row);
}

TableList::TableList(const xl::Worksheet& params)
{
    const Variant block =
        params.Range(cellAt("B", workbook::kFirstListRow) + ":" + cellAt("B", workbook::kLastLookupRow)).Value();
    const auto& a = block.array();
    for (long i = a.lowerRow(); i <= a.upperRow(); ++i)
        names_.push_back(a(i, a.lowerCol()));
}

const Variant& TableList::nameAt(long row) const
{
    return names_.at(static_cast<std::size_t>(row - workbook::kFirstListRow));
}

long TableList::rowOf(const Variant& name) const
{
    if (isBlank(name)) return 0;
    const std::string text = vb::CStr(name);
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameText(names_[i], text)) return static_cast<long>(i) + workbook::kFirstListRow;
    return 0;
}

Project::Project(const xl::Application& app, const std::string& workbookName)
    : name(workbookName), book(app.Workbooks(workbookName)), params(book.Worksheets(std::string(workbook::kParamSheet))),
      settings(book.Worksheets(std::string(workbook::kSettingsSheet)))
{
}

Variant Project::setting(std::string_view column, long row) const
{
    return settings.Range(cellAt(column, row)).Value();
}

Variant Project::param(std::string_view column, long row) const
{
    return params.Range(cellAt(column, row)).Value();
}

long Project::listEnd() const
{
    return vb::CLng(settings.Range("B3").Value());
}

void noteMissing(std::vector<std::string>& missing, const std::string& table)
{
    if (std::find(missing.begin(), missing.end(), table) == missing.end()) missing.push_back(table);
}

std::vector<std::string> tablesTheTargetLacks(const Project& source, const TableList& sourceList,
                                              const TableList& targetList, long firstRow,
                                              const std::function<bool(const Variant&)>& uses)
{
    std::vector<std::string> lacking;
    long last = 0;
    skip([&] { last = source.listEnd() - 2; });
    for (long r = firstRow; r <= std::min(last, workbook::kLastLookupRow); ++r) {
        const Variant& name = sourceList.nameAt(r);
        if (isBlank(name)) break;
        if (targetList.rowOf(name) != 0) continue;
        if (office::valueOr([&] { return uses(source.param("F", r)); }, false)) noteMissing(lacking, vb::CStr(name));
    }
    return lacking;
}

bool isTrue(const Variant& v)
{
    return v.isBoolean() && v.boolean();
}

void copyParameterCells(const Project& source, const Project& target)
{
    std::optional<TableList> sourceList, targetList;
    skip([&] { sourceList.emplace(source.params); });
    skip([&] { targetList.emplace(target.params); });
    const bool listsAgree = sourceList && targetList && [&] {
        for (long r = kPreparerFirstRow; r <= kPreparerLastRow; ++r)
            if (!sameText(sourceList->nameAt(r), vb::CStr(targetList->nameAt(r)))) return false;
        return true;
    }();
    if (listsAgree) {
        const std::string block = cellAt("C", kPreparerFirstRow) + ":" + cellAt("E", kPreparerLastRow);
        skip([&] { target.params.Range(block).setValue(asTheyAre(source.params.Range(block).Value())); });
    } else if (sourceList && targetList) {
        for (long r = kPreparerFirstRow; r <= kPreparerLastRow; ++r) {
            const long sr = sourceList->rowOf(targetList->nameAt(r));
            if (sr == 0) continue;
            skip([&] {
                target.params.Range(cellAt("C", r) + ":" + cellAt("E", r))
                    .setValue(
                        asTheyAre(source.params.Range(cellAt("C", sr) + ":" + cellAt("E", sr)).Value()));
            });
        }
    }
    for (const char* cell : {"H4", "H5", "H6"})
        skip([&] { target.params.Range(cell).setValue(asTheyAre(source.params.Range(cell).Value())); });
}

void appendRows(const xl::Range& from, const xl::Worksheet& to, const std::string& topLeft)
{
    const auto at = to.Range(topLeft);
    const long rows = from.Rows().Count();
    const long columns = from.Columns().Count();
    std::vector<long> textColumns;
    for (long j = 0; j < columns; ++j)
        skip([&] {
            if (sameText(at.Offset(0, j).NumberFormat(), kTextFormat)) textColumns.push_back(j);
        });
    from.Copy(at);
    const auto keepText = [&] {
        for (long j : textColumns)
            at.Offset(0, j).Resize(rows, 1).setNumberFormat(std::string(kTextFormat));
    };
    // A table protected without the right to format (the password alone) is opened for the moment
    // and protected again the same way.
    if (!textColumns.empty() && !skip(keepText) && skip([&] { workbook::unprotectSheet(to); })) {
        skip(keepText);
        skip([&] { workbook::protectSheetPasswordOnly(to); });
    }
}

bool copyImpairmentInputs(const Project& source, const Project& target, bool onlyFilled)
{
    bool copied = true;
    for (const char* block : kImpairmentBlocks)
        copied &= skip([&] {
            const Variant values = source.book.Worksheets(std::string(kImpairmentSheet)).Range(block).Value();
            if (onlyFilled && !holdsAValue(values)) return;
            target.book.Worksheets(std::string(kImpairmentSheet)).Range(block).setValue(asTheyAre(values));
        });
    return copied;
}

} // namespace exchange
