// Each generator's member and its template were written from the same forms: blocks, input cells,
// margins, widths and heights must agree, or the pasted forms would not fit their pages.
#include "sheets/generators.h"
#include "sheets/stacking.h"
#include "templates/calc_forms.h"
#include "templates/templates.h"

#include "office/calc/address.h"
#include "office/calc/formula_engine.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace calc = office::calc;

TEST(Members, AgreeWithTheirTemplates)
{
    std::map<std::string, std::unique_ptr<calc::Workbook>> built;
    for (auto file : {templates::kSurveyCalcFile, templates::kRealEstateCostFile})
        built[std::string(file)] =
            templates::buildTemplate(*templates::findTemplate(file), std::make_shared<calc::FormulaEngine>());
    const sheets::Member& (*members[])() = {
        sheets::buildingEstimateMember, sheets::buildingReplacementCostMember, sheets::realEstateIncomeMember,
        sheets::machineryCostMember,    sheets::machineryMarketMember,         sheets::vehicleCostMember,
        sheets::realEstateCostMember};
    for (auto member : members) {
        const auto& m = member();
        SCOPED_TRACE(std::string(m.templateSheet));
        const auto* form = templates::findCalcForm(m.templateSheet);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->outputSheet, m.outputSheet);
        EXPECT_EQ(form->file, sheets::templateFileOf(m));
        EXPECT_EQ(form->lastColumn, calc::parseA1(std::string(m.lastColumn) + "1")->col1);
        EXPECT_EQ(form->upperRows, m.upperRows);
        EXPECT_EQ(form->lowerRows, m.lowerRows);
        ASSERT_EQ(form->inputs.size(), m.inputs.size());
        for (std::size_t i = 0; i < m.inputs.size(); ++i)
            EXPECT_EQ(form->inputs[i].cell, m.inputs[i].cell);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(form->marginsCm[i], m.marginsCm[i]) << "margin " << i;

        const auto& sheet = *built[std::string(form->file)]->findSheet(m.templateSheet);
        ASSERT_EQ(static_cast<int>(m.widths.size()), form->lastColumn);
        for (std::size_t c = 0; c < m.widths.size(); ++c)
            EXPECT_NEAR(sheet.columnWidth(static_cast<int>(c) + 1), m.widths[c], 0.005) << "column " << c + 1;
        std::map<int, double> heights;
        for (const auto& [offset, h] : m.formHeights)
            heights[offset + 1] = h;
        for (int row = 1; row <= m.formRows(); ++row)
            EXPECT_DOUBLE_EQ(sheet.rowHeight(row), heights.count(row) ? heights[row] : m.rowHeight)
                << "row " << row;
    }
}

} // namespace
