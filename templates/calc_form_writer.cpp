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
        s.numberFormat = f == InputFormat::Text     ? calc::kTextFormat
                         : f == InputFormat::Date   ? "yyyy-m-d"
                         : f == InputFormat::Amount ? kAmount
                         : f == InputFormat::Whole  ? "#,##0"
                                                    : calc::kGeneralFormat;
        // Numbers, dates and codes print whole: what does not fit shrinks rather than show as ###
        // or lose its end. Names (General) keep their size.
        s.alignment.shrinkToFit = f != InputFormat::General;
    });
}

std::string labelledGeneral(std::string_view label)
{
    const std::string q = "\"" + std::string(label) + "\"";
    return q + "General;" + q + "-General;" + q + "General;" + q + "@";
}

bool readsAsGeneral(std::string_view numberFormat)
{
    std::string bare;
    bool quoted = false;
    for (char c : numberFormat) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            bare += c;
    }
    return bare == calc::kGeneralFormat || bare == "General;-General;General;@";
}

void FormWriter::labelledInput(std::string_view area, std::string_view text)
{
    input(area);
    format(areaAt(area), [&](calc::Style& s) { s.numberFormat = labelledGeneral(text); });
}

void FormWriter::figure(std::string_view area, double value, std::string_view numberFormat)
{
    place(area, calc::HAlign::Right);
    format(areaAt(area), [&](calc::Style& s) {
        s.numberFormat = std::string(numberFormat);
        s.alignment.shrinkToFit = true;
    });
    number(areaAt(area).topLeft(), value);
}

void FormWriter::calc(std::string_view area, std::string_view f, std::string_view numberFormat)
{
    place(area, calc::HAlign::Right);
    format(areaAt(area), [&](calc::Style& s) {
        s.numberFormat = std::string(numberFormat);
        s.font.colorIndex = kFormulaBlue;
        s.alignment.shrinkToFit = true;
    });
    formula(areaAt(area).topLeft(), f);
}

void FormWriter::titleLines(int titleRow, std::string_view lastCol, std::string_view t, double size)
{
    const std::string last(lastCol);
    title(at("A:" + last, titleRow), t, size);
    input(at("A:" + last, titleRow + 1), InputFormat::General, calc::HAlign::Center);
    input(at("A:" + last, titleRow + 2));
}

void FormWriter::headings(int row, std::initializer_list<Heading> columns)
{
    for (const auto& c : columns)
        heading(at(c.cols, row), c.text);
}

void FormWriter::signatures(std::string_view appraiserArea, std::string_view reviewerArea,
                            std::string_view dateArea)
{
    label(appraiserArea, "评估人员：");
    label(reviewerArea, "复核人员：");
    if (!dateArea.empty()) label(dateArea, "日期：");
}

std::string at(std::string_view cols, int row)
{
    const std::string r = std::to_string(row);
    const auto colon = cols.find(':');
    if (colon == std::string_view::npos) return std::string(cols) + r;
    return std::string(cols.substr(0, colon)) + r + ":" + std::string(cols.substr(colon + 1)) + r;
}

std::string baseYearOf(std::string_view cell)
{
    const std::string c(cell);
    return "IFERROR(VALUE(MID(" + c + ",FIND(\"：\"," + c + ")+1,4)),0)";
}

} // namespace templates
