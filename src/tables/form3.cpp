#include "tables/form3.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/protection.h"

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::skip;

namespace {

constexpr const char* kWidthMsg = "列宽范围为0-255个字符.请输入正确的列宽！";

} // namespace

Form3::Form3(shell::Context& cx) : Form("Form3"), cx_(cx)
{
    setCaption("调整列宽");
    setClientSize(4095, 1815);
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
}

xl::Application Form3::excel()
{
    if (!app_) app_ = cx_.office().create();
    return app_;
}

void Form3::Form_Initialize()
{
    // Opening on an Excel that has gone away leaves the box empty rather than failing the toolbar.
    skip([&] {
        app_ = cx_.office().attach();
        Text1.setText(vb::CStr(app_.ActiveCell().ColumnWidth()));
    });
}

void Form3::Command1_Click()
{
    try {
        app_ = cx_.office().attach();
        workbook::unprotectSheet(excel().ActiveSheet());
        excel().Selection().setColumnWidth(Text1.text());
        workbook::protectSheet(excel().ActiveSheet());
    } catch (const std::exception&) {
        skip([&] { workbook::protectSheet(excel().ActiveSheet()); });
        cx_.ui().msgBox(kWidthMsg, forms::vbOKOnly, "评估表");
    }
    unload();
}

void Form3::Command2_Click()
{
    // A failure here (the sheet will not unprotect, Excel has gone) ends the click quietly, with
    // the sheet protected again where it can be.
    try {
        app_ = cx_.office().attach();
        workbook::unprotectSheet(excel().ActiveSheet());
        excel().Selection().Columns().AutoFit();
        workbook::protectSheet(excel().ActiveSheet());
    } catch (const std::exception&) {
        skip([&] { workbook::protectSheet(excel().ActiveSheet()); });
    }
    unload();
}

void Form3::Command3_Click()
{
    unload();
    app_ = {};
}

} // namespace tables
