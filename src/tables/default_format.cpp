#include "tables/default_format.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <array>
#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::valueOr;
using workbook::GetTableSetting;
using workbook::WorkbookKind;

namespace {

constexpr long kModelRow = 8;
// The band ends where a table of 25-row pages has its total row, whatever K says.
constexpr long kRowsPerPage = 25;

constexpr std::array kGridBorders{xl::EdgeLeft,  xl::EdgeTop,        xl::EdgeBottom,
                                  xl::EdgeRight, xl::InsideVertical, xl::InsideHorizontal};

// Row 8's look, property by property; a property that cannot be read or set is skipped alone.
void copyModelFormat(const xl::Application& app, const std::string& column, const std::string& bandEnd)
{
    const auto model = [&] { return app.Range(column + std::to_string(kModelRow)); };
    const auto band = [&] { return app.Range(column + "9:" + column + bandEnd); };
    skip([&] { band().Font().setName(vb::CStr(model().Font().Name())); });
    skip([&] { band().Font().setFontStyle(model().Font().FontStyle()); });
    skip([&] { band().Font().setSize(vb::CDbl(model().Font().Size())); });
    skip([&] { band().setNumberFormatLocal(vb::CStr(model().NumberFormatLocal())); });
    skip([&] { band().setHorizontalAlignment(vb::CLng(model().HorizontalAlignment())); });
    skip([&] { band().setVerticalAlignment(vb::CLng(model().VerticalAlignment())); });
    skip([&] { band().setShrinkToFit(true); });
    skip([&] { band().setLocked(false); });
}

void drawGrid(const xl::Application& app, const std::string& address)
{
    const auto border = [&](long index) { return app.Range(address).Borders(index); };
    skip([&] { border(xl::DiagonalDown).setLineStyle(xl::None); });
    skip([&] { border(xl::DiagonalUp).setLineStyle(xl::None); });
    for (long index : kGridBorders) {
        skip([&] { border(index).setLineStyle(xl::Continuous); });
        skip([&] { border(index).setWeight(xl::Thin); });
        skip([&] { border(index).setColorIndex(xl::ColorIndexAutomatic); });
    }
}

} // namespace

void ApplyDefaultFormat(shell::Context& cx)
{
    xl::Application app;
    if (!skip([&] { app = cx.attachExcel(); })) return;
    if (holds([&] {
            return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, WorkbookKind::Letter) ||
                   workbook::hasKind(app, WorkbookKind::Declaration) ||
                   workbook::hasKind(app, WorkbookKind::Summary);
        }))
        return;
    if (holds([&] { return workbook::refusedByNot(GetTableSetting(cx, "j")); })) return;

    const std::string last =
        valueOr([&] { return vb::UCase(vb::CStr(GetTableSetting(cx, "l"))); }, std::string());
    // A page count that cannot be read leaves no end row: the addresses that need it fail, rather
    // than reaching back over row 8 as "A9:A8" would.
    const std::string bandEnd = valueOr(
        [&] {
            return std::to_string(kModelRow +
                                  kRowsPerPage * static_cast<long>(vb::CLng(GetTableSetting(cx, "i"))));
        },
        std::string("0"));

    skip([&] { workbook::unprotectSheet(app.ActiveSheet()); });
    // The column count comes from the first character of L; a setting that does not start with a
    // letter gives no columns (and a grid address that fails).
    const char first = last.empty() ? '\0' : last.front();
    if (first >= 'A' && first <= 'Z')
        for (char c = 'A'; c <= first; ++c)
            copyModelFormat(app, std::string(1, c), bandEnd);
    drawGrid(app, "a" + std::to_string(kModelRow) + ":" + last + bandEnd);
    skip([&] { workbook::protectSheet(app.ActiveSheet()); });
    cx.releaseExcel();
}

} // namespace tables
