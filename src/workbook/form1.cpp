#include "workbook/form1.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <string>

namespace workbook {

namespace vb = office::vb;
using office::holds;
using office::skip;
using office::Variant;

namespace {

constexpr int kFirstRow = 4;

std::string rowText(int row)
{
    return std::to_string(row);
}

} // namespace

Form1::Form1(shell::Context& cx) : Form("Form1"), cx_(cx)
{
    setCaption("选择评估表");
    setClientSize(5145, 4200);
    Check1.onClick([this] { Check1_Click(); });
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
}

void Form1::Form_Initialize()
{
    xl::Application app;
    if (!skip([&] { app = cx_.attachExcel(); })) return;
    skip([&] { listedFrom_ = app.ActiveWorkbook().FullName(); });
    if (holds([&] { return app.ActiveSheet().Name() != kParamSheet; }))
        skip([&] { paramSheet(app).Select(); });
    skip([&] {
        const long last = vb::CLng(settingsCell(app, "B3"));
        auto params = paramSheet(app);
        for (int r = kFirstRow; r <= last; ++r) {
            const Variant name = params.Range("B" + rowText(r)).Value();
            if (isBlank(name)) break;
            List1.addItem(vb::CStr(name));
            if (!isBlank(params.Range("F" + rowText(r)).Value()))
                List1.setSelected(List1.listCount() - 1, true);
        }
    });
}

bool Form1::stillOnListedWorkbook(const xl::Application& app) const
{
    return office::valueOr(
        [&] { return !listedFrom_.empty() && app.ActiveWorkbook().FullName() == listedFrom_; }, false);
}

void Form1::Check1_Click()
{
    xl::Application app;
    if (!skip([&] { app = cx_.attachExcel(); })) return;
    if (!stillOnListedWorkbook(app)) {
        unload();
        return;
    }
    skip([&] {
        const long last = vb::CLng(settingsCell(app, "B3"));
        auto settings = settingsSheet(app);
        for (int i = 0; i < List1.listCount() && i + kFirstRow <= last; ++i)
            List1.setSelected(i, !isBlank(settings.Range("U" + rowText(i + kFirstRow)).Value()));
    });
}

void Form1::Command2_Click()
{
    if (List1.listCount() == 0) return;
    const bool select = !List1.selected(0);
    for (int i = 0; i < List1.listCount(); ++i)
        List1.setSelected(i, select);
}

void Form1::Command3_Click()
{
    unload();
}

void Form1::Command1_Click()
{
    xl::Application app;
    if (!skip([&] { app = cx_.attachExcel(); })) {
        unload();
        return;
    }
    if (!stillOnListedWorkbook(app)) {
        unload();
        return;
    }
    if (holds([&] { return app.ActiveSheet().Name() != kParamSheet; }))
        skip([&] { paramSheet(app).Select(); });
    skip([&] { app.setScreenUpdating(false); });
    skip([&] { unprotectSheet(app.ActiveSheet()); });
    skip([&] { unprotectWorkbook(app.ActiveWorkbook()); });
    for (int i = 0; i < List1.listCount(); ++i) {
        const std::string r = rowText(i + kFirstRow);
        const bool inUse = List1.selected(i);
        skip([&] { app.ActiveSheet().Range("F" + r).setValue(inUse ? "√" : ""); });
        skip([&] { app.ActiveSheet().Range("B" + r).Font().setColorIndex(inUse ? 3 : 1); });
        skip([&] {
            auto params = app.ActiveSheet();
            const bool marked = !isBlank(params.Range("F" + r).Value());
            app.ActiveWorkbook().Worksheets(params.Range("B" + r).Value()).setVisible(marked);
        });
    }
    skip([&] { app.setScreenUpdating(true); });
    skip([&] { protectSheet(app.ActiveSheet()); });
    skip([&] { protectWorkbook(app.ActiveWorkbook()); });
    unload();
    skip([&] { app.setVisible(true); });
}

} // namespace workbook
