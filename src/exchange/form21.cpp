#include "exchange/form21.h"

#include "exchange/import.h"
#include "office/automation/failure.h"
#include "workbook/project.h"

namespace exchange {

namespace xl = office::xl;
using office::holds;
using office::skip;

namespace {

// Refuses an active workbook that is not a standard project; otherwise lists every other open
// workbook in the office's order. Returns false when refused (the caller unloads).
bool listOtherWorkbooks(shell::Context& cx, forms::ListBox& list)
{
    xl::Application app;
    skip([&] { app = cx.attachExcel(); });
    if (holds([&] { return !workbook::hasKind(app, workbook::WorkbookKind::Standard); })) {
        cx.ui().msgBox("非标准项目表！或者拟导入标准项目没有打开。 ", forms::vbOKOnly | forms::vbInformation,
                       std::string(workbook::kPromptTitle));
        return false;
    }
    skip([&] {
        const std::string active = app.ActiveWorkbook().Name();
        auto books = app.Workbooks();
        const long count = books.Count();
        for (long i = 1; i <= count; ++i) {
            const std::string name = books.Item(i).Name();
            if (name != active) list.addItem(name);
        }
    });
    return true;
}

std::vector<std::string> tickedEntries(const forms::ListBox& list)
{
    std::vector<std::string> ticked;
    for (int i = 0; i < list.listCount(); ++i)
        if (list.selected(i)) ticked.push_back(list.list(i));
    return ticked;
}

} // namespace

Form21::Form21(shell::Context& cx) : Form("Form21"), cx_(cx)
{
    setCaption("导入数据");
    setClientSize(4800, 3870);
    setTabOrder({&List1, &Command1, &Command2, &Label1, &Label2});
    Label1.setFont({"微软雅黑"});
    Label2.setFont({"微软雅黑"});
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
}

void Form21::Form_Initialize()
{
    Label1.setTransparent(true);
    Label2.setTransparent(true);
    Label1.setCaption("");
    Label2.setCaption("");
    if (!listOtherWorkbooks(cx_, List1)) {
        unload();
        cx_.releaseExcel();
    }
}

void Form21::Command2_Click()
{
    unload();
}

void Form21::Command1_Click()
{
    auto app = cx_.attachExcel(); // without an office the boundary ends the click
    std::string target;
    skip([&] { target = app.ActiveWorkbook().Name(); });
    const auto sources = tickedEntries(List1);
    if (!checkImportSources(cx_, sources, target)) return;
    cx_.ui().load<form15>();

    const TransferProgress labels{[this](const std::string& table) {
                                      Label1.setCaption("正在导入:");
                                      Label2.setCaption(table);
                                  },
                                  [this] {
                                      Label1.setCaption("");
                                      Label2.setCaption("正在完成…");
                                  }};
    std::vector<std::string> missing;
    for (const auto& source : sources) {
        if (targetHoldsData(cx_))
            appendImport(cx_, source, target, &labels, missing);
        else
            addMissing(missing, TransferProjectTables(cx_, source, TransferVariant::FirstImport, true, &labels));
    }
    ShowTablesNotTransferred(cx_, missing);
    unload();
    cx_.releaseExcel();
}

form15::form15() : Form("form15")
{
    setCaption(" 数据正在导入......");
    setClientSize(4695, 1920);
}

void form15::Form_Load()
{
    Label1.setTransparent(true);
    Label2.setTransparent(true);
}

Form22::Form22(shell::Context& cx) : Form("Form22"), cx_(cx)
{
    setCaption("导入");
    setClientSize(4680, 3855);
    setTabOrder({&Command1, &List1, &Command2});
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
}

void Form22::Form_Initialize()
{
    if (!listOtherWorkbooks(cx_, List1)) {
        unload();
        cx_.releaseExcel();
    }
}

void Form22::Command2_Click()
{
    unload();
    cx_.releaseExcel();
}

void Form22::Command1_Click()
{
    auto app = cx_.attachExcel();
    std::string target;
    skip([&] { target = app.ActiveWorkbook().Name(); });
    const auto sources = tickedEntries(List1);
    if (!checkImportSources(cx_, sources, target)) return;

    std::vector<std::string> missing;
    for (const auto& source : sources) {
        skip([&] { workbook::paramSheet(app).Select(); });
        if (targetHoldsData(cx_))
            appendImportOfSecondDialog(cx_, source, missing);
        else
            addMissing(missing, TransferProjectTables(cx_, source, TransferVariant::FirstImport, true));
    }
    ShowTablesNotTransferred(cx_, missing);
    unload();
    cx_.releaseExcel();
}

void ShowImportDialog(shell::Context& cx)
{
    cx.ui().show<Form21>(forms::vbModeless, cx);
}

void ShowSecondImportDialog(shell::Context& cx)
{
    cx.ui().show<Form22>(forms::vbModeless, cx);
}

} // namespace exchange
