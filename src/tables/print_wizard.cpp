#include "tables/print_wizard.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/form16.h"
#include "tables/headers_footers.h"
#include "tables/subtotals.h"
#include "workbook/project.h"

#include <optional>
#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using workbook::WorkbookKind;

namespace {

constexpr long kFirstListRow = 4;
// The row bound of the fix when it runs on its own from the menu.
constexpr long kFixRowBound = 92;
const std::string kLf = "\n";
const std::string kWizardTitle = "打印向导";
const std::string kStepOneTitle = "打印向导之一";

std::string startQuestion()
{
    return "套打评估明细表即将开始。但在套打评估表之前,本程序将要进行必要的准备工作。是否继续？" + kLf + kLf +
           "点“是”根据提示进行下一步；" + kLf + kLf + "点“否”取消打印。" + kLf;
}

std::string stepOneQuestion(const std::string& edition)
{
    return "经过检测，发现您目前使用的EXCEL是" + edition +
           "版本,打印时页眉页脚将出现错位现象，因此系统将进行必要的修正，这需要占用您几秒钟的时间。" + kLf +
           kLf + "点“是”系统将自动进行修正（推荐）；" + kLf + kLf + "点“否”忽略本项修正，进入下一步。" + kLf;
}

std::string stepOneNotice(const std::string& edition)
{
    return "经过检测，发现您目前使用的EXCEL是" + edition +
           "版本,"
           "在打印时页眉页脚将出现错位现象，因此系统将进行必要的修正，这需要占用您几秒钟的时间。点击确定系统"
           "将自动进行修正。";
}

std::string stepTwoQuestion()
{
    return "本步骤将对已显示的评估表全部进行添加小计，为了更好的打印效果这很有必要。" + kLf + kLf +
           "是否进行下一步？" + kLf + kLf + "点“是”全部进行添加小计（推荐）；" + kLf + kLf +
           "点“否”忽略本项操作，进入下一步。" + kLf;
}

std::string stepThreeQuestion()
{
    return "本步骤将对已显示的评估表全部进行刷新数据，为了更好的打印效果这很有必要。" + kLf + kLf +
           "即将参数页所有基本项目信息全部刷新至页眉页脚。是否进行下一步？" + kLf + kLf +
           "点“是”进行参数刷新（推荐）；" + kLf + kLf + "点“否”忽略本项操作，进入下一步。" + kLf;
}

// The edition whose header and footer placement needs the fix, by Application.Version.
std::optional<std::string> editionNeedingFix(const std::string& version)
{
    if (version == "12.0") return "EXCEL2007";
    if (version == "14.0") return "EXCEL2010";
    return std::nullopt;
}

// Application.Version of a separate instance made for the question alone; "" when none can be
// made. The instance is dropped with the returned text.
std::string versionOfNewInstance(shell::Context& cx)
{
    return office::valueOr([&] { return cx.office().create().Version(); }, std::string());
}

bool attached(shell::Context& cx, xl::Application& app)
{
    return skip([&] { app = cx.attachExcel(); });
}

void fixHeaderFooterPlacement(const xl::Application& app, long lastRow)
{
    for (long r = kFirstListRow; r <= lastRow; ++r) {
        const std::string row = std::to_string(r);
        if (holds([&] { return workbook::isBlank(workbook::paramSheet(app).Range("B" + row).Value()); }))
            break;
        std::string name;
        skip([&] { name = vb::CStr(workbook::paramSheet(app).Range("B" + row).Value()); });
        if (holds(
                [&] { return !workbook::sameText(workbook::paramSheet(app).Range("F" + row).Value(), "√"); }))
            continue;
        // When the table cannot be made active, the sheet active before (参数 or the table fixed
        // last) must not take its settings.
        if (!skip([&] { app.Worksheets(name).Select(); })) continue;
        skip([&] { app.ActiveSheet().PageSetup().setScaleWithDocHeaderFooter(true); });
        skip([&] { app.ActiveSheet().PageSetup().setAlignMarginsHeaderFooter(false); });
    }
}

void showPrintList(shell::Context& cx)
{
    cx.ui().show<Form16>(forms::vbModeless, cx);
}

} // namespace

void RunPrintWizard(shell::Context& cx)
{
    RunPrintWizard(cx, AddAllPageSubtotals);
}

void RunPrintWizard(shell::Context& cx, const shell::Command& addAllPageSubtotals)
{
    xl::Application app;
    attached(cx, app);
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) {
        workbook::ShowNonStandardProjectMsg(cx);
        return;
    }
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); })) {
        showPrintList(cx);
        return;
    }
    if (holds([&] {
            return workbook::hasKind(app, WorkbookKind::Letter) ||
                   workbook::hasKind(app, WorkbookKind::Summary);
        })) {
        cx.ui().msgBox("当前表不提供套打功能，请使用Excel自带的打印功能进行打印！", forms::vbOKOnly,
                       std::string(workbook::kPromptTitle));
        return;
    }
    skip([&] { workbook::paramSheet(app).Select(); });
    if (holds([&] { return vb::CDbl(workbook::settingsCell(app, "A3")) <= 0; })) {
        cx.ui().msgBox("所有评估表格全部处于隐藏状态，打印无法继续！请将拟打印的表格处于显示状态在进行打印。",
                       forms::vbExclamation, "通知");
        skip([&] { app.setScreenUpdating(true); });
        return;
    }
    if (cx.ui().msgBox(startQuestion(), forms::vbYesNo | forms::vbQuestion, kWizardTitle) == forms::vbNo)
        return;

    if (const auto edition = editionNeedingFix(versionOfNewInstance(cx))) {
        if (cx.ui().msgBox(stepOneQuestion(*edition), forms::vbYesNo, kStepOneTitle) == forms::vbYes) {
            std::optional<long> lastRow;
            skip([&] { lastRow = vb::CLng(workbook::settingsCell(app, "B3")); });
            if (lastRow) fixHeaderFooterPlacement(app, *lastRow);
        }
    }
    AskAddAllSubtotals(cx, addAllPageSubtotals);
    AskRefreshHeadersFooters(cx);
    showPrintList(cx);
}

void AskAddAllSubtotals(shell::Context& cx, const shell::Command& addAllPageSubtotals)
{
    xl::Application app;
    attached(cx, app);
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) {
        workbook::ShowNonStandardProjectMsg(cx);
        return;
    }
    if (cx.ui().msgBox(stepTwoQuestion(), forms::vbYesNo, "打印向导之二") != forms::vbYes) return;
    skip([&] { addAllPageSubtotals(cx); });
    skip([&] { workbook::paramSheet(cx.excelApp()).Select(); });
}

void AskRefreshHeadersFooters(shell::Context& cx)
{
    xl::Application app;
    attached(cx, app);
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) {
        workbook::ShowNonStandardProjectMsg(cx);
        return;
    }
    if (cx.ui().msgBox(stepThreeQuestion(), forms::vbYesNo, "打印向导之三") != forms::vbYes) return;
    skip([&] { UpdateHeadersFooters(cx); });
}

void FixHeaderFooterForExcelVersion(shell::Context& cx)
{
    xl::Application app;
    attached(cx, app);
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) {
        cx.ui().msgBox("非标准评估项目表!无法继续。", forms::vbExclamation);
        return;
    }
    const std::string version = versionOfNewInstance(cx);
    if (const auto edition = editionNeedingFix(version)) {
        cx.ui().msgBox(stepOneNotice(*edition), forms::vbOKOnly);
        fixHeaderFooterPlacement(app, kFixRowBound);
    } else if (!version.empty() && vb::Val(version) <= 11) {
        cx.ui().msgBox("当前表格版本为EXCEL2003或更低版本，无需任何修正。", forms::vbOKOnly);
    }
}

} // namespace tables
