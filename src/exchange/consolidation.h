#pragma once
// 汇总(合并分支机构): the summary workbook keeps its branch projects (sources) in rows 100 to 199 of
// "参数", one a row: H the path, C the base name, N the folder, O the file name. Form6 keeps that
// list; the run writes, for every listed source, one column of external references into
// "分类汇总-账面" (column C of the branch's summary sheets) and "分类汇总-评估" (column D).

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// Path helpers as the file system object gives them: the last component, the folder that holds
// it ("/" for a file at the root), and the last component without its last extension.
std::string GetFileName(std::string_view path);
std::string GetParentFolderName(std::string_view path);
std::string GetBaseName(std::string_view path);

class Form6 : public forms::Form
{
  public:
    explicit Form6(shell::Context& cx);

    // One item per row 100 to 199 of "参数": that row's path, empty for an empty row.
    forms::ListBox List1{*this, "List1", {120, 240, 3855, 3120}};
    forms::CommandButton Command1{*this, "Command1", {120, 3480, 855, 375}, "添加(&Y)"};
    forms::CommandButton Command2{*this, "Command2", {1080, 3480, 855, 375}, "删除(&D)"};
    forms::CommandButton Command3{*this, "Command3", {2040, 3480, 855, 375}, "确定(&Y)"};
    forms::CommandButton Command4{*this, "Command4", {3000, 3480, 855, 375}, "取消(&N)"};

    void Form_Initialize() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

  private:
    // Closes this dialog and opens a fresh one, filled from the sheet.
    void reopen();

    shell::Context& cx_;
};

// Registered as ShowConsolidationDialog: shows Form6 modeless.
void ShowConsolidationDialog(shell::Context& cx);

// Moves the last source in use into the first empty row before it, when there is one. Failures
// pass on to the caller.
void CompactSourceList(shell::Context& cx);

// The run: clears and hides the columns of the sources not in use, writes the reference formulas,
// selects and protects "汇 总" and says how it went. Failures pass on: a failing call ends the run.
void ConsolidateProjects(shell::Context& cx);
void PrepareConsolidationColumns(shell::Context& cx);

// Where the writing stopped at an error value: the classification sheet and the source (1 to 100).
struct ConsolidationStop
{
    std::string sheet;
    int source = 0;
};
std::optional<ConsolidationStop> WriteConsolidationFormulas(shell::Context& cx);

} // namespace exchange
