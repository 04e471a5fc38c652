#include "tables/numbering.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/form4.h"
#include "workbook/project.h"
#include "workbook/registry.h"

#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using namespace workbook;

namespace {

constexpr long kFirstBodyRow = 8;
constexpr long kRowsPerSubtotalledPage = 26;

} // namespace

void FillSerialNumbers(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] { return !isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter); })) return;
    // Only a paged table has the layout numbered below; the toolbar reaches any sheet.
    if (holds([&] { return refusedByNot(GetTableSetting(cx, "J")); })) return;

    // An unlisted sheet reads as 1 and is numbered as if it had page subtotals.
    const long subtotals = holds([&] { return passesAsTrue(GetTableSetting(cx, "K")); }) ? 1 : 0;

    xl::Worksheet ws;
    if (!skip([&] { ws = app.ActiveSheet(); })) return;
    double last = kFirstBodyRow - 1; // the row above the total row; a total row that cannot be read
    skip([&] { last = vb::CDbl(ws.Range("A1").Value()) - 1; }); // numbers nothing

    long page = 1;
    long next = 1;
    for (long i = kFirstBodyRow; i <= last; ++i) {
        const std::string r = std::to_string(i);
        const long subtotalRow = (kRowsPerSubtotalledPage * page + 7) * subtotals;
        if (i != subtotalRow) {
            skip([&] { ws.Range("A" + r).setFormula(""); });
            if (holds([&] {
                    return !isBlank(ws.Range("B" + r).Value()) || !isBlank(ws.Range("C" + r).Value()) ||
                           !isBlank(ws.Range("D" + r).Value());
                })) {
                skip([&] { ws.Range("A" + r).setFormula(next); });
                ++next;
            }
        }
        page = (i - 7) / kRowsPerSubtotalledPage + 1;
    }
}

void ShowNumberingDialog(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] { return isIncomeOrMarketProject(app) || !isProjectWorkbook(app); })) return;
    cx.ui().show<Form4>(forms::vbModeless, cx);
    cx.releaseExcel();
}

void NumberMarkedTables(shell::Context& cx)
{
    try {
        auto app = cx.attachExcel();
        if (!isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter)) return;
        if (isIncomeOrMarketProject(app)) return;
        const long last = vb::CLng(settingsCell(app, "B3")) - 3;
        for (long r = 9; r <= last; ++r) {
            const std::string row = std::to_string(r);
            if (isBlank(paramSheet(app).Range("AA" + row).Value())) continue;
            app.ActiveWorkbook().Worksheets(paramSheet(app).Range("B" + row).Value()).Select();
            app.setScreenUpdating(false);
            FillSerialNumbers(cx);
            app.setScreenUpdating(true);
        }
        cx.releaseExcel();
    } catch (const std::exception&) {
        // a marked table that cannot be selected ends the run here
    }
}

} // namespace tables
