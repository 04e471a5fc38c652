#include "tables/contents.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <optional>
#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using workbook::WorkbookKind;

namespace {

constexpr std::string_view kContentsSheet = "目录";
constexpr long kFirstListRow = 4;

bool hidden(const xl::Worksheet& sheet)
{
    return vb::CLng(sheet.Visible()) == 0;
}

} // namespace

void BuildContentsSheet(shell::Context& cx)
{
    xl::Application app;
    skip([&] { app = cx.attachExcel(); });
    if (holds([&] {
            return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, WorkbookKind::Letter);
        }))
        return;
    if (holds([&] { return workbook::hasKind(app, WorkbookKind::Summary); })) return;
    if (holds([&] { return hidden(app.Worksheets(std::string(kContentsSheet))); })) {
        cx.ui().msgBox("“目录”表已经隐藏，本操作无法继续！请将目录表显示出来在使用本功能。",
                       forms::vbInformation, std::string(workbook::kPromptTitle));
        return;
    }
    long j = 2;
    skip([&] { app.Worksheets(std::string(kContentsSheet)).Select(); });
    // The steps below work on the active sheet: when 目录 could not be made active they would
    // clear and protect whatever sheet is.
    if (holds([&] { return app.ActiveSheet().Name() != kContentsSheet; })) return;
    skip([&] { workbook::unprotectSheet(app.ActiveSheet()); });
    skip([&] { app.ActiveSheet().Range("C2:D100").Select(); });
    skip([&] { app.Selection().ClearContents(); });
    skip([&] { app.Selection().Borders(xl::InsideVertical).setLineStyle(xl::LineStyleNone); });
    skip([&] { app.Selection().Borders(xl::InsideHorizontal).setLineStyle(xl::LineStyleNone); });
    skip([&] {
        const long last = vb::CLng(workbook::settingsCell(app, "B3")) - 2;
        for (long r = kFirstListRow; r <= last; ++r) {
            const std::string row = std::to_string(r);
            if (!holds([&] {
                    return workbook::sameText(workbook::paramSheet(app).Range("F" + row).Value(), "√");
                }))
                continue;
            const std::string at = std::to_string(j);
            skip([&] {
                app.ActiveSheet().Range("C" + at).setFormula(
                    vb::CStr(workbook::paramSheet(app).Range("B" + row).Value()) +
                    std::string(ContentsLeader));
            });
            skip([&] {
                app.ActiveSheet().Range("D" + at).setFormula(workbook::settingsCell(app, "S" + row));
            });
            ++j;
        }
    });
    skip([&] {
        app.ActiveSheet().PageSetup().setPrintArea("$b$2" + std::string(":") + "$D" + std::to_string(j - 1));
    });
    skip([&] { app.ActiveSheet().Range("B2").Select(); });
    skip([&] { app.setCalculation(xl::CalculationAutomatic); });
    skip([&] { workbook::protectSheet(app.ActiveSheet()); });
    cx.releaseExcel();
}

} // namespace tables
