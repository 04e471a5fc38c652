#include "tables/headers_footers.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <exception>
#include <optional>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using workbook::WorkbookKind;

namespace {

constexpr long kFirstListRow = 4;
// Rows 4 to 6 list the summary sheets, whose own headers the template sets: they get the page
// number alone.
constexpr long kFirstFullHeaderRow = 7;
const std::string kLf = "\n";

std::string cellText(const xl::Worksheet& sheet, const std::string& address)
{
    return headerLiteral(vb::CStr(sheet.Range(address).Value()));
}

bool allTablesHidden(const xl::Application& app)
{
    return vb::CDbl(workbook::settingsCell(app, "A3")) == 0;
}

void highlight(const xl::Range& cell, bool on)
{
    if (on) {
        skip([&] { cell.Interior().setColorIndex(3); });
        skip([&] { cell.Font().setColorIndex(34); });
        skip([&] { cell.Font().setBold(true); });
    } else {
        skip([&] { cell.Font().setBold(false); });
        skip([&] { cell.Interior().setColorIndex(34); });
        skip([&] { cell.Font().setColorIndex(3); });
    }
}

void writeTable(const xl::Application& app, const xl::Worksheet& params, long r,
                const std::string& heldEntityLabel)
{
    const std::string row = std::to_string(r);
    std::optional<xl::PageSetup> found;
    skip([&] { found = app.Worksheets(vb::CStr(params.Range("B" + row).Value())).PageSetup(); });
    // A missing sheet gets nothing: the page setup of the table before must not take its texts.
    if (!found) return;
    const xl::PageSetup& ps = *found;
    const std::string font(HeaderFontCode);
    if (r >= kFirstFullHeaderRow) {
        skip([&] {
            ps.setLeftHeader(kLf + kLf + kLf + font + cellText(params, "G5") + cellText(params, "H5") + font +
                             kLf);
        });
        skip([&] { ps.setCenterHeader("&10" + kLf + kLf + font + "评估基准日：" + cellText(params, "H6")); });
        skip([&] {
            ps.setLeftFooter(font + headerLiteral(vb::Left(heldEntityLabel, 5)) + "填表人" + "：" +
                             cellText(params, "C" + row) + kLf + "填表日期：" + cellText(params, "D" + row));
        });
        skip([&] { ps.setCenterFooter(font + "评估人员：" + cellText(params, "E" + row)); });
    }
    skip([&] {
        const auto settings = workbook::settingsSheet(app);
        const double firstPage = vb::CDbl(settings.Range("S" + row).Value());
        const std::string total = vb::Trim(vb::CStr(settings.Range("T4").Value()));
        ps.setRightFooter(font + "第&P+" + vb::CStr(Variant(firstPage - 1)) + "页" + "  " + "共" +
                          headerLiteral(total) + "页");
    });
}

} // namespace

std::string headerLiteral(std::string_view text)
{
    return vb::Replace(text, "&", "&&");
}

void UpdateHeadersFooters(shell::Context& cx)
{
    const auto app = cx.attachExcel();
    if (holds([&] {
            return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, WorkbookKind::Letter);
        }))
        return;
    if (holds([&] { return workbook::hasKind(app, WorkbookKind::Summary); })) return;
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); }))
        return;
    skip([&] { workbook::paramSheet(app).Select(); });
    if (holds([&] { return allTablesHidden(app); })) {
        cx.ui().msgBox("所有的评估表格已被隐藏，本操作无法继续！请将拟设置页码的评估表显示出来在使用本功能。",
                       forms::vbInformation, std::string(workbook::kPromptTitle));
        return;
    }
    WriteHeadersFooters(cx);
}

void WriteHeadersFooters(shell::Context& cx)
{
    const auto app = cx.excelApp();
    std::string entityLabel;
    try {
        entityLabel = vb::CStr(workbook::paramSheet(app).Range("G5").Value());
    } catch (const std::exception&) {
        return;
    }
    skip([&] { app.setVisible(true); });
    skip([&] { workbook::unprotectSheet(workbook::paramSheet(app)); });
    skip([&] {
        const long last = vb::CLng(workbook::settingsCell(app, "B3")) - 2;
        for (long r = kFirstListRow; r <= last; ++r) {
            const std::string row = std::to_string(r);
            std::optional<xl::Worksheet> params;
            skip([&] { params = workbook::paramSheet(app); });
            if (holds([&] { return workbook::isBlank(params.value().Range("B" + row).Value()); })) break;
            if (holds([&] { return !workbook::sameText(params.value().Range("F" + row).Value(), "√"); }))
                continue;
            std::optional<xl::Range> cell;
            skip([&] {
                params.value().Range("B" + row).Select();
                cell = app.Selection();
            });
            if (cell) highlight(*cell, true);
            writeTable(app, *params, r, entityLabel);
            if (cell) highlight(*cell, false);
        }
    });
    skip([&] { workbook::protectSheetPasswordOnly(workbook::paramSheet(app)); });
    skip([&] { app.ActiveSheet().Range("A1").Select(); });
}

} // namespace tables
