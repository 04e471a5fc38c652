#include "tables/quick_appraisal.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/form7.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::valueOr;
using office::Variant;
using workbook::GetTableSetting;

namespace {

constexpr long kFirstOfferedRow = 9;
constexpr long kLastOfferedRow = 89;
constexpr long kFirstDataRow = 8;
constexpr long kPageWithSubtotal = 26;
constexpr long kLastGridRow = 65536;

constexpr std::array<std::string_view, 9> kInventoryTables{
    "材料采购", "原材料",   "在库周转材料", "委托加工物资", "产成品",
    "在产品",   "发出商品", "在用周转材料", "工程物资",
};
constexpr std::string_view kEquipmentInProgress = "在建（设备）";

// The value-column letters of the active table, by their cs column.
struct ValueColumns
{
    std::string V, W, X, AP, AQ, AS;
};

// Appraised ← book pairs in the order they are copied within a row.
std::vector<std::pair<std::string, std::string>> copyOrder(std::string_view table, const ValueColumns& c)
{
    for (auto name : kInventoryTables)
        if (table == name) return {{c.X, c.V}, {c.AP, c.W}};
    if (table == kEquipmentInProgress) return {{c.AS, c.X}, {c.AQ, c.W}, {c.AP, c.V}};
    return {{c.W, c.V}};
}

std::string letter(shell::Context& cx, std::string_view column)
{
    return valueOr([&] { return vb::CStr(GetTableSetting(cx, column)); }, std::string());
}

bool isPageSubtotalRow(long row)
{
    return row > kFirstDataRow && (row - 7) % kPageWithSubtotal == 0;
}

} // namespace

void StartQuickAppraisal(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) return;
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); }))
        return;
    cx.ui().show<Form7>(forms::vbModeless, cx);
}

void PrefillMarkedTables(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    for (long r = kFirstOfferedRow; r <= kLastOfferedRow; ++r) {
        const std::string row = std::to_string(r);
        if (!holds([&] { return !workbook::isBlank(workbook::paramSheet(app).Range("AA" + row).Value()); }))
            continue;
        // A sheet that cannot be selected (hidden, or no sheet of that name) would leave the
        // previous sheet active and have it prefilled in its place: pass over the table.
        std::string name;
        if (!skip([&] { name = vb::CStr(workbook::paramSheet(app).Range("B" + row).Value()); })) continue;
        if (!skip([&] { app.ActiveWorkbook().Sheets(name).Select(); })) continue;
        if (!valueOr([&] { return app.ActiveSheet().Name() == name; }, false)) continue;
        skip([&] { app.setScreenUpdating(false); });
        if (holds([&] { return workbook::passesAsTrue(GetTableSetting(cx, "J")); }))
            PrefillAppraisedValues(cx);
        skip([&] { app.setScreenUpdating(true); });
    }
}

void PrefillAppraisedValues(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    const long last = valueOr(
        [&] { return static_cast<long>(vb::Val(vb::CStr(app.ActiveSheet().Range("R1").Value()))); }, 0L);
    if (holds([&] { return workbook::refusedByNot(GetTableSetting(cx, "J")); })) return;

    const ValueColumns columns{letter(cx, "V"),  letter(cx, "W"),  letter(cx, "X"),
                               letter(cx, "AP"), letter(cx, "AQ"), letter(cx, "AS")};
    // Page-subtotal rows (7 + 26·p) are passed over: copying would replace their SUM formulas by
    // the book subtotal, and the totals built on them would go wrong once the values change.
    const bool hasPageSubtotals =
        valueOr([&] { return !workbook::refusedByNot(GetTableSetting(cx, "K")); }, false);

    xl::Worksheet sheet;
    if (!skip([&] { sheet = app.ActiveSheet(); })) return;
    // Protected first: only the unlocked input cells take a value.
    skip([&] { workbook::protectSheet(sheet); });
    const auto pairs = copyOrder(valueOr([&] { return sheet.Name(); }, std::string()), columns);
    // R1 is a formula of the template; a value beyond the grid would only spin on failing copies.
    for (long i = kFirstDataRow; i <= std::min(last, kLastGridRow); ++i) {
        if (hasPageSubtotals && isPageSubtotalRow(i)) continue;
        const std::string row = std::to_string(i);
        for (const auto& [target, book] : pairs)
            if (!target.empty() && !book.empty()) // an unset letter names no cell: that copy fails
                skip([&] {
                    sheet.Range(target + row).setValue(workbook::asTheyAre(sheet.Range(book + row).Value()));
                });
    }
}

} // namespace tables
