#include "templates/sheet_writer.h"

#include "office/calc/address.h"
#include "office/calc/cell_edits.h"
#include "office/calc/typed_entry.h"
#include "templates/catalogue.h"

#include <stdexcept>
#include <string>

namespace templates {

calc::CellPos cellAt(std::string_view a1)
{
    const auto r = calc::parseA1(a1);
    if (!r || !r->isCell()) throw std::invalid_argument("not a cell: " + std::string(a1));
    return r->topLeft();
}

calc::Range areaAt(std::string_view a1)
{
    const auto r = calc::parseA1(a1);
    if (!r) throw std::invalid_argument("not an area: " + std::string(a1));
    return *r;
}

void SheetWriter::text(calc::CellPos p, std::string_view t)
{
    // A text that would be read as a number, date, Boolean or formula goes in behind an apostrophe.
    // (the year of a month and day does not matter here; a leap year reads "2-29" as a date too)
    const auto typed = calc::parseTyped(t, false, [] { return 2000; });
    const bool plain =
        typed.kind == calc::TypedEntry::Kind::Value && typed.value.isString() && typed.value.string() == t;
    std::string value = plain ? std::string(t) : "'" + std::string(t);
    calc::writeValue(wb_, sheet_, calc::Range::cell(p), office::Variant(std::move(value)));
}

void SheetWriter::number(calc::CellPos p, double value)
{
    calc::writeValue(wb_, sheet_, calc::Range::cell(p), office::Variant(value));
}

void SheetWriter::boolean(calc::CellPos p, bool value)
{
    calc::writeValue(wb_, sheet_, calc::Range::cell(p), office::Variant(value));
}

void SheetWriter::formula(calc::CellPos p, std::string_view text, calc::Notation notation,
                          const office::Variant& cached)
{
    calc::writeValue(wb_, sheet_, calc::Range::cell(p), office::Variant(text), notation);
    if (!cached.isEmpty()) sheet_.cells().setCachedValue(p, cached);
}

void SheetWriter::format(const calc::Range& area, const std::function<void(calc::Style&)>& change)
{
    calc::formatCells(wb_, sheet_, area, change);
}

void SheetWriter::grid(const calc::Range& area)
{
    const calc::BorderLine thin{calc::LineStyle::Continuous, calc::BorderWeight::Thin, calc::kColorAutomatic};
    for (int index = 7; index <= 10; ++index)
        calc::setBorder(wb_, sheet_, area, index, thin);
    if (area.colCount() > 1) calc::setBorder(wb_, sheet_, area, 11, thin);
    if (area.rowCount() > 1) calc::setBorder(wb_, sheet_, area, 12, thin);
}

void SheetWriter::box(const calc::Range& area)
{
    const calc::BorderLine thin{calc::LineStyle::Continuous, calc::BorderWeight::Thin, calc::kColorAutomatic};
    for (int index = 7; index <= 10; ++index)
        calc::setBorder(wb_, sheet_, area, index, thin);
}

void SheetWriter::merge(const calc::Range& area)
{
    calc::merge(wb_, sheet_, area);
}

void SheetWriter::locked(const calc::Range& area, bool locked)
{
    calc::setLocked(wb_, sheet_, area, locked);
}

void SheetWriter::rowHeight(int first, int last, double points)
{
    calc::setRowHeight(wb_, sheet_, first, last, points);
}

void SheetWriter::hideRows(int first, int last)
{
    calc::setRowsHidden(wb_, sheet_, first, last, true);
}

void SheetWriter::width(int col, double characters)
{
    calc::setColumnWidth(wb_, sheet_, col, col, characters);
}

void SheetWriter::widths(std::initializer_list<std::pair<int, double>> columns)
{
    for (const auto& [col, w] : columns)
        width(col, w);
}

void SheetWriter::hideColumns(int first, int last)
{
    calc::setColumnsHidden(wb_, sheet_, first, last, true);
}

void titleStyle(calc::Style& s)
{
    s.font.name = "隶书";
    s.font.size = 16;
    s.font.bold = true;
    s.alignment.horizontal = calc::HAlign::Center;
    s.alignment.vertical = calc::VAlign::Bottom;
}

void headingStyle(calc::Style& s)
{
    s.font.name = "宋体";
    s.font.size = 10;
    s.font.bold = true;
    s.alignment.horizontal = calc::HAlign::Center;
    s.alignment.vertical = calc::VAlign::Center;
    s.alignment.wrapText = true;
}

void bodyFont(calc::Style& s)
{
    s.font.name = "宋体";
    s.font.size = 9;
}

void amountStyle(calc::Style& s)
{
    s.numberFormat = kAmount;
    s.alignment.shrinkToFit = true;
}

void protectWithOptions(calc::Sheet& sheet)
{
    calc::SheetProtectionOptions o;
    o.drawingObjects = o.contents = o.scenarios = true;
    o.allowFormattingCells = true;
    sheet.protection().protect(kSheetPassword, o);
}

void protectPasswordOnly(calc::Sheet& sheet)
{
    sheet.protection().protect(kSheetPassword, calc::SheetProtectionOptions{});
}

} // namespace templates
