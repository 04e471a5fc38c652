#pragma once
// A sheet writer for the calculation forms: labels, input cells, editable figures and the blue
// formula cells, each on a single cell or a merged area given in A1 ("C5" or "C5:I5").
// Formula cells are blue (ColorIndex 5) and no other cell is: the count messages of the sheet
// generators tell the user that blue font marks formulas.

#include "templates/calc_forms.h"
#include "templates/sheet_writer.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace templates {

inline constexpr int kFormulaBlue = 5;
inline constexpr const char* kRate = "0.00%";

// The General format with a label before every kind of value (see FormWriter::labelledInput).
std::string labelledGeneral(std::string_view label);
// Whether a number format reads what is written as General does: General itself, or General with
// quoted labels (what labelledGeneral makes).
bool readsAsGeneral(std::string_view numberFormat);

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
    // Thin lines around every cell of the area.
    void box(std::string_view area) { grid(areaAt(area)); }

    // An empty cell or merged area in the form's font: a table cell with nothing in it, or ruled
    // space that the surveyor fills in by hand.
    void blank(std::string_view area) { label(area, ""); }
    // A label and the input cell beside it.
    void field(std::string_view labelArea, std::string_view text, std::string_view inputArea,
               InputFormat format = InputFormat::General, calc::HAlign h = calc::HAlign::Left)
    {
        label(labelArea, text);
        input(inputArea, format, h);
    }
    // An input cell that shows its own label before its value ("名称：办公楼"), where no cell is left
    // for the label: the label is a quoted prefix of every section of the cell's General format, so
    // that what is written reads as typed into a General cell.
    void labelledInput(std::string_view area, std::string_view text);
    // A label and the blank space beside it.
    void blankField(std::string_view labelArea, std::string_view text, std::string_view blankArea)
    {
        label(labelArea, text);
        blank(blankArea);
    }

    // The title across columns A to lastCol of row titleRow, and under it the two lines that the
    // generator fills: the base date centred, then the appraised entity.
    void titleLines(int titleRow, std::string_view lastCol, std::string_view text, double size);

    struct Heading
    {
        std::string_view cols; // "A" or "B:E"
        std::string_view text;
    };
    // The column headings of a table, left to right along one row.
    void headings(int row, std::initializer_list<Heading> columns);

    // The signature lines under a calculation form; no date line where dateArea is empty.
    void signatures(std::string_view appraiserArea, std::string_view reviewerArea,
                    std::string_view dateArea = {});

  private:
    void place(std::string_view area, calc::HAlign h, bool bold = false);
    double size_;
};

// The area of columns cols ("C" or "B:E") in one row: at("C", 5) is "C5", at("B:E", 5) is "B5:E5".
std::string at(std::string_view cols, int row);

// The base year out of a title line "评估基准日：2023-12-31" (label, full-width colon, date).
std::string baseYearOf(std::string_view cell);

} // namespace templates
