#pragma once
// Form7, "快速评估": the tables offered for quick appraisal; 全部 selects or clears all, 确定 marks
// the chosen tables in 参数!AA and prefills them.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

namespace tables {

class Form7 : public forms::Form
{
  public:
    explicit Form7(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 3135, 3630}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3720, 1080, 1095, 495}, "取消(&N)"};
    forms::CommandButton Command3{*this, "Command3", {3720, 1800, 1095, 495}, "全部(&A)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    shell::Context& cx_;
};

} // namespace tables
