#pragma once
// Form21, "导入数据": the other open workbooks, to be merged into the active project. 确定 checks
// every ticked source first, then imports them in list order (the first into an empty project
// table by table, the rest appended), showing its progress in Label1 and Label2.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

#include <string>
#include <vector>

namespace exchange {

class Form21 : public forms::Form
{
  public:
    explicit Form21(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 2895, 3420}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3480, 480, 975, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3480, 1320, 975, 495}, "取消(&N)"};
    forms::Label Label1{*this, "Label1", {3240, 2040, 1215, 255}};
    forms::Label Label2{*this, "Label2", {3240, 2400, 1455, 855}};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();

  private:
    shell::Context& cx_;
};

// form15, " 数据正在导入......": loaded hidden by the import and never shown.
class form15 : public forms::Form
{
  public:
    form15();

    forms::ProgressBar ProgressBar1{*this, "ProgressBar1", {240, 720, 4215, 255}};
    forms::Label Label1{*this, "Label1", {240, 240, 1215, 255}, "正在导入："};
    forms::Label Label2{*this, "Label2", {1560, 240, 2895, 255}, "苇舟评估"};
    forms::Image Image1{*this, "Image1", {240, 1200, 480, 480}};

    void Form_Load() override;
};

// Form22, "导入": the same list and checks, its own append import, no progress labels. No menu
// item leads here.
class Form22 : public forms::Form
{
  public:
    explicit Form22(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 2775, 3420}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3360, 480, 975, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3360, 1200, 975, 495}, "取消(&N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();

  private:
    shell::Context& cx_;
};

// Menu 导入数据.
void ShowImportDialog(shell::Context& cx);
// The second dialog, for the command table only.
void ShowSecondImportDialog(shell::Context& cx);

} // namespace exchange
