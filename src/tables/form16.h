#pragma once
// Form16, "打印": the tables in use on the left, the tables to print on the right in print order;
// the arrows move names between the lists, 预览 previews the chosen tables, 打印 prints them.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

namespace tables {

class Form16 : public forms::Form
{
  public:
    explicit Form16(shell::Context& cx);

    forms::Label Label1_0{*this, "Label1(0)", {240, 120, 2415, 255}, "评估表清单："};
    forms::Label Label1_1{*this, "Label1(1)", {3840, 120, 2415, 255}, "拟打印清单："};
    forms::ListBox List1{*this, "List1", {240, 420, 2415, 3300}};
    forms::ListBox List2{*this, "List2", {3840, 420, 2415, 3300}};
    forms::CommandButton Command1{*this, "Command1", {2850, 840, 795, 375}, ">"};
    forms::CommandButton Command5{*this, "Command5", {2850, 1440, 795, 375}, ">>"};
    forms::CommandButton Command6{*this, "Command6", {2850, 2280, 795, 375}, "<"};
    forms::CommandButton Command7{*this, "Command7", {2850, 2880, 795, 375}, "<<"};
    forms::CommandButton Command2{*this, "Command2", {960, 3960, 1095, 435}, "预览"};
    forms::CommandButton Command3{*this, "Command3", {2700, 3960, 1095, 435}, "打印"};
    forms::CommandButton Command4{*this, "Command4", {4440, 3960, 1095, 435}, "取消"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

  private:
    void RefreshButtons();

    shell::Context& cx_;
};

} // namespace tables
