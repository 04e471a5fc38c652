#include "tables/layout.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <cctype>

namespace tables {

namespace vb = office::vb;
using office::Variant;

bool settingIsTrue(shell::Context& cx, std::string_view column)
{
    return office::valueOr([&] { return !workbook::refusedByNot(workbook::GetTableSetting(cx, column)); },
                           false);
}

long settingNumber(shell::Context& cx, std::string_view column)
{
    return office::valueOr(
        [&]() -> long {
            const Variant v = workbook::GetTableSetting(cx, column);
            if (v.isEmpty() || (v.isString() && vb::Trim(v.string()).empty())) return 0;
            return vb::CLng(v);
        },
        0L);
}

std::string settingText(shell::Context& cx, std::string_view column)
{
    return office::valueOr([&] { return vb::CStr(workbook::GetTableSetting(cx, column)); }, std::string());
}

TableShape readShape(shell::Context& cx)
{
    TableShape s;
    const Variant o = office::valueOr([&] { return workbook::GetTableSetting(cx, "O"); }, Variant());
    s.hasExtraRows = !workbook::isBlank(o);
    s.extraRows = s.hasExtraRows ? office::valueOr([&] { return static_cast<long>(vb::CLng(o)); }, 0L) : 0;
    s.pages = settingNumber(cx, "I");
    s.lastColumn = settingText(cx, "L");
    s.pageRows = settingIsTrue(cx, "K") ? kPageRowsWithSubtotal : kPageRows;
    return s;
}

std::string lastColumnLetter(const std::string& L)
{
    if (L.empty()) return {};
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(L.front()))));
}

std::string printAreaOf(const std::string& lastColumn, long lastPrintedRow)
{
    return "$A$8:$" + lastColumn + "$" + std::to_string(lastPrintedRow);
}

xl::Range rowsOf(const xl::Worksheet& sheet, long first, long last)
{
    return sheet.Range(std::to_string(first) + ":" + std::to_string(last));
}

void setPageHeights(const xl::Worksheet& sheet, const TableShape& shape)
{
    const long lastFirst = shape.lastPageFirst();
    const double last = shape.hasExtraRows ? kLastPageHeightWithExtraRows : kLastPageHeight;
    if (shape.pageRows != kPageRowsWithSubtotal) {
        if (lastFirst > kFirstDataRow)
            office::skip(
                [&] { rowsOf(sheet, kFirstDataRow, lastFirst - 1).setRowHeight(kEarlierPageHeight); });
        office::skip([&] { rowsOf(sheet, lastFirst, shape.totalRow()).setRowHeight(last); });
        return;
    }
    // With page subtotals each subtotal row keeps the height of the model row it was copied from:
    // at 15.25 points a page of 26 rows would no longer fit the sheet of paper that holds 25 rows
    // and not 26. Only the last two pages change when a page comes or goes; the earlier ones
    // already have these heights.
    double subtotal = last;
    office::skip([&] { subtotal = vb::CDbl(rowOf(sheet, shape.modelRow()).RowHeight()); });
    if (lastFirst > kFirstDataRow) {
        const long before = lastFirst - kPageRowsWithSubtotal;
        office::skip([&] { rowsOf(sheet, before, lastFirst - 2).setRowHeight(kEarlierPageHeight); });
        office::skip([&] { rowOf(sheet, lastFirst - 1).setRowHeight(subtotal); });
    }
    office::skip([&] { rowsOf(sheet, lastFirst, shape.totalRow()).setRowHeight(last); });
    office::skip([&] { rowOf(sheet, shape.totalRow() - 1).setRowHeight(subtotal); });
}

bool gridHasRoom(const xl::Worksheet& sheet, long count)
{
    // The office's own rule: an insertion is refused only when cells holding something (or merged
    // areas) would be pushed off the grid. A cell typed into and cleared again does not count.
    constexpr long kGridRows = 65536;
    if (count <= 0) return true;
    if (count > kGridRows) return false;
    return office::valueOr(
        [&] {
            const auto tail = rowsOf(sheet, kGridRows - count + 1, kGridRows);
            const Variant merged = tail.MergeCells(); // False, or True / Null when a merge reaches in
            if (!merged.isBoolean() || merged.boolean()) return false;
            const Variant values = tail.Value();
            const auto& cells = values.array();
            for (long r = cells.lowerRow(); r <= cells.upperRow(); ++r)
                for (long c = cells.lowerCol(); c <= cells.upperCol(); ++c)
                    if (!cells(r, c).isEmpty()) return false;
            return true;
        },
        false);
}

bool SheetGuard::open()
{
    wasProtected_ = office::valueOr([&] { return sheet_.ProtectContents(); }, false);
    office::skip([&] { workbook::unprotectSheet(sheet_); });
    return office::valueOr([&] { return !sheet_.ProtectContents(); }, false);
}

void SheetGuard::restore(bool passwordOnly)
{
    if (!wasProtected_) return;
    office::skip([&] {
        if (passwordOnly)
            workbook::protectSheetPasswordOnly(sheet_);
        else
            workbook::protectSheet(sheet_);
    });
}

} // namespace tables
