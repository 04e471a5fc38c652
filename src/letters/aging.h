#pragma once
// The receivables aging analysis: the entries of 应收账款, 预付账款 or 其他应收款 counted and summed
// by their age at the base date into six bands of "评估分析".

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

#include <optional>

namespace letters {

// Menu 账龄分析: shows Form5 on a project workbook.
void StartAgingAnalysis(shell::Context& cx);

// The row of "评估分析" (4 to 9) for an entry `days` whole days older than the base date; no date
// goes to row 9. A band's upper bound belongs to it (365 days: row 4, 366: row 5).
long agingBandRow(std::optional<long> days);

// Form5, " 账龄分析".
class Form5 : public forms::Form
{
  public:
    explicit Form5(shell::Context& cx);

    forms::Frame Frame1{*this, "Frame1", {240, 120, 4215, 975}, "说明"};
    forms::Label Label2{Frame1, "Label2", {120, 300, 3975, 555}, "请确认拟分析的评估表处于显示状态，否则将无法对其进行分析。"};
    forms::Label Label1{*this, "Label1", {240, 1410, 735, 255}, "账户："};
    forms::ComboBox Combo1{*this, "Combo1", {960, 1350, 2055, 300}};
    forms::CommandButton Command1{*this, "Command1", {3240, 1290, 1215, 405}, "确定(&O)"};
    forms::CommandButton Command2{*this, "Command2", {3240, 1860, 1215, 405}, "取消(&N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();

  private:
    shell::Context& cx_;
};

} // namespace letters
