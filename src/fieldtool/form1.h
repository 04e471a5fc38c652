#pragma once
// Form1, "定义范稿": the report author picks an item of sheet "bg" of the active project workbook
// and a measure, and 确定 puts the placeholder of that pair as a TITLE field at the cursor of the
// active document; the icon buttons open the report templates of the program folder for editing
// and the help file. The dialog is the whole program: when it closes, the tool ends.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

#include <functional>
#include <string>
#include <string_view>

namespace fieldtool {

// Opens a file with the desktop's handler (platform::openHelpFile in the program).
using OpenFile = std::function<void(const std::string&)>;

class Form1 : public forms::Form
{
  public:
    Form1(shell::Context& cx, OpenFile openFile);

    forms::Frame Frame1{*this, "Frame1", {240, 120, 3855, 1455}, "选择"};
    forms::Label Label1{Frame1, "Label1", {240, 360, 975, 255}, "选择科目："};
    forms::ComboBox Combo1{Frame1, "Combo1", {1200, 360, 2295, 300}};
    forms::Label Label2{Frame1, "Label2", {240, 840, 1095, 255}, "插入条件："};
    forms::ComboBox Combo2{Frame1, "Combo2", {1200, 840, 2295, 300}};
    forms::CommandButton Command1{*this, "Command1", {4320, 360, 1095, 495}, "确定(&Y)"};
    forms::CommandButton Command5{*this, "Command5", {4320, 960, 1095, 495}, "取消(&N)"};
    forms::CommandButton Command3{*this, "Command3", {1080, 1680, 650, 340}};
    forms::CommandButton Command4{*this, "Command4", {1680, 1680, 650, 340}};
    forms::CommandButton Command6{*this, "Command6", {2280, 1680, 650, 340}};
    forms::CommandButton Command2{*this, "Command2", {3000, 1680, 345, 340}};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

  private:
    void openTemplate(std::string_view fileName, std::string_view wordNotRunning);

    shell::Context& cx_;
    OpenFile openFile_;
};

// The start of the program: Form1 made and shown, modeless. Null when its start refused (no
// spreadsheet application, or the active workbook is not a project): the tool then ends.
Form1* ShowForm1(shell::Context& cx, OpenFile openFile);

} // namespace fieldtool
