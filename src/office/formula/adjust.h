#pragma once
// Reference adjustment: pure functions from a formula to the formula after an edit of the grid.
// Each returns nullopt when the formula's text would not change, so a caller can keep sharing it.
// The same functions serve defined names (a name is a formula sitting nowhere in particular:
// give any site; its references are absolute anyway).

#include "office/formula/formula.h"

#include <optional>
#include <span>
#include <string_view>

namespace office::formula {

enum class EditKind { InsertRows, DeleteRows, InsertCols, DeleteCols };

// Rows or columns first … first+count-1 inserted at, or deleted from, a sheet of the formula's
// workbook. Inserted ones push the rest down (right); deleted ones pull the rest up (left).
struct GridEdit {
    EditKind kind = EditKind::InsertRows;
    std::string_view sheet;
    int first = 1;
    int count = 1;
};

// Where a formula lives: its sheet's name and its cell before the edit.
struct FormulaSite {
    std::string_view sheet;
    GridPos at;
};

// The formula after the edit, as seen from its cell after the edit (formulaPosition()): every
// reference into the edited sheet follows its cells (absolute ones too); a range that spans the
// insertion point grows, one that ends just above it stays; a reference into deleted cells becomes
// #REF!, a range partly deleted shrinks; references elsewhere keep pointing where they did.
std::optional<Formula> adjustForEdit(const Formula& f, const FormulaSite& site, const GridEdit& edit);

// The same for a caller that already knows which sheets are the edited one, by identity rather
// than by name: `siteEdited`, whether the formula at `at` sits on it; `namesEdited[i]`, whether
// the formula's i-th sheet name names it (one flag per sheetNames() entry).
std::optional<Formula> adjustForEdit(const Formula& f, GridPos at, bool siteEdited,
                                     std::span<const bool> namesEdited, const GridEdit& edit);

// Where the cell at `at` of `sheet` lands after the edit; nullopt when it was deleted.
std::optional<GridPos> positionAfterEdit(std::string_view sheet, GridPos at, const GridEdit& edit);

// The formula copied from the cell `from` and pasted at `to`: relative parts keep their offsets,
// absolute parts stay; a relative reference that would leave the grid becomes #REF!.
std::optional<Formula> adjustForPaste(const Formula& f, GridPos from, GridPos to);

// The formula after a sheet of its workbook was renamed (names compared ignoring case).
std::optional<Formula> adjustForRename(const Formula& f, std::string_view oldName, std::string_view newName);

// Sheet names are compared as the spreadsheet does: ignoring case.
bool sameSheetName(std::string_view a, std::string_view b);

} // namespace office::formula
