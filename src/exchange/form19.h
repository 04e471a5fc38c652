#pragma once
// Form19, "导出数据(分工协作)": the tables of the open project from list row 9 on, ticked where in
// use. 确定 stores the ticks in the project and exports the ticked tables into a new project; the
// user may then go on with the next share, the dialog keeping its ticks.

#include "forms/form.h"
#include "forms/list_controls.h"
#include "forms/controls.h"
#include "shell/context.h"

namespace exchange {

class Form19 : public forms::Form
{
  public:
    explicit Form19(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 3015, 3420}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3690, 240, 1095, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3690, 960, 1095, 495}, "全部(&A)"};
    forms::CommandButton Command3{*this, "Command3", {3690, 1680, 1095, 495}, "取消(&N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    // Entry k stands for list row k + 9 by position: only a workbook whose list reads the same can
    // take the ticks.
    bool listMatches(const office::xl::Application& app);

    shell::Context& cx_;
};

// Menu 导出数据(分工协作): shows Form19 modeless, an open one unchanged.
void ShowExportDialog(shell::Context& cx);

} // namespace exchange
