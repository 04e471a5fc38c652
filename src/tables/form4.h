#pragma once
// Form4, "填充序号": the tables offered for numbering (cs!C "√"); 确定 records the chosen ones as
// batch marks in 参数!AA and numbers them, 全部 selects or clears every entry.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

namespace tables {

class Form4 : public forms::Form
{
  public:
    explicit Form4(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 3135, 3630}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3720, 1080, 1095, 495}, "全部(&A)"};
    forms::CommandButton Command3{*this, "Command3", {3720, 1800, 1095, 495}, "取消(&N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    shell::Context& cx_;
};

} // namespace tables
