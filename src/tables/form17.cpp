#include "tables/form17.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "tables/custom_table.h"
#include "workbook/project.h"
#include "workbook/registry.h"

#include <string>

namespace tables {

namespace vb = office::vb;
using office::skip;

namespace {

// The list offers the tables from row 14 on: the ones above are the summary sheets.
constexpr long kFirstOfferedRow = 14;

} // namespace

Form17::Form17(shell::Context& cx) : Form("Form17"), cx_(cx)
{
    setCaption("用户自定义评估表");
    setClientSize(5250, 3495);
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
}

void Form17::Form_Initialize()
{
    office::xl::Application app;
    if (!skip([&] { app = cx_.attachExcel(); })) return;
    skip([&] {
        auto params = workbook::paramSheet(app);
        for (long i = kFirstOfferedRow; i <= workbook::kLastLookupRow; ++i) {
            const auto name = params.Range("B" + std::to_string(i)).Value();
            if (workbook::isBlank(name)) break;
            Combo1.addItem(vb::CStr(name));
        }
    });
    if (Combo1.listCount() > 0) Combo1.setListIndex(0);
}

void Form17::Command1_Click()
{
    // Without a running office there is nothing to check the fields against: the dialog closes.
    if (!skip([&] { cx_.attachExcel(); })) {
        unload();
        return;
    }
    const CustomTableFields fields{Text1.text(), Text2.text(), Text3.text(), Text4.text(),
                                   Combo1.listIndex() >= 0 ? Combo1.text() : std::string()};
    const auto checked = checkCustomTable(cx_, fields);
    if (!checked.table) {
        // The dialog stays open so the entry can be corrected.
        cx_.ui().msgBox(checked.refusal, forms::vbOKOnly | forms::vbInformation,
                        std::string(workbook::kPromptTitle));
        return;
    }
    const bool built = BuildCustomTable(cx_, *checked.table);
    unload();
    if (built) ShowCustomTableNotice(cx_);
}

void Form17::Command2_Click()
{
    unload();
}

} // namespace tables
