#pragma once
// The workbook templates of the program folder and their builder. Each template is built into an
// engine workbook in memory; saving it as a file is the file layer's job.

#include "office/calc/formula_hooks.h"
#include "office/calc/workbook.h"
#include "templates/catalogue.h"
#include "templates/settings_sheets.h"

#include <memory>
#include <span>
#include <string_view>

namespace templates {

enum class TemplateKind {
    Project,
    Income,
    Market,
    SummaryProject,
    Letters,
    Declaration,
    Checklist,
    SurveyCalc,     // the calculation forms of the sheet generators
    RealEstateCost, // the real-estate cost-approach form
};

struct TemplateInfo
{
    std::string_view fileName; // as it lands in the program folder
    TemplateKind kind = TemplateKind::Project;
    KindCells cells{};
    bool marker = true;              // cs!D1 "苇舟评估"
    TableList (*tables)() = nullptr; // the table list, if the template has one
};

// The templates, in a fixed order: the seven workbooks, then the two calculation templates.
std::span<const TemplateInfo> allTemplates();
const TemplateInfo* findTemplate(std::string_view fileName);

// Builds the template into a new workbook whose formulas go through `hooks`.
std::unique_ptr<office::calc::Workbook> buildTemplate(const TemplateInfo& info,
                                                      std::shared_ptr<office::calc::FormulaHooks> hooks);

} // namespace templates
