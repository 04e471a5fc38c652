#include "sheets/selection_dialog.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <exception>

namespace sheets {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using office::valueOr;

namespace {

constexpr long kFirstRow = 8;
constexpr int kBlue = 5;
constexpr int kBlack = 1;

std::string cell(const char* column, long row)
{
    return column + std::to_string(row);
}

// An empty name ends the list, and so does an error value: comparing it with the empty text fails,
// and a test that fails counts as true.
bool endsList(const office::Variant& name)
{
    return name.isError() || workbook::isBlank(name);
}

} // namespace

SelectionDialog::SelectionDialog(std::string name, std::string caption, shell::Context& cx,
                                 Generator generate)
    : Form(std::move(name)), cx_(cx), generate_(generate)
{
    setCaption(std::move(caption));
    setClientSize(5115, 4140);
    setTabOrder({&List1, &Command1, &Command2, &Command3});
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
}

void SelectionDialog::Form_Initialize()
{
    if (!skip([&] { cx_.attachExcel(); })) return; // no office running: an empty list
    const auto app = cx_.excelApp();
    xl::Worksheet sheet;
    if (!skip([&] { sheet = app.ActiveSheet(); })) return;
    workbook_ = valueOr([&] { return app.ActiveWorkbook().FullName(); }, std::string());
    sheet_ = valueOr([&] { return sheet.Name(); }, std::string());
    // A bound that is not a whole number of 16 bits lists nothing.
    const int n = valueOr([&] { return vb::CInt(sheet.Range("A1").Value()); }, 0);
    // Line k stands for row k + 8: the list ends at the first empty name (or one that cannot be
    // read, such as an error value), never skipping a row.
    for (long r = kFirstRow; r <= n; ++r) {
        if (holds([&] { return endsList(sheet.Range(cell("C", r)).Value()); })) break;
        skip([&] { List1.addItem(vb::CStr(sheet.Range(cell("C", r)).Value())); });
        if (holds([&] { return !workbook::isBlank(sheet.Range(cell("IV", r)).Value()); }))
            List1.setSelected(List1.listCount() - 1, true);
    }
}

bool SelectionDialog::listMatchesActiveSheet()
{
    return valueOr(
        [&] {
            const auto app = cx_.excelApp();
            if (app.ActiveWorkbook().FullName() != workbook_ || app.ActiveSheet().Name() != sheet_)
                return false;
            const auto sheet = app.ActiveSheet();
            for (int k = 0; k < List1.listCount(); ++k)
                if (vb::CStr(sheet.Range(cell("C", kFirstRow + k)).Value()) != List1.list(k)) return false;
            return true;
        },
        false);
}

void SelectionDialog::Command1_Click()
{
    skip([&] { cx_.attachExcel(); });
    // The lines stand for rows by position: written onto another sheet, or after rows moved, the
    // marks would land on other assets.
    if (!listMatchesActiveSheet()) {
        unload();
        cx_.ui().msgBox("对不起！列表框中的内容与当前表不一致。计算表无法生成！\n\n请重新执行本操作。",
                        forms::vbInformation, std::string("提示"));
        return;
    }
    const auto app = cx_.excelApp();
    xl::Worksheet sheet;
    skip([&] { sheet = app.ActiveSheet(); });
    skip([&] { workbook::unprotectSheet(sheet); });
    // Under another password every write would be refused and the old marks taken for the choice.
    if (holds([&] { return sheet.ProtectContents(); })) {
        unload();
        cx_.ui().msgBox("对不起！本表已被其他密码保护，无法记录您的选择。计算表无法生成！\n\n请撤销本表的保护"
                        "后再执行本操作。",
                        forms::vbInformation, std::string("提示"));
        return;
    }
    skip([&] { sheet.Range("IV8:IV30000").ClearContents(); });
    skip([&] { app.setScreenUpdating(false); });
    for (int k = 0; k < List1.listCount(); ++k) {
        const long r = kFirstRow + k;
        const bool chosen = List1.selected(k);
        if (chosen) skip([&] { sheet.Range(cell("IV", r)).setValue("√"); });
        skip([&] { sheet.Range(cell("C", r)).Font().setColorIndex(chosen ? kBlue : kBlack); });
        Marked(sheet, List1.list(k), chosen);
    }
    skip([&] { app.setScreenUpdating(true); });

    if (holds([&] { return vb::CDbl(sheet.Range("IV1").Value()) < 1; })) {
        unload(); // the sheet stays unprotected on this path
        cx_.ui().msgBox("对不起！您没有在列表框中进行任何的选择或者本表根本就不存在数据。计算表无法生成！\n\n"
                        "如果本表中确实存在数据，请在列表框内进行相应的选择。然后在重新执行本操作。",
                        forms::vbOKOnly, std::string("通知"));
        return;
    }
    skip([&] { workbook::protectSheet(sheet); });
    unload();
    generate_(cx_);
}

void SelectionDialog::Command2_Click()
{
    unload();
}

void SelectionDialog::Command3_Click()
{
    if (List1.listCount() == 0) return;
    const bool clear = List1.selected(0);
    for (int k = 0; k < List1.listCount(); ++k)
        List1.setSelected(k, !clear);
}

} // namespace sheets
