#pragma once
// The two calculation templates, "勘察计算.xlt" and "房地产成本法计算表.xlt": one form per template
// sheet, laid out in two blocks that the sheet generators fill, copy and stack on an output sheet.
// What the generators rely on (sheets, blocks, input cells) is listed here once, for the builder
// and the check alike.

#include "office/calc/workbook.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace templates {

inline constexpr std::string_view kSurveyCalcFile = "勘察计算.xlt";
inline constexpr std::string_view kRealEstateCostFile = "房地产成本法计算表.xlt";
// The site survey's output sheet: visible and active in "勘察计算.xlt", empty until the survey
// generator fills it.
inline constexpr std::string_view kSurveyOutputSheet = "房屋建筑物现勘表";

// How an input cell is formatted: General for names, numbers and dates (a date arrives with its own
// format), Text for codes, a date format for a cell that always receives a date.
// Amount: #,##0.00, as the form's computed sums; Whole: #,##0, for kilometres and the like.
enum class InputFormat { General, Text, Date, Amount, Whole };

struct InputCell
{
    std::string_view cell;
    InputFormat format = InputFormat::General;
};

struct CalcForm
{
    std::string_view file;            // the template file
    std::string_view templateSheet;   // holds the form
    std::string_view outputSheet;     // receives the stacked forms
    int lastColumn = 1;               // the form spans columns A to this one
    int upperRows = 0, lowerRows = 0; // the two blocks, from row 1
    std::vector<InputCell> inputs;
    // A row of the lower block that the next form covers: no content, no format, no merge.
    int coveredRow = 0;
    // How the forms print: the generator's margins (cm: left, right, top, bottom, header, footer),
    // and the paper and scale at which one form fills its page (A3 for the 150-row estimate).
    double marginsCm[6] = {};
    int paperSize = 9;
    int zoom = 100;
    int upperLastColumn = 0; // block 1's last column where block 2 reaches further; 0: lastColumn
};

// The seven forms, the building estimate form first.
std::span<const CalcForm> calcForms();
const CalcForm* findCalcForm(std::string_view templateSheet);

// Builds the sheets of a calculation template, in tab order, with visibility and the active sheet.
void buildSurveyCalcWorkbook(office::calc::Workbook& wb);
void buildRealEstateCostWorkbook(office::calc::Workbook& wb);

// The check of a built (or loaded) calculation template whose formulas the engine parsed. One line
// per fault; empty when sound.
std::vector<std::string> checkCalcWorkbook(const office::calc::Workbook& wb, std::string_view file);

} // namespace templates
