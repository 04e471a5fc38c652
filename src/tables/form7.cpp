/*
 * Form7 opens by making Excel visible and listing the 参数!B name of each row from 9 to 89 whose
 * settings column C holds "√". 确定 clears 参数!AA6:AA89, puts "√" in AA at the row of each selected
 * name, then prefills the marked tables. 全部 selects or clears all entries, and 取消 closes.
 */
#include "tables/form7.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/quick_appraisal.h"
#include "workbook/project.h"

#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::Variant;

namespace {

constexpr long kFirstOfferedRow = 9;
constexpr long kLastOfferedRow = 89;

} // namespace

Form7::Form7(shell::Context& cx) : Form("Form7"), cx_(cx)
{
    setCaption("快速评估");
    setClientSize(5145, 4200);
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
}

void Form7::Form_Initialize()
{
    xl::Application app;
    if (!skip([&] { app = cx_.attachExcel(); })) return;
    skip([&] { app.setVisible(true); });
    // Each row is read in its own skip, so a row that cannot be read drops only that entry.
    for (long r = kFirstOfferedRow; r <= kLastOfferedRow; ++r) {
        const std::string row = std::to_string(r);
        skip([&] {
            if (workbook::sameText(workbook::settingsCell(app, "C" + row), "√"))
                List1.addItem(vb::CStr(workbook::paramSheet(app).Range("B" + row).Value()));
        });
    }
}

void Form7::Command1_Click()
{
    xl::Application app;
    if (skip([&] { app = cx_.attachExcel(); })) {
        // "参数" stays protected: the marks reach only its unlocked cells AA6:AA89.
        skip([&] { workbook::paramSheet(app).Range("AA6:AA89").setValue(""); });
        // Earlier marks are cleared first, so only this selection stays marked. A name listed
        // twice is marked only at its first row, because Match with 0 takes the first exact match.
        for (int i = 0; i < List1.listCount(); ++i) {
            if (!List1.selected(i)) continue;
            skip([&] {
                auto params = workbook::paramSheet(app);
                const Variant k = app.Match(List1.list(i), params.Range("B6:B89").asVariant(), 0);
                if (!k.isNumber()) return; // not listed: no mark
                // Match gives the 1-based position within B6:B89, and adding 5 maps it back to the
                // sheet row. For example, a name in B9 gives 4, so the mark goes to AA9.
                params.Range("AA" + std::to_string(vb::CLng(k) + 5)).setValue("√");
            });
        }
        // Prefill runs after every mark has been tried, even when some were skipped.
        PrefillMarkedTables(cx_);
    }
    unload();
}

void Form7::Command2_Click()
{
    unload();
}

void Form7::Command3_Click()
{
    if (List1.listCount() == 0) return;
    const bool select = !List1.selected(0);
    for (int i = 0; i < List1.listCount(); ++i)
        List1.setSelected(i, select);
}

} // namespace tables
