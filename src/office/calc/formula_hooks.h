#pragma once
// Where the formula layer plugs into the engine. The engine stores formulas and moves them with
// their cells but never looks inside: parsing typed "=…" text, adjusting references after
// structural edits, re-basing pasted formulas and recalculating all happen behind this interface.
// The base class is the engine without formulas: "=…" is refused, formulas and names stay as
// they are.

#include "office/calc/address.h"
#include "office/calc/cell.h"
#include "office/calc/sheet.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace office::calc {

class Workbook;

enum class Notation { A1, R1C1 };
enum class Axis { Rows, Columns };

// One insertion or deletion of whole rows or columns on one sheet.
struct StructuralEdit
{
    SheetId sheet = 0;
    Axis axis = Axis::Rows;
    bool insert = true;
    int first = 1; // the first row or column inserted, or deleted
    int count = 1;

    // Where a row (or column) index lands after the edit; nullopt when it is deleted.
    std::optional<int> map(int index) const;
};

// The origin of pasted content.
struct PasteSource
{
    const Workbook* workbook = nullptr;
    SheetId sheet = 0;
    CellPos pos;
};

class FormulaHooks
{
  public:
    virtual ~FormulaHooks() = default;

    // Text beginning with "=" written to a cell at `at`. Returns the formula, or throws office::Error
    // for a syntax error (the cell then stays as it was).
    virtual FormulaPtr parse(const Workbook& wb, SheetId sheet, CellPos at, std::string_view text,
                             Notation notation);

    // Called for every formula of the workbook before a structural edit is applied: the formula of
    // the cell on `host` that moves from `before` to `after`. Returns the adjusted formula, or null
    // when it stays the same. Must not change the workbook.
    virtual FormulaPtr adjust(const Workbook& wb, const office::formula::Formula& formula, SheetId host,
                              CellPos before, CellPos after, const StructuralEdit& edit);
    // Whether a formula on `host` may hold a reference that an edit of `edited` changes. False lets
    // the edit leave that sheet's formulas unvisited (adjust() would return null for every one);
    // a layer that cannot tell answers true, as the base does.
    virtual bool mayReach(const Workbook& wb, SheetId host, SheetId edited);
    // The formula cells (positions before the edit) whose text the edit may change, when the layer
    // can tell: adjust() is then called for these alone, as every other formula keeps its text.
    // nullopt, as the base answers: adjust() is called for every formula that mayReach() allows.
    virtual std::optional<std::vector<std::pair<SheetId, CellPos>>>
    formulasToAdjust(const Workbook& wb, const StructuralEdit& edit);
    // The same for the formula of a defined name.
    virtual FormulaPtr adjustName(const Workbook& wb, const office::formula::Formula& formula,
                                  const StructuralEdit& edit);
    // A copied formula pasted at `to` on `destSheet` of `dest`: relative parts move with the offset,
    // references shifted off the grid become #REF!, and a paste into another workbook turns references
    // to the source's other sheets into external references.
    virtual FormulaPtr rebase(const FormulaPtr& formula, const PasteSource& from, const Workbook& dest,
                              SheetId destSheet, CellPos to);

    // Notifications after a change, for recalculation and for the texts of names.
    virtual void cellsChanged(Workbook& wb, SheetId sheet, const Range& area);
    virtual void structureChanged(Workbook& wb, const StructuralEdit& edit);
    virtual void sheetRenamed(Workbook& wb, SheetId sheet, std::string_view oldName);
    // Before the sheet is removed: formulas pointing at it become #REF!.
    virtual void sheetRemoving(Workbook& wb, SheetId sheet);
    // After a copy: references of the copy to its original are re-pointed at the copy.
    virtual void sheetCopied(Workbook& wb, SheetId original, SheetId copy);
    // A defined name was added, given another reference or deleted: formulas reading through it
    // read other cells now.
    virtual void namesChanged(Workbook& wb);

    // Before the values of `area` are read (Sheet::value gives what is stored): a layer that
    // calculates lazily brings the formulas there up to date.
    virtual void refresh(const Workbook& wb, SheetId sheet, const Range& area);
    // The workbook is being destroyed: a layer that keeps track of it lets go.
    virtual void workbookClosing(const Workbook& wb);

    // The current date and time as a 1900-system serial (TODAY, and the year of a typed month and
    // day); the base reads the local clock.
    virtual double now();
};

} // namespace office::calc
