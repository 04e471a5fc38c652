// The two calculation templates: their sheets in tab order, visibility and print settings.
#include "templates/calc_forms.h"

#include "office/calc/cell_edits.h"
#include "templates/calc_sheets.h"

#include <string>

namespace templates {

namespace {

constexpr int kPaperA3 = 8;
using F = InputFormat;

const std::vector<CalcForm>& forms()
{
    static const std::vector<CalcForm> kForms = {
        {kSurveyCalcFile,
         "新概算表",
         "房屋建筑物新概算表",
         18,
         80,
         70,
         {{"A3"}, {"A2"}, {"C5"}, {"F6"}, {"K6"}, {"O6", F::Date}, {"C7", F::Text}, {"C11"}},
         0,
         {1.6, 1.2, 1.4, 0.7, 0.4, 0.4},
         kPaperA3,
         84},
        {kSurveyCalcFile,
         "建筑物测算表",
         "房屋建筑物重置成本测算表",
         7,
         20,
         25,
         {{"A4"}, {"F4"}, {"C5"}, {"C6", F::Text}, {"E5"}, {"E6"}, {"G5"}, {"G6"}},
         0,
         {1.6, 1.2, 2.8, 2.1, 1.1, 0.9},
         calc::kPaperA4,
         95},
        {kSurveyCalcFile,
         "收益法测算表",
         "房地产收益法评估测算表",
         10,
         13,
         22,
         {{"A4"}, {"A3"}, {"C5"}, {"H5"}, {"I8"}, {"F17", F::Amount}},
         0,
         {1.8, 1.4, 2.5, 2.4, 1.1, 0.9},
         calc::kPaperA4,
         95},
        {kSurveyCalcFile,
         "设备评估测算表",
         "国产或进口机器设备评估测算表",
         10,
         9,
         29,
         {{"A3"},
          {"A2"},
          {"C4"},
          {"F4"},
          {"C5", F::Text},
          {"G5"},
          {"G7"},
          {"D7"},
          {"J6", F::Amount},
          {"J7", F::Amount}},
         0,
         {1.2, 1.2, 2.5, 2.3, 1.3, 1.3},
         calc::kPaperA4,
         95},
        {kSurveyCalcFile,
         "设备市场比较法",
         "机器设备市场比较法计算表",
         5,
         11,
         24,
         {{"A4"}, {"A3"}, {"B6"}, {"B7", F::Text}, {"B8"}, {"B9"}},
         0,
         {1.6, 1.0, 2.3, 2.3, 1.3, 1.1},
         calc::kPaperA4,
         95},
        {kSurveyCalcFile,
         "交通",
         "交通运输工具评估测算表",
         11,
         8,
         25,
         {{"A3"},
          {"A2"},
          {"B4", F::Text},
          {"B5"},
          {"B6"},
          {"F4"},
          {"F5", F::Amount},
          {"F6", F::Amount},
          {"F7", F::Whole},
          {"J4"}},
         0,
         {1.8, 1.4, 2.5, 2.5, 1.6, 1.7},
         calc::kPaperA4,
         95},
        // The site-survey forms: filled in by hand, no formulas. At 95 % one form fills a page, so
        // that after the one manual break the office's own breaks fall between the forms.
        {kSurveyCalcFile,
         "房屋现勘表",
         kSurveyOutputSheet,
         12, // block 2 reaches column L
         20,
         34,
         {{"A3"}, {"A2"}, {"C4", F::Text}, {"C5"}, {"C6"}, {"E4"}, {"E5"}, {"H4"}},
         0,
         {1.3, 1.1, 1.8, 2.0, 1.1, 0.9},
         calc::kPaperA4,
         95,
         11},
        {kSurveyCalcFile,
         "设备调查表",
         "机器设备状况调查表",
         11,
         9,
         16,
         {{"A3"}, {"A2"}, {"C4"}, {"G4", F::Text}, {"C5"}, {"C6"}, {"J5"}},
         0,
         {1.6, 1.0, 2.1, 2.1, 1.3, 1.1},
         calc::kPaperA4,
         95},
        {kSurveyCalcFile,
         "车辆调查表",
         "运输车辆状况调查表",
         10,
         9,
         17,
         {{"A3"}, {"H3"}, {"D4"}, {"D5"}, {"D6"}, {"F4", F::Text}, {"G5", F::Whole}, {"F6"}, {"I4"}},
         0,
         {1.1, 0.7, 2.2, 2.2, 1.3, 0.9},
         calc::kPaperA4,
         95},
        {kRealEstateCostFile,
         "房地产成本法",
         "房地产成本法计算表",
         11,
         35,
         19,
         {{"A3"}, {"F2"}, {"E4"}, {"E6"}, {"I6"}},
         54,
         {1.5, 1.0, 2.0, 2.3, 1.3, 1.8},
         calc::kPaperA4,
         100},
    };
    return kForms;
}

using Builder = void (*)(calc::Workbook&, calc::Sheet&);

Builder builderOf(std::string_view templateSheet)
{
    const std::pair<std::string_view, Builder> kBuilders[] = {
        {"新概算表", buildBuildingEstimateForm},      {"建筑物测算表", buildBuildingReplacementCostForm},
        {"收益法测算表", buildRealEstateIncomeForm},  {"设备评估测算表", buildMachineryCostForm},
        {"设备市场比较法", buildMachineryMarketForm}, {"交通", buildVehicleCostForm},
        {"房地产成本法", buildRealEstateCostForm},    {"房屋现勘表", buildBuildingSurveyForm},
        {"设备调查表", buildMachinerySurveyForm},     {"车辆调查表", buildVehicleSurveyForm}};
    for (const auto& [name, build] : kBuilders)
        if (name == templateSheet) return build;
    return nullptr;
}

// Paper, scale, margins and centring as the generator sets them, so that a form prints from its
// template sheet as it does from the output sheet.
void setPrint(calc::Sheet& sheet, const CalcForm& form)
{
    auto& ps = sheet.pageSetup();
    ps.paperSize = form.paperSize;
    ps.orientation = calc::Orientation::Portrait;
    ps.zoom = form.zoom;
    auto pt = [](double cm) { return cm / 2.54 * 72; };
    ps.leftMargin = pt(form.marginsCm[0]);
    ps.rightMargin = pt(form.marginsCm[1]);
    ps.topMargin = pt(form.marginsCm[2]);
    ps.bottomMargin = pt(form.marginsCm[3]);
    ps.headerMargin = pt(form.marginsCm[4]);
    ps.footerMargin = pt(form.marginsCm[5]);
    ps.centerHorizontally = ps.centerVertically = true;
    sheet.view().displayGridlines = false;
}

void addForm(calc::Workbook& wb, const CalcForm& form)
{
    auto& templ = wb.addSheet(-1, form.templateSheet);
    builderOf(form.templateSheet)(wb, templ);
    setPrint(templ, form);
    // The output sheet stays empty: the generator lays it out. Only the paper and the scale the
    // generator leaves alone are the template's.
    auto* existing = wb.findSheet(form.outputSheet); // the site survey's, made first
    auto& out = existing ? *existing : wb.addSheet(-1, form.outputSheet);
    out.pageSetup().paperSize = form.paperSize;
    out.pageSetup().zoom = form.zoom;
}

} // namespace

void setFormGeometry(SheetWriter& w, const FormGeometry& g)
{
    w.rowHeight(1, g.rows, g.uniformHeight);
    for (const auto& [row, height] : g.heights)
        w.rowHeight(row, row, height);
    for (std::size_t c = 0; c < g.widths.size(); ++c)
        w.width(static_cast<int>(c) + 1, g.widths[c]);
}

std::span<const CalcForm> calcForms()
{
    return forms();
}

const CalcForm* findCalcForm(std::string_view templateSheet)
{
    for (const auto& f : forms())
        if (f.templateSheet == templateSheet) return &f;
    return nullptr;
}

void buildSurveyCalcWorkbook(calc::Workbook& wb)
{
    auto& survey = wb.addSheet(-1, kSurveyOutputSheet);
    survey.pageSetup().paperSize = calc::kPaperA4;
    for (const auto& form : forms())
        if (form.file == kSurveyCalcFile) addForm(wb, form);
    // Block 2 of the building survey reaches column L, whose width the generator leaves alone.
    const auto* form = wb.findSheet("房屋现勘表");
    calc::setColumnWidth(wb, survey, 12, 12, form->columnWidth(12));
    wb.activate(survey.id());
    for (const auto& form : forms()) {
        if (form.file != kSurveyCalcFile) continue;
        wb.setVisibility(wb.findSheet(form.templateSheet)->id(), calc::Visibility::Hidden);
        if (form.outputSheet != kSurveyOutputSheet)
            wb.setVisibility(wb.findSheet(form.outputSheet)->id(), calc::Visibility::Hidden);
    }
}

void buildRealEstateCostWorkbook(calc::Workbook& wb)
{
    const auto& form = *findCalcForm("房地产成本法");
    addForm(wb, form);
    auto* out = wb.findSheet(form.outputSheet);
    wb.activate(out->id());
    wb.setVisibility(wb.findSheet(form.templateSheet)->id(), calc::Visibility::Hidden);
}

} // namespace templates
