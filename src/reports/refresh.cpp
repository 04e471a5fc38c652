#include "reports/refresh.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "reports/placeholders.h"

#include <optional>

namespace reports {

using office::skip;
using office::Variant;

namespace {

std::string cellText(const office::xl::Worksheet& sheet, const char* cell)
{
    return office::vb::CStr(sheet.Range(cell).Value());
}

// What tells the three refreshes apart.
struct Refresh
{
    const char* templateName;
    const char* headerBookmark; // nullptr: no page header, no table, no final bookmark
    bool table;
    const char* what; // in the message when no document could be made
    const char* completion;
    bool releaseAtEnd; // WordApp and ExcelApp emptied at the end
};

constexpr Refresh kReport{"BG.dot", "index_16", true, "评估报告", kReportRefreshed, true};
constexpr Refresh kDescription{"SM.dot", "index_4", false, "评估说明", kDescriptionRefreshed, true};
constexpr Refresh kBuildings{
    "FWBG.dot", nullptr, false, "房屋建筑物评估", "房屋建筑物评估刷新完毕！请及时进行保存。", false};

void refresh(shell::Context& cx, const Refresh& r)
{
    skip([&] { cx.attachExcel(); });
    bool allowed = false;
    skip([&] { allowed = refreshAllowed(cx.excelApp()); });
    if (!allowed) {
        cx.ui().msgBox(kRefusal, forms::vbInformation, "提示");
        return;
    }
    std::optional<office::wd::Application> word;
    skip([&] { word = cx.startWord(); });
    bool made = false;
    if (word) {
        made = skip([&] { word->Documents().Add(cx.programFile(r.templateName)); });
        skip([&] { word->setVisible(true); });
    }
    if (made) {
        const Binding b = applicationBinding(cx, *word);
        replacePlaceholders(b);
        if (r.headerBookmark) {
            writeHeaderTextStep1(b, r.headerBookmark);
            if (r.table) fillReportTable(b);
            writeHeaderTextSteps2To6(b);
            skip([&] { word->Selection().GoTo(office::wd::GoToBookmark, "index_1"); });
        }
        cx.ui().msgBox(r.completion, forms::vbInformation, "提示");
    } else {
        // Without a document nothing was refreshed: saying so beats a completion message.
        cx.ui().msgBox(std::string("对不起！无法用模板“") + r.templateName + "”新建文档，" + r.what +
                           "无法刷新！",
                       forms::vbExclamation, "提示");
    }
    if (r.releaseAtEnd) {
        cx.releaseWord();
        cx.releaseExcel();
    }
}

void newDocument(shell::Context& cx, const char* templateName)
{
    std::optional<office::wd::Application> word;
    try {
        word = cx.office().attachWord();
    } catch (const std::exception&) {
        cx.ui().msgBox("没有打开的Word，请打开的WORD文档才能继续！", forms::vbInformation);
        return;
    }
    skip([&] { word->Documents().Add(cx.programFile(templateName)); });
}

} // namespace

bool isRefreshableProject(const office::xl::Workbook& wb)
{
    const auto cs = wb.Worksheets("cs");
    if (cellText(cs, "d1") != "苇舟评估") return false;
    const std::string b1 = cellText(cs, "b1"), a1 = cellText(cs, "a1");
    if (b1 == "询证函" || a1 == "汇总") return false;
    return office::skip([&] { wb.Sheets("bg"); });
}

bool refreshAllowed(const office::xl::Application& app)
{
    return office::valueOr([&] { return isRefreshableProject(app.ActiveWorkbook()); }, false);
}

Binding applicationBinding(shell::Context& cx, const office::wd::Application& word)
{
    Binding b;
    readFromSheet(b, [&cx] { return cx.excelApp().Sheets("bg"); });
    b.selection = [word] { return word.Selection(); };
    b.document = [word] { return word.ActiveDocument(); };
    b.window = [word] { return word.ActiveWindow(); };
    return b;
}

void RefreshNewReport(shell::Context& cx)
{
    refresh(cx, kReport);
}
void RefreshNewDescription(shell::Context& cx)
{
    refresh(cx, kDescription);
}
void RefreshBuildingReport(shell::Context& cx)
{
    refresh(cx, kBuildings);
}

void NewReportDocument(shell::Context& cx)
{
    newDocument(cx, "BG.dot");
}
void NewDescriptionDocument(shell::Context& cx)
{
    newDocument(cx, "SM.dot");
}
void NewAppraisalMattersDocument(shell::Context& cx)
{
    newDocument(cx, "关于进行资产评估有关事项的说明.dot");
}

} // namespace reports
