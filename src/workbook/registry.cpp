#include "workbook/registry.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>

namespace workbook {

namespace vb = office::vb;
using office::Variant;

long FindTableRow(shell::Context& cx, std::string_view name)
{
    auto app = cx.attachExcel();
    const std::string block = "B" + std::to_string(kFirstListRow) + ":B" + std::to_string(kLastLookupRow);
    const Variant cells = paramSheet(app).Range(block).Value();
    const auto& list = cells.array();
    for (long i = list.lowerRow(); i <= list.upperRow(); ++i)
        if (sameText(list(i, list.lowerCol()), name)) return kFirstListRow + (i - list.lowerRow());
    return 0;
}

Variant GetTableSetting(shell::Context& cx, std::string_view column)
{
    auto app = cx.attachExcel();
    std::string name;
    office::skip([&] { name = vb::Trim(app.ActiveSheet().Name()); });
    if (name == kSettingsSheet) return Variant(1);
    const long row = office::valueOr([&] { return FindTableRow(cx, name); }, 0L);
    if (row == 0) return Variant(1);
    return office::valueOr(
        [&] { return settingsSheet(app).Range(std::string(column) + std::to_string(row)).Value(); },
        Variant());
}

long SettingsRowForWrite(shell::Context& cx)
{
    auto app = cx.attachExcel();
    return office::valueOr([&] { return FindTableRow(cx, app.ActiveSheet().Name()); }, 0L);
}

bool SetTableSetting(shell::Context& cx, std::string_view column, const Variant& value)
{
    auto app = cx.attachExcel();
    office::skip([&] { app.setScreenUpdating(false); });
    // The name as it stands: a tab with a trailing blank is not found here, while GetTableSetting
    // finds it; the result lets callers tell.
    const long row = SettingsRowForWrite(cx);
    office::skip([&] { unprotectSheet(settingsSheet(app)); });
    bool written = false;
    if (row > 0)
        written = office::skip(
            [&] { settingsSheet(app).Range(std::string(column) + std::to_string(row)).setValue(value); });
    office::skip([&] { protectSheetPasswordOnly(settingsSheet(app)); });
    office::skip([&] { app.setScreenUpdating(true); });
    return written;
}

bool refusedByNot(const Variant& value)
{
    return vb::isTrue(vb::Not(value));
}

bool passesAsTrue(const Variant& value)
{
    return vb::isTrue(value);
}

} // namespace workbook
