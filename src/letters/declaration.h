#pragma once
// The two conversions between a project and the declaration format: the open project itself
// emptied of its appraised values, marked ("cs"!H1 = 1) and saved under a new name; and a client's
// declaration workbook carried into a new project.

#include "shell/context.h"

#include <string>
#include <vector>

namespace letters {

// What the conversion emptied, so that it can be put back when no new file was saved.
struct EmptiedCells
{
    struct Cell
    {
        std::string sheet;
        std::string address;
        office::Variant content; // the formula text, or the constant value
        bool formula = false;
    };
    std::vector<Cell> cells;
};

// Menu 转换为申报表.
void ConvertProjectToDeclaration(shell::Context& cx);
// Empties the appraised-value columns of the active table in rows 8 to A1 − 1, cell by cell with
// the sheet protected (locked cells keep their values). Records what it emptied when asked to.
void ClearAppraisedValues(shell::Context& cx, EmptiedCells* record = nullptr);
// Marks the active workbook and saves it under a name the user picks (up to a hundred tries).
// When no file is saved (Cancel, the hundredth name, a failed save) the mark and the recorded
// cells are put back, so the project stays as it was. Returns whether the file was saved.
bool SaveAsDeclarationWorkbook(shell::Context& cx, const EmptiedCells& emptied = {});

// Menu 转换为项目表: asks, then converts the active declaration workbook.
void ConfirmConvertToProject(shell::Context& cx);
void ConvertDeclarationToProject(shell::Context& cx);

} // namespace letters
