#pragma once
// A sheet writer for the calculation forms: labels, input cells, editable figures and the blue
// formula cells, each on a single cell or a merged area given in A1 ("C5" or "C5:I5").
// Formula cells are blue (ColorIndex 5) and no other cell is: the count messages of the sheet
// generators tell the user that blue font marks formulas.

#include "templates/calc_forms.h"
#include "templates/sheet_writer.h"

#include <string_view>

namespace templates {

inline constexpr int kFormulaBlue = 5;
inline constexpr const char* kAmount = "#,##0.00";
inline constexpr const char* kRate = "0.00%";

class FormWriter : public SheetWriter
{
  public:
    FormWriter(calc::Workbook& wb, calc::Sheet& sheet, double fontSize)
        : SheetWriter(wb, sheet), size_(fontSize)
    {
    }

    void label(std::string_view area, std::string_view text, calc::HAlign h = calc::HAlign::Left);
    void heading(std::string_view area, std::string_view text); // bold, centred
    void title(std::string_view area, std::string_view text, double size);
    void input(std::string_view area, InputFormat format = InputFormat::General,
               calc::HAlign h = calc::HAlign::Left);
    void figure(std::string_view area, double value, std::string_view numberFormat = "General");
    void calc(std::string_view area, std::string_view formula, std::string_view numberFormat = kAmount);
    // A line of the calculation table: number, label, and what goes to the right of it.
    void box(std::string_view area) { grid(areaAt(area)); }

  private:
    void place(std::string_view area, calc::HAlign h, bool bold = false);
    double size_;
};

// The base year out of a title line "评估基准日：2023-12-31" (label, full-width colon, date).
std::string baseYearOf(std::string_view cell);

} // namespace templates
