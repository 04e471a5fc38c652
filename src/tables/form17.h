#pragma once
// Form17, "用户自定义评估表": the name, column count and position of a user-defined table and the
// columns of its total labels and sums; 确定 builds the table, 取消 closes the dialog.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

namespace tables {

class Form17 : public forms::Form
{
  public:
    explicit Form17(shell::Context& cx);

    forms::Frame Frame1{*this, "Frame1", {120, 120, 3735, 3255}, "参数"};
    forms::Label Label1{Frame1, "Label1", {240, 360, 615, 255}, "名称："};
    forms::TextBox Text1{Frame1, "Text1", {960, 300, 2535, 315}, "新建评估表"};
    forms::Label Label2{Frame1, "Label2", {240, 840, 615, 255}, "列数："};
    forms::TextBox Text2{Frame1, "Text2", {960, 780, 735, 315}, "8"};
    forms::Label Label3{Frame1, "Label3", {240, 1320, 615, 255}, "位置在"};
    forms::ComboBox Combo1{Frame1, "Combo1", {960, 1260, 1935, 300}, forms::ComboStyle::DropdownList};
    forms::Label Label4{Frame1, "Label4", {3000, 1320, 495, 255}, "之前"};
    forms::Frame Frame2{Frame1, "Frame2", {240, 1800, 3255, 1215}, "合计列"};
    forms::Label Label5{Frame2, "Label5", {120, 300, 1095, 255}, "合计占用列："};
    forms::TextBox Text3{Frame2, "Text3", {1320, 240, 1695, 315}, "AB"};
    forms::Label Label6{Frame2, "Label6", {120, 780, 1095, 255}, "需求和的列："};
    forms::TextBox Text4{Frame2, "Text4", {1320, 720, 1695, 315}, "CDE"};
    forms::CommandButton Command1{*this, "Command1", {4020, 240, 1095, 495}, "确定(O)"};
    forms::CommandButton Command2{*this, "Command2", {4020, 960, 1095, 495}, "取消(N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();

  private:
    shell::Context& cx_;
};

} // namespace tables
