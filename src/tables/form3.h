#pragma once
// Form3, "调整列宽": sets the width of the selected columns to the typed value (确定) or fits them to
// their contents (适中). Modeless: the buttons act on the selection of the moment they are pressed.

#include "forms/controls.h"
#include "forms/form.h"
#include "office/excel/handles.h"
#include "shell/context.h"

namespace tables {

class Form3 : public forms::Form
{
  public:
    explicit Form3(shell::Context& cx);

    forms::Label Label1{*this, "Label1", {240, 360, 2295, 255}, "请输入拟调整的列宽"};
    forms::TextBox Text1{*this, "Text1", {240, 840, 2055, 375}};
    forms::CommandButton Command1{*this, "Command1", {2760, 240, 1095, 375}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {2760, 720, 1095, 375}, "适中(&M)"};
    forms::CommandButton Command3{*this, "Command3", {2760, 1200, 1095, 375}, "取消(&N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    // The dialog's own reference to the running Excel; used while empty it starts a new one.
    office::xl::Application excel();

    shell::Context& cx_;
    office::xl::Application app_;
};

} // namespace tables
