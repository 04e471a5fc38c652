#include "workbook/project.h"

#include "forms/constants.h"
#include "office/automation/vb.h"

#include <string>

namespace workbook {

namespace {

struct KindCell
{
    std::string_view address;
    std::string_view text;
};

KindCell kindCell(WorkbookKind kind)
{
    switch (kind) {
    case WorkbookKind::Standard:
        return {"A1", "国有评估"};
    case WorkbookKind::Summary:
        return {"A1", "汇总"};
    case WorkbookKind::Letter:
        return {"B1", "询证函"};
    case WorkbookKind::Declaration:
        return {"B1", "申报表"};
    case WorkbookKind::IncomeApproach:
        return {"F1", "收益法"};
    case WorkbookKind::MarketApproach:
        return {"F1", "市场法"};
    case WorkbookKind::DeclarationFormat:
        return {"H1", "1"};
    }
    return {};
}

} // namespace

bool sameText(const office::Variant& cell, std::string_view text)
{
    if (cell.isError() || cell.isNull() || cell.isArray() || cell.isObject()) return false;
    return office::vb::CStr(cell) == text;
}

office::Variant asTheyAre(const office::Variant& values)
{
    if (values.isString())
        return values.string().empty() ? values : office::Variant(asTypedText(values.string()));
    if (!values.isArray()) return values;
    office::Array out = values.array();
    for (long r = out.lowerRow(); r <= out.upperRow(); ++r)
        for (long c = out.lowerCol(); c <= out.upperCol(); ++c)
            out(r, c) = asTheyAre(out(r, c));
    return out;
}

xl::Worksheet paramSheet(const xl::Application& app)
{
    return app.ActiveWorkbook().Worksheets(std::string(kParamSheet));
}

xl::Worksheet settingsSheet(const xl::Application& app)
{
    return app.ActiveWorkbook().Worksheets(std::string(kSettingsSheet));
}

office::Variant settingsCell(const xl::Application& app, std::string_view address)
{
    return settingsSheet(app).Range(std::string(address)).Value();
}

bool isProjectWorkbook(const xl::Application& app)
{
    return sameText(settingsCell(app, "D1"), kProjectMarker);
}

bool hasKind(const xl::Application& app, WorkbookKind kind)
{
    const auto cell = kindCell(kind);
    return sameText(settingsCell(app, cell.address), cell.text);
}

bool isIncomeOrMarketProject(const xl::Application& app)
{
    return hasKind(app, WorkbookKind::IncomeApproach) || hasKind(app, WorkbookKind::MarketApproach);
}

void ShowNonStandardProjectMsg(shell::Context& cx)
{
    cx.ui().msgBox(kNonStandardProjectMsg, forms::vbOKOnly | forms::vbExclamation, std::string(kPromptTitle));
}

} // namespace workbook
