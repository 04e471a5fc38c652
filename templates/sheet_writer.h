#pragma once
// Small helpers over the engine's checked edits, so that a sheet builder reads as a list of cells
// and formats. Texts are written as texts (never read as numbers or dates), formulas in the
// notation given, with the value they show in an empty template kept as their cached result.

#include "office/calc/workbook.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace templates {

namespace calc = office::calc;

calc::CellPos cellAt(std::string_view a1);
calc::Range areaAt(std::string_view a1);

class SheetWriter
{
  public:
    SheetWriter(calc::Workbook& wb, calc::Sheet& sheet) : wb_(wb), sheet_(sheet) {}

    calc::Workbook& workbook() { return wb_; }
    calc::Sheet& sheet() { return sheet_; }

    void text(calc::CellPos p, std::string_view text);
    void text(std::string_view a1, std::string_view t) { text(cellAt(a1), t); }
    void number(calc::CellPos p, double value);
    void number(std::string_view a1, double v) { number(cellAt(a1), v); }
    void boolean(calc::CellPos p, bool value);
    void formula(calc::CellPos p, std::string_view text, calc::Notation notation = calc::Notation::A1,
                 const office::Variant& cached = {});
    void formula(std::string_view a1, std::string_view t, calc::Notation n = calc::Notation::A1,
                 const office::Variant& cached = {})
    {
        formula(cellAt(a1), t, n, cached);
    }
    void r1c1(calc::CellPos p, std::string_view text, const office::Variant& cached = {})
    {
        formula(p, text, calc::Notation::R1C1, cached);
    }

    void format(const calc::Range& area, const std::function<void(calc::Style&)>& change);
    void format(std::string_view a1, const std::function<void(calc::Style&)>& change)
    {
        format(areaAt(a1), change);
    }
    // Thin lines around every cell of the area.
    void grid(const calc::Range& area);
    // Thin outline of the area alone.
    void box(const calc::Range& area);
    void merge(const calc::Range& area);
    void merge(std::string_view a1) { merge(areaAt(a1)); }
    void locked(const calc::Range& area, bool locked);
    void rowHeight(int first, int last, double points);
    void hideRows(int first, int last);
    void width(int col, double characters);
    void widths(std::initializer_list<std::pair<int, double>> columns);
    void hideColumns(int first, int last);

  private:
    calc::Workbook& wb_;
    calc::Sheet& sheet_;
};

// The number format of amounts, two decimals with thousands separators.
inline constexpr const char* kAmount = "#,##0.00";

// Fonts and alignments the templates share.
void titleStyle(calc::Style& s);   // 隶书 16 bold, centred
void headingStyle(calc::Style& s); // 宋体 10 bold, centred both ways, wrapped
void bodyFont(calc::Style& s);     // 宋体 9
// An amount (kAmount) that shrinks where it does not fit its column rather than show as ###.
void amountStyle(calc::Style& s);

// Protection with the sheet password and DrawingObjects, Contents, Scenarios and
// AllowFormattingCells, the way the commands leave a table.
void protectWithOptions(calc::Sheet& sheet);
// Protection with the sheet password alone.
void protectPasswordOnly(calc::Sheet& sheet);

} // namespace templates
