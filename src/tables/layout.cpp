#include "tables/layout.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "office/excel/constants.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <cctype>
#include <set>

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

namespace {

// What the office and other suites may measure a page taller than its rows add up to.
constexpr double kPrintSlack = 7.5;
constexpr double kA4Long = 841.89, kA4Short = 595.28;

// Whether the title rows and a page of 25 rows and its subtotal row, all 15.25 points high, fit
// the printable height at the sheet's zoom (A4, as the tables print). A sheet scaled to fit its
// paper fits.
bool fullHeightPageFits(const xl::Worksheet& sheet)
{
    return office::valueOr(
        [&] {
            const auto ps = sheet.PageSetup();
            const Variant zoom = ps.Zoom();
            if (!zoom.isNumber()) return true;
            double titles = 0;
            for (long r = 2; r < kFirstDataRow; ++r) {
                const auto row = rowOf(sheet, r);
                if (!vb::CBool(row.Hidden())) titles += vb::CDbl(row.RowHeight());
            }
            const double paper = vb::CLng(ps.Orientation()) == xl::Landscape ? kA4Short : kA4Long;
            const double room = paper - ps.TopMargin() - ps.BottomMargin() - kPrintSlack;
            return zoom.number() / 100 * (titles + kPageRowsWithSubtotal * kEarlierPageHeight) <= room;
        },
        false);
}

} // namespace

void setPageHeights(const xl::Worksheet& sheet, const TableShape& shape)
{
    const long lastFirst = shape.lastPageFirst();
    const double last = shape.hasExtraRows ? kLastPageHeightWithExtraRows : kLastPageHeight;
    if (lastFirst > kFirstDataRow)
        office::skip([&] { rowsOf(sheet, kFirstDataRow, lastFirst - 1).setRowHeight(kEarlierPageHeight); });
    office::skip([&] { rowsOf(sheet, lastFirst, shape.totalRow()).setRowHeight(last); });
    if (shape.pageRows != kPageRowsWithSubtotal || fullHeightPageFits(sheet)) return;
    double subtotal = last;
    office::skip([&] { subtotal = vb::CDbl(rowOf(sheet, shape.modelRow()).RowHeight()); });
    for (long p = 1; p <= shape.pages; ++p)
        office::skip([&] { rowOf(sheet, pageSubtotalRow(p)).setRowHeight(subtotal); });
}

void setPageBreaks(const xl::Worksheet& sheet, const TableShape& shape)
{
    std::set<long> wanted;
    for (long p = 2; p <= shape.pages; ++p)
        wanted.insert(shape.pageFirst(p));
    // Breaks that a structural edit moved may lie as far as a page below the spare page.
    const long lastChecked = shape.modelRow() + kPageRowsWithSubtotal + 1;
    xl::HPageBreaks breaks;
    if (!office::skip([&] { breaks = sheet.HPageBreaks(); })) return;
    const long count = office::valueOr([&] { return breaks.Count(); }, 0L);
    for (long i = count; i >= 1; --i)
        office::skip([&] {
            const auto item = breaks.Item(i);
            const long row = item.Location().Row();
            if (row <= kFirstDataRow || row > lastChecked || wanted.erase(row) > 0) return;
            item.Delete();
        });
    for (long row : wanted)
        office::skip([&] { breaks.Add(sheet.Range("A" + std::to_string(row))); });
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
