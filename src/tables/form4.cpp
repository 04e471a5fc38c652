/*
 * Form4 fills its list from offeredTables when it opens. 确定 writes the selected entries as batch
 * marks and then numbers the marked tables. 全部 toggles every entry. Each button closes the dialog
 * except 全部. When Excel cannot be attached, the list stays empty and 确定 only closes.
 */
#include "tables/form4.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/batch_marks.h"
#include "tables/numbering.h"
#include "workbook/project.h"

#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::skip;

Form4::Form4(shell::Context& cx) : Form("Form4"), cx_(cx)
{
    setCaption("填充序号");
    setClientSize(5145, 4200);
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
}

void Form4::Form_Initialize()
{
    xl::Application app;
    if (!skip([&] { app = cx_.attachExcel(); })) return;
    for (const auto& name : offeredTables(app))
        List1.addItem(name);
}

void Form4::Command2_Click()
{
    if (List1.listCount() == 0) return;
    // The first entry decides the toggle: if it is selected, every entry is cleared; otherwise
    // every entry is selected.
    const bool select = !List1.selected(0);
    for (int i = 0; i < List1.listCount(); ++i)
        List1.setSelected(i, select);
}

void Form4::Command3_Click()
{
    unload();
}

void Form4::Command1_Click()
{
    xl::Application app;
    // The marks are written before numbering runs. Without Excel, neither step happens and the
    // dialog just closes.
    if (skip([&] { app = cx_.attachExcel(); })) {
        writeBatchMarks(app, List1);
        NumberMarkedTables(cx_);
    }
    unload();
}

} // namespace tables
