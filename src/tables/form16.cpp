#include "tables/form16.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/navigation.h"
#include "workbook/project.h"

#include <exception>
#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::skip;

namespace {

constexpr long kFirstListRow = 4;

// The selected entry (the first when none is) goes to the end of the other list.
void moveOne(forms::ListBox& from, forms::ListBox& to)
{
    if (from.listCount() == 0) return;
    const int index = from.listIndex() < 0 ? 0 : from.listIndex();
    to.addItem(from.list(index));
    from.removeItem(index);
}

void moveAll(forms::ListBox& from, forms::ListBox& to)
{
    const int n = from.listCount();
    for (int i = 0; i < n; ++i)
        to.addItem(from.list(i));
    for (int i = 0; i < n; ++i)
        from.removeItem(0);
}

} // namespace

Form16::Form16(shell::Context& cx) : Form("Form16"), cx_(cx)
{
    setCaption("打印");
    setClientSize(6495, 4620);
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command5.onClick([this] { Command5_Click(); });
    Command6.onClick([this] { Command6_Click(); });
    Command7.onClick([this] { Command7_Click(); });
}

void Form16::Form_Initialize()
{
    try {
        const auto app = cx_.attachExcel();
        const long last = vb::CLng(workbook::settingsCell(app, "B3"));
        const auto params = workbook::paramSheet(app);
        for (long r = kFirstListRow; r <= last; ++r) {
            const std::string row = std::to_string(r);
            if (!workbook::isBlank(params.Range("F" + row).Value()))
                List1.addItem(vb::CStr(params.Range("B" + row).Value()));
        }
        // With no table in use the dialog opens empty, only 预览 and 取消 to press.
        if (List1.listCount() > 0) List1.setListIndex(0);
    } catch (const std::exception&) {
    }
    RefreshButtons();
}

void Form16::RefreshButtons()
{
    for (auto* button : {&Command1, &Command5, &Command6, &Command7, &Command3})
        button->setEnabled(true);
    if (List1.listCount() == 0) {
        Command1.setEnabled(false);
        Command5.setEnabled(false);
    }
    if (List2.listCount() == 0) {
        Command6.setEnabled(false);
        Command7.setEnabled(false);
        Command3.setEnabled(false);
    }
}

void Form16::Command1_Click()
{
    moveOne(List1, List2);
    RefreshButtons();
}

void Form16::Command6_Click()
{
    moveOne(List2, List1);
    RefreshButtons();
}

void Form16::Command5_Click()
{
    moveAll(List1, List2);
    RefreshButtons();
}

void Form16::Command7_Click()
{
    moveAll(List2, List1);
    RefreshButtons();
}

void Form16::Command2_Click()
{
    const auto app = cx_.attachExcel();
    hide();
    // A sheet renamed or deleted since the list was filled is passed over, so that the dialog
    // always comes back.
    for (const auto& name : List2.items())
        skip([&] { app.Worksheets(name).PrintPreview(); });
    show(forms::vbModeless);
    workbook::GoToParamSheet(cx_);
}

void Form16::Command3_Click()
{
    xl::Application app;
    skip([&] { app = cx_.attachExcel(); });
    skip([&] { hide(); });
    for (const auto& name : List2.items()) {
        // A sheet that cannot be made active is not printed.
        if (!skip([&] { app.Worksheets(name).Select(); })) continue;
        skip([&] { app.Worksheets(name).PrintOut(1, true); });
    }
    unload();
}

void Form16::Command4_Click()
{
    unload();
}

} // namespace tables
