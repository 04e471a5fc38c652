#include "letters/letter_workbook.h"

#include "office/automation/failure.h"
#include "workbook/project.h"

namespace letters {

using office::holds;
using office::Variant;

xl::Worksheet sheetOf(const xl::Application& app, std::string_view name)
{
    return app.ActiveWorkbook().Worksheets(std::string(name));
}

bool isLetterWorkbook(const xl::Application& app)
{
    return !holds([&] { return !workbook::isProjectWorkbook(app) || workbook::isBlank(workbook::settingsCell(app, "B1")); });
}

bool isIncomeOrMarketProject(const xl::Application& app)
{
    return holds([&] { return workbook::isIncomeOrMarketProject(app); });
}

bool hasSheets(const xl::Application& app, std::initializer_list<std::string_view> names)
{
    for (auto name : names)
        if (!office::skip([&] { sheetOf(app, name); })) return false;
    return true;
}

std::vector<Variant> columnValues(const xl::Worksheet& info, std::string_view column, long last)
{
    const std::string c(column);
    const Variant block = info.Range(c + std::to_string(kFirstCounterpartyRow) + ":" + c + std::to_string(last)).Value();
    std::vector<Variant> values;
    const auto& a = block.array();
    for (long i = a.lowerRow(); i <= a.upperRow(); ++i)
        values.push_back(a(i, a.lowerCol()));
    return values;
}

} // namespace letters
