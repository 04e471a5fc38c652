#pragma once
// CellProvider: what the evaluator needs from the spreadsheet engine (or from a test's table of
// cells). The engine implements it; this library never sees sheets or workbooks otherwise.

#include "office/automation/variant.h"
#include "office/formula/reference.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace office::formula {

// Thrown by CellProvider::value() when the provider would have to calculate `cell` first and has
// already recursed as deep as it allows (a chain of thousands of formulas, each reading the one
// before). Evaluation keeps no state, so the provider may let the evaluation unwind, calculate
// `cell` from an explicit stack of its own and evaluate the first formula again. A cell that is
// already waiting on that stack when it is asked for again lies on a cycle: answer 0 as for any
// circular reference.
struct CalculateFirst {
    CellAddress cell;
};

class CellProvider {
public:
    virtual ~CellProvider() = default;

    // The value of a cell as a formula sees it: Empty for a blank cell, Double, String, Boolean or
    // Error otherwise (a Date counts as its serial). For a formula cell this is its current result:
    // a provider that calculates on demand brings the cell up to date first, and when that cell's
    // own calculation is already under way (a circular reference) it answers 0 and records the
    // cycle for whoever reports it. A provider must not recurse without bound here: past a depth of
    // its choosing it throws CalculateFirst instead (see below).
    virtual Variant value(const CellAddress& cell) = 0;

    // The smallest rectangle holding every non-blank cell of the sheet, nullopt for an empty sheet.
    // Whole-column and whole-row ranges are clipped to it so that A:A costs what the data costs.
    virtual std::optional<Area> usedArea(SheetId sheet) = 0;

    // Visits the non-blank cells of `area` row by row, left to right; `visit` returns false to
    // stop. Blank cells are skipped: a caller that needs them counts positions itself. The default
    // clips to usedArea() and asks value() for every cell; an engine with sparse storage should
    // override it.
    using Visitor = std::function<bool(const CellAddress&, const Variant&)>;
    virtual void forEachValue(const Area& area, const Visitor& visit);

    // A sheet of the workbook `from` belongs to, by name, compared case-insensitively.
    virtual std::optional<SheetId> findSheet(SheetId from, std::string_view name) = 0;

    // A sheet of another workbook. `book` is the workbook part as written between the quotes and
    // brackets, folder included when there is one, with "\" already turned into "/" and repeated
    // separators collapsed ("/data/[分公司A.xls]" gives "/data/分公司A.xls"; "[a.xls]" gives
    // "a.xls"). The provider looks for an open workbook of that full name (or of that file name
    // when no folder is given), then for the file on disk, read through the values saved in it.
    // nullopt (missing file, unreadable file, missing sheet) becomes #REF!.
    virtual std::optional<SheetId> findExternalSheet(SheetId from, std::string_view book, std::string_view sheet)
    {
        (void)from, (void)book, (void)sheet;
        return std::nullopt;
    }

    // A defined name visible from `from` (sheet-level names first, then workbook-level), when it
    // stands for a rectangle, as the formula at `at` uses it: a name's relative references are
    // measured from the cell using it. nullopt: see nameValue().
    virtual std::optional<Area> findName(SheetId from, std::string_view name, const CellAddress& at)
    {
        (void)from, (void)name, (void)at;
        return std::nullopt;
    }

    // What a name that stands for no rectangle gives the formula at `at`: the value of its formula (a
    // constant such as =0.17, a calculation such as =SUM(S!$A$1:$A$2)). nullopt gives #NAME?.
    virtual std::optional<Variant> nameValue(SheetId from, std::string_view name, const CellAddress& at)
    {
        (void)from, (void)name, (void)at;
        return std::nullopt;
    }

    // The cells that nameValue() reads for the formula at `at`, so that it is calculated again when
    // they change.
    virtual std::vector<Area> namePrecedents(SheetId from, std::string_view name, const CellAddress& at)
    {
        (void)from, (void)name, (void)at;
        return {};
    }

    // Called for every reference the evaluator reads, including those only known while evaluating
    // (INDIRECT): an engine that records dependencies as it calculates learns them here. The
    // static references of a formula are also listed by Formula::precedents() without evaluating.
    virtual void noteRead(const Area& area) { (void)area; }

    // The current date and time as a 1900-system serial (TODAY, NOW). Tests override it.
    virtual double now();
    // A number in [0, 1), another at every call (RAND, RANDBETWEEN).
    virtual double random();

    // What SUBTOTAL leaves out of the areas it reads: cells holding a SUBTOTAL of their own (so
    // that subtotals nest without counting twice), rows a filter hides and, for its 101-111
    // forms, every hidden row.
    virtual bool holdsSubtotal(const CellAddress& cell)
    {
        (void)cell;
        return false;
    }
    virtual bool rowHidden(SheetId sheet, int row)
    {
        (void)sheet, (void)row;
        return false;
    }
    // A row a filter of the sheet hides, which SUBTOTAL leaves out in every form.
    virtual bool rowFiltered(SheetId sheet, int row)
    {
        (void)sheet, (void)row;
        return false;
    }
};

// The machine's local date and time as a 1900-system serial.
double localNow();

} // namespace office::formula
