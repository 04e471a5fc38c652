#include "templates/calc_form_writer.h"

#include <string>

namespace templates {

void FormWriter::place(std::string_view area, calc::HAlign h, bool bold)
{
    const auto r = areaAt(area);
    if (r.rowCount() > 1 || r.colCount() > 1) merge(r);
    format(r, [&](calc::Style& s) {
        s.font.name = "宋体";
        s.font.size = size_;
        s.font.bold = bold;
        s.alignment.horizontal = h;
        s.alignment.vertical = calc::VAlign::Center;
    });
}

void FormWriter::label(std::string_view area, std::string_view t, calc::HAlign h)
{
    place(area, h);
    if (!t.empty()) text(areaAt(area).topLeft(), t);
}

void FormWriter::heading(std::string_view area, std::string_view t)
{
    place(area, calc::HAlign::Center, true);
    if (!t.empty()) text(areaAt(area).topLeft(), t);
}

void FormWriter::title(std::string_view area, std::string_view t, double size)
{
    place(area, calc::HAlign::Center, true);
    format(areaAt(area), [&](calc::Style& s) { s.font.size = size; });
    text(areaAt(area).topLeft(), t);
}

void FormWriter::input(std::string_view area, InputFormat f, calc::HAlign h)
{
    place(area, h);
    format(areaAt(area), [&](calc::Style& s) {
        s.numberFormat = f == InputFormat::Text   ? calc::kTextFormat
                         : f == InputFormat::Date ? "yyyy-m-d"
                                                  : calc::kGeneralFormat;
    });
}

void FormWriter::figure(std::string_view area, double value, std::string_view numberFormat)
{
    place(area, calc::HAlign::Right);
    format(areaAt(area), [&](calc::Style& s) { s.numberFormat = std::string(numberFormat); });
    number(areaAt(area).topLeft(), value);
}

void FormWriter::calc(std::string_view area, std::string_view f, std::string_view numberFormat)
{
    place(area, calc::HAlign::Right);
    format(areaAt(area), [&](calc::Style& s) {
        s.numberFormat = std::string(numberFormat);
        s.font.colorIndex = kFormulaBlue;
    });
    formula(areaAt(area).topLeft(), f);
}

std::string baseYearOf(std::string_view cell)
{
    const std::string c(cell);
    return "IFERROR(VALUE(MID(" + c + ",FIND(\"：\"," + c + ")+1,4)),0)";
}

} // namespace templates
