#pragma once
// Form1, "选择评估表": the tables of the list with those in use selected; 全部 selects or clears
// all, 有数据 selects the tables that hold data, 确定 writes the choice into the workbook.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "office/excel/handles.h"
#include "shell/context.h"

#include <string>

namespace workbook {

class Form1 : public forms::Form
{
  public:
    explicit Form1(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 3135, 3630}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3720, 1080, 1095, 495}, "全部(&A)"};
    forms::CommandButton Command3{*this, "Command3", {3720, 1800, 1095, 495}, "取消(&N)"};
    forms::CheckBox Check1{*this, "Check1", {3840, 2760, 975, 255}, "有数据"};

    void Form_Initialize() override;
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    // Entries stand for rows of the list by position, so they only mean something in the workbook
    // they were read from; another workbook active at 确定 or 有数据 closes the dialog untouched.
    bool stillOnListedWorkbook(const office::xl::Application& app) const;

    shell::Context& cx_;
    std::string listedFrom_; // FullName: unique among open workbooks
};

} // namespace workbook
