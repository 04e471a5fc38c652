#pragma once
// The asset selection dialog: the names of column C of the active detail sheet from row 8, one line
// a row, each selected when its row carries a generation mark. 确定 writes the choice back as marks
// ("√" in column IV, the name blue; the others empty and black) and starts the dialog's generator;
// 取消 and the close box drop the dialog; 全部 selects every line, or none when the first was.
//
// Each dialog class gives its name, its caption and its generator. A list that no longer matches
// the sheet (another sheet or workbook active, rows moved) or a sheet under another password
// writes nothing.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "office/excel/handles.h"
#include "shell/context.h"

#include <string>

namespace sheets {

class SelectionDialog : public forms::Form
{
  public:
    // `generate` runs once the marks are written and the dialog has closed.
    using Generator = void (*)(shell::Context&);
    SelectionDialog(std::string name, std::string caption, shell::Context& cx, Generator generate);

    forms::ListBox List1{*this, "List1", {240, 240, 3135, 3630}, forms::MultiSelect::Simple};
    forms::CommandButton Command1{*this, "Command1", {3720, 360, 1095, 495}, "确定(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {3720, 1200, 1095, 495}, "取消(&N)"};
    forms::CommandButton Command3{*this, "Command3", {3720, 2040, 1095, 495}, "全部(&A)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  protected:
    // Called for every line while the marks are written, screen updating off: `name` is the line's
    // text, `chosen` whether it is selected. The calculation dialogs do nothing more.
    virtual void Marked(const office::xl::Worksheet& sheet, const std::string& name, bool chosen)
    {
        (void)sheet, (void)name, (void)chosen;
    }
    shell::Context& cx_;

  private:
    bool listMatchesActiveSheet();

    Generator generate_;

    // Where the list was built from.
    std::string workbook_;
    std::string sheet_;
};

} // namespace sheets
