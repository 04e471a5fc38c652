#include "workbook/openers.h"

#include "office/automation/failure.h"
#include "office/excel/constants.h"

#include <fnmatch.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace workbook {

namespace fs = std::filesystem;
namespace xl = office::xl;
using office::skip;

namespace {

constexpr long kAutoOpen = 1; // xlAutoOpen

// Steps 1 to 3 of every opener, each failing step skipped. Gives the new workbook when the open
// succeeded. A failed attach leaves ExcelApp as it was; used while empty it starts a new instance,
// and the template opens there.
std::optional<xl::Workbook> openTemplateSkippingFailures(shell::Context& cx, std::string_view templateFile)
{
    skip([&] { cx.attachExcel(); });
    std::optional<xl::Workbook> made;
    skip([&] { made = cx.excelApp().Workbooks().Open(cx.programFile(templateFile)); });
    skip([&] { cx.excelApp().setVisible(true); });
    return made;
}

// Steps 1 to 3 without a handler: the first failure goes to the caller.
void openTemplate(shell::Context& cx, std::string_view templateFile)
{
    auto app = cx.attachExcel();
    app.Workbooks().Open(cx.programFile(templateFile));
    app.setVisible(true);
}

bool isHiddenName(const std::string& name)
{
    return name.starts_with('.');
}

bool isPlainFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec) && !isHiddenName(path.filename().string());
}

} // namespace

bool NewProjectWorkbook(shell::Context& cx)
{
    bool made = false;
    try {
        auto app = cx.attachExcel();
        app.Workbooks().Open(cx.programFile("评估项目表.xlt"));
        made = true;
        app.setVisible(true);
    } catch (const std::exception&) {
    }
    return made;
}

void NewMarketApproachWorkbook(shell::Context& cx)
{
    openTemplateSkippingFailures(cx, "市场法.xlt");
}

void NewIncomeApproachWorkbook(shell::Context& cx)
{
    openTemplateSkippingFailures(cx, "收益法.xlt");
}

void NewDeclarationWorkbook(shell::Context& cx)
{
    // The macros run in the workbook just made only: when the open failed, the active workbook is
    // whatever the user had open, and its macros are not ours to run.
    if (auto made = openTemplateSkippingFailures(cx, "苇舟申报表.xlt"))
        skip([&] { made->RunAutoMacros(kAutoOpen); });
}

void NewChecklistWorkbook(shell::Context& cx)
{
    openTemplateSkippingFailures(cx, "资料清单.xlt");
}

void NewSurveyCalcWorkbook(shell::Context& cx)
{
    openTemplate(cx, "勘察计算.xlt");
}

void NewRealEstateCostWorkbook(shell::Context& cx)
{
    openTemplate(cx, "房地产成本法计算表.xlt");
}

void OpenExistingWorkbook(shell::Context& cx)
{
    skip([&] { cx.attachExcel(); });
    skip([&] { cx.excelApp().setVisible(true); });
    skip([&] { cx.excelApp().Dialogs(xl::DialogOpen).Show(); });
}

bool CheckFileExists(const std::string& path)
{
    if (path.empty() || path.ends_with('/')) return false;
    const fs::path p(path);
    const std::string pattern = p.filename().string();
    if (pattern.find_first_of("*?") == std::string::npos) return isPlainFile(p);

    std::error_code ec;
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0 && isPlainFile(it->path())) return true;
    }
    return false;
}

} // namespace workbook
