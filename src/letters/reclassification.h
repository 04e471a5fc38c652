#pragma once
// The account reclassification: rows of an account table whose balance is below zero move into
// the table named as its counterpart ("cs"!P), as the table's column map ("cs"!Q) says, with a
// transfer note on both sides.

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "shell/context.h"

#include <string>
#include <string_view>
#include <vector>

namespace letters {

// Menu 会计重分类: the six account tables put in use, then Form14.
void StartReclassification(shell::Context& cx);
void EnableReclassificationTables(shell::Context& cx);
// Moves the negative rows of the table `table`. The first failure goes to the caller.
void ReclassifyNegativeBalances(shell::Context& cx, const std::string& table);

// One entry of a column map: source column, target column, and whether the value moves (sign
// changed, source emptied, notes written) or is copied.
struct MapEntry
{
    char source = 0;
    char target = 0;
    bool move = false;
    friend bool operator==(const MapEntry&, const MapEntry&) = default;
};
// The entries of a map as one row applies them: positional, one separator after each entry, at
// most 25.
std::vector<MapEntry> parseColumnMap(std::string_view map);

// Form14, "财务重分类": the tables that have a counterpart, the last one with a map preselected.
class Form14 : public forms::Form
{
  public:
    explicit Form14(shell::Context& cx);

    forms::ListBox List1{*this, "List1", {240, 240, 2895, 2940}};
    forms::CommandButton Command1{*this, "Command1", {3360, 360, 1095, 495}, "确定(&O)"};
    forms::CommandButton Command2{*this, "Command2", {3360, 1080, 1095, 495}, "取消(&N)"};

    void Form_Initialize() override;
    void List1_Click();
    void Command1_Click();
    void Command2_Click();

  private:
    shell::Context& cx_;
};

} // namespace letters
