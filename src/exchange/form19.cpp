#include "exchange/form19.h"

#include "exchange/transfer.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/openers.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>

namespace exchange {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;
using workbook::isBlank;

namespace {

constexpr long kFirstOffered = 9; // rows 4 to 8 of the list are not offered

const char* const kNotStandardMsg = "非标准项目表！或者标准项目表没有打开。请打开标准项目在试用本功能。 ";
const char* const kListDiffersMsg = "当前工作簿的评估表与导出列表不一致，请重新打开本功能。";
const char* const kContinueQuestion = "系统已经成功的导出数据，是否继续导出其他科目数据？";

std::string cellAt(const char* column, long row)
{
    return column + std::to_string(row);
}

// "cs"!A1 holds "国有评估"; a workbook that cannot be read is refused.
bool refusesWorkbook(const xl::Application& app)
{
    return holds([&] { return !hasKind(app, workbook::WorkbookKind::Standard); });
}

} // namespace

Form19::Form19(shell::Context& cx) : Form("Form19"), cx_(cx)
{
    setCaption("导出数据(分工协作)");
    setClientSize(5025, 3900);
    setTabOrder({&Command1, &List1, &Command2, &Command3});
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
}

void Form19::Form_Initialize()
{
    xl::Application app;
    skip([&] { app = cx_.attachExcel(); });
    if (refusesWorkbook(app)) {
        cx_.ui().msgBox(kNotStandardMsg, forms::vbOKOnly | forms::vbInformation, std::string(workbook::kPromptTitle));
        unload();
        cx_.releaseExcel();
        return;
    }
    if (holds([&] { return app.ActiveSheet().Name() != workbook::kParamSheet; }))
        skip([&] { workbook::paramSheet(app).Select(); });
    skip([&] {
        const long last = vb::CLng(workbook::settingsCell(app, "B3")) - 2;
        auto params = workbook::paramSheet(app);
        for (long r = kFirstOffered; r <= last; ++r) {
            const Variant name = params.Range(cellAt("B", r)).Value();
            if (isBlank(name)) break;
            List1.addItem(vb::CStr(name));
            List1.setSelected(List1.listCount() - 1, !isBlank(params.Range(cellAt("F", r)).Value()));
        }
    });
}

void Form19::Command2_Click()
{
    if (List1.listCount() == 0) return;
    const bool tick = !List1.selected(0);
    for (int i = 0; i < List1.listCount(); ++i)
        List1.setSelected(i, tick);
}

void Form19::Command3_Click()
{
    unload();
}

bool Form19::listMatches(const xl::Application& app)
{
    return office::valueOr(
        [&] {
            auto params = workbook::paramSheet(app);
            for (int k = 0; k < List1.listCount(); ++k)
                if (!workbook::sameText(params.Range(cellAt("B", k + kFirstOffered)).Value(), List1.list(k)))
                    return false;
            return true;
        },
        false);
}

void Form19::Command1_Click()
{
    // Without an office the boundary ends the click.
    xl::Application app = cx_.attachExcel();

    // The ticks go into whatever workbook is active now: it must still be a project listing the
    // same tables in the same rows, or they would rewrite another project's marks.
    if (refusesWorkbook(app)) {
        cx_.ui().msgBox(kNotStandardMsg, forms::vbOKOnly | forms::vbInformation, std::string(workbook::kPromptTitle));
        unload();
        return;
    }
    if (!listMatches(app)) {
        cx_.ui().msgBox(kListDiffersMsg, forms::vbOKOnly | forms::vbInformation, std::string(workbook::kPromptTitle));
        unload();
        return;
    }

    std::string sourceName;
    skip([&] { sourceName = app.ActiveWorkbook().Name(); });
    if (holds([&] { return app.ActiveSheet().Name() != workbook::kParamSheet; }))
        skip([&] { workbook::paramSheet(app).Select(); });
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { workbook::unprotectSheet(workbook::paramSheet(app)); });
    skip([&] { workbook::unprotectWorkbook(app.ActiveWorkbook()); });
    for (int k = 0; k < List1.listCount(); ++k) {
        const long r = k + kFirstOffered;
        const bool ticked = List1.selected(k);
        skip([&] { workbook::paramSheet(app).Range(cellAt("F", r)).setValue(ticked ? "√" : ""); });
        skip([&] { workbook::paramSheet(app).Range(cellAt("B", r)).Font().setColorIndex(ticked ? 3 : 1); });
        skip([&] {
            auto params = workbook::paramSheet(app);
            const bool marked = !isBlank(params.Range(cellAt("F", r)).Value());
            app.ActiveWorkbook().Worksheets(params.Range(cellAt("B", r)).Value()).setVisible(marked);
        });
    }
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { workbook::protectSheet(workbook::paramSheet(app)); });
    skip([&] { workbook::protectWorkbook(app.ActiveWorkbook()); });
    hide();

    // Without a new workbook the source would be its own target.
    if (!workbook::NewProjectWorkbook(cx_)) {
        ShowProjectTemplateMissing(cx_);
        unload();
        cx_.releaseExcel();
        return;
    }
    const auto missing = TransferProjectTables(cx_, sourceName, TransferVariant::Export, true);
    ShowTablesNotTransferred(cx_, missing);

    const int answer = cx_.ui().msgBox(kContinueQuestion,
                                       forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2, "通知");
    if (answer != forms::vbYes) {
        unload();
        cx_.releaseExcel();
        return;
    }
    skip([&] { app.Windows(sourceName).Activate(); });
    show(forms::vbModeless);
}

void ShowExportDialog(shell::Context& cx)
{
    cx.ui().show<Form19>(forms::vbModeless, cx);
}

} // namespace exchange
