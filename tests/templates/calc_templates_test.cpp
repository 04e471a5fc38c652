// The two calculation templates: the check passes on both as built, and catches each fault that
// would break the stacked forms.
#include "office/calc/cell_edits.h"
#include "office/calc/formula_engine.h"
#include "templates/calc_forms.h"
#include "templates/templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

namespace calc = office::calc;
using office::Variant;

struct Built
{
    std::shared_ptr<calc::FormulaEngine> engine = std::make_shared<calc::FormulaEngine>();
    std::unique_ptr<calc::Workbook> wb;

    explicit Built(std::string_view file)
        : wb(templates::buildTemplate(*templates::findTemplate(file), engine))
    {
    }

    calc::Sheet& sheet(std::string_view name) { return *wb->findSheet(name); }
    static calc::Range area(std::string_view a1) { return *calc::parseA1(a1); }
    // A formula in blue, as the forms write them, so that only the reference is at fault.
    void formula(std::string_view name, std::string_view a1, std::string_view text)
    {
        calc::writeValue(*wb, sheet(name), area(a1), Variant(std::string(text)));
        calc::formatCells(*wb, sheet(name), area(a1), [](calc::Style& s) { s.font.colorIndex = 5; });
    }
    void font(std::string_view name, std::string_view a1, int colorIndex)
    {
        calc::formatCells(*wb, sheet(name), area(a1),
                          [&](calc::Style& s) { s.font.colorIndex = colorIndex; });
    }
};

std::string joined(const std::vector<std::string>& faults)
{
    std::string all;
    for (const auto& f : faults)
        all += f + "\n";
    return all;
}

TEST(CalcTemplates, BothPassTheCheckAsBuilt)
{
    for (auto file : {templates::kSurveyCalcFile, templates::kRealEstateCostFile}) {
        SCOPED_TRACE(std::string(file));
        Built b(file);
        EXPECT_EQ(joined(templates::checkCalcWorkbook(*b.wb, file)), "");
    }
}

TEST(CalcTemplates, SheetsShownAndHiddenAsTheGeneratorsExpect)
{
    Built survey(templates::kSurveyCalcFile);
    EXPECT_EQ(survey.wb->activeSheet().name(), "房屋建筑物现勘表");
    EXPECT_EQ(survey.wb->sheetCount(), 18);
    EXPECT_FALSE(survey.wb->protection().structureLocked());
    Built cost(templates::kRealEstateCostFile);
    EXPECT_EQ(cost.wb->activeSheet().name(), "房地产成本法计算表");
    EXPECT_EQ(cost.sheet("房地产成本法").visibility(), calc::Visibility::Hidden);
    // The estimate prints on A3, a page holding rows 1 to 105 of its form.
    EXPECT_EQ(survey.sheet("房屋建筑物新概算表").pageSetup().paperSize, 8);
    EXPECT_EQ(survey.sheet("交通运输工具评估测算表").pageSetup().zoom, 95);
    // The site-survey output sheets: A4 portrait at 95 %, which the survey generators leave as they
    // are (the vehicles' sheet keeps its orientation too); only the building survey's is shown.
    for (auto name : {"房屋建筑物现勘表", "机器设备状况调查表", "运输车辆状况调查表"}) {
        SCOPED_TRACE(name);
        const auto& ps = survey.sheet(name).pageSetup();
        EXPECT_EQ(ps.paperSize, 9);
        EXPECT_EQ(ps.zoom, 95);
        EXPECT_EQ(ps.orientation, calc::Orientation::Portrait);
        EXPECT_EQ(survey.sheet(name).visible(), std::string_view(name) == "房屋建筑物现勘表");
    }
}

TEST(CalcTemplates, CheckCatchesEachDeliberateFault)
{
    struct Case
    {
        const char* name;
        std::string_view file;
        std::function<void(Built&)> spoil;
        const char* expected; // part of a fault line
    };
    const auto survey = templates::kSurveyCalcFile, cost = templates::kRealEstateCostFile;
    const Case cases[] = {
        {"a missing template sheet", survey, [](Built& b) { b.wb->deleteSheet(b.sheet("交通").id()); },
         "交通: missing"},
        {"a missing output sheet", cost,
         [](Built& b) {
             b.wb->setVisibility(b.sheet("房地产成本法").id(), calc::Visibility::Visible);
             b.wb->deleteSheet(b.sheet("房地产成本法计算表").id());
         },
         "房地产成本法计算表: missing"},
        {"content on an output sheet", survey,
         [](Built& b) {
             calc::writeValue(*b.wb, b.sheet("交通运输工具评估测算表"), Built::area("C9"), Variant(1.0));
         },
         "output sheet has content"},
        {"a print area on an output sheet", cost,
         [](Built& b) { b.sheet("房地产成本法计算表").pageSetup().printArea = {Built::area("A1:K53")}; },
         "output sheet has a print area"},
        {"an input cell inside a merge, not its top-left", survey,
         [](Built& b) { calc::merge(*b.wb, b.sheet("设备市场比较法"), Built::area("A6:B6")); },
         "input cell B6 is inside the merge A6:B6"},
        {"a code cell that is not Text", survey,
         [](Built& b) {
             calc::formatCells(*b.wb, b.sheet("交通"), Built::area("B4"),
                               [](calc::Style& s) { s.numberFormat = "General"; });
         },
         "input cell B4 is not Text"},
        {"a formula naming its own sheet", survey, [](Built& b) { b.formula("交通", "I12", "=交通!I10"); },
         "I12 names a sheet"},
        {"a formula reaching outside its form", survey, [](Built& b) { b.formula("交通", "I12", "=I34"); },
         "I12 reaches outside its form"},
        {"an absolute reference", survey,
         [](Built& b) { b.formula("建筑物测算表", "G21", "=ROUND($G$13*F20,0)"); },
         "G21 uses an absolute reference"},
        {"a defined name", survey,
         [](Built& b) {
             b.wb->defineName("单价", std::nullopt, "=交通!$I$12");
             b.formula("交通", "I13", "=单价");
         },
         "I13 uses the defined name"},
        {"a value in the covered row", cost,
         [](Built& b) { calc::writeValue(*b.wb, b.sheet("房地产成本法"), Built::area("B54"), Variant("x")); },
         "B54 lies in the covered row"},
        {"a format in the covered row", cost, [](Built& b) { b.font("房地产成本法", "K54", 3); },
         "K54 lies in the covered row"},
        {"a merge touching the covered row", cost,
         [](Built& b) { calc::merge(*b.wb, b.sheet("房地产成本法"), Built::area("J53:K54")); },
         "a merge touches the covered row"},
        {"a formula referring to the covered row", cost,
         [](Built& b) { b.formula("房地产成本法", "K40", "=J54"); }, "K40 refers to the covered row"},
        {"a formula cell not blue", survey, [](Built& b) { b.font("交通", "I10", calc::kColorAutomatic); },
         "I10 holds a formula but is not blue"},
        {"a blue cell without formula", survey, [](Built& b) { b.font("交通", "J5", 5); },
         "J5 is blue but holds no formula"},
        {"a missing survey sheet", survey, [](Built& b) { b.wb->deleteSheet(b.sheet("设备调查表").id()); },
         "设备调查表: missing"},
        {"the building survey's output sheet hidden", survey,
         [](Built& b) {
             b.wb->setVisibility(b.sheet("机器设备状况调查表").id(), calc::Visibility::Visible);
             b.wb->setVisibility(b.sheet("房屋建筑物现勘表").id(), calc::Visibility::Hidden);
         },
         "房屋建筑物现勘表: hidden, expected visible"},
        {"the building survey's output sheet not empty", survey,
         [](Built& b) {
             calc::writeValue(*b.wb, b.sheet("房屋建筑物现勘表"), Built::area("A1"), Variant("x"));
         },
         "房屋建筑物现勘表: output sheet has content"},
        {"a survey input cell inside a merge, not its top-left", survey,
         [](Built& b) { calc::merge(*b.wb, b.sheet("车辆调查表"), Built::area("E4:F4")); },
         "车辆调查表: input cell F4 is inside the merge E4:F4"},
        {"a merge reaching beyond block 1's columns", survey,
         [](Built& b) { calc::merge(*b.wb, b.sheet("房屋现勘表"), Built::area("K20:L20")); },
         "房屋现勘表: the merge K20:L20 reaches out of its block"},
        {"a merge across the two blocks", survey,
         [](Built& b) { calc::merge(*b.wb, b.sheet("车辆调查表"), Built::area("A9:C10")); },
         "the merge A9:C10 reaches out of its block"},
        {"a survey code cell that is not Text", survey,
         [](Built& b) {
             calc::formatCells(*b.wb, b.sheet("房屋现勘表"), Built::area("C4"),
                               [](calc::Style& s) { s.numberFormat = "General"; });
         },
         "房屋现勘表: input cell C4 is not Text"},
        {"a template sheet left visible", survey,
         [](Built& b) { b.wb->setVisibility(b.sheet("新概算表").id(), calc::Visibility::Visible); },
         "新概算表: not hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Built b(c.file);
        c.spoil(b);
        const auto faults = joined(templates::checkCalcWorkbook(*b.wb, c.file));
        EXPECT_NE(faults.find(c.expected), std::string::npos) << faults;
    }
}

} // namespace
