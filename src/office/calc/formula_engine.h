#pragma once
// The formula layer of the spreadsheet engine: one per application, shared by the workbooks it
// has open (their FormulaHooks). It parses typed formulas, adjusts them when rows and columns move
// or sheets are renamed, re-bases pasted ones, and keeps results current: every write or edit marks
// the formulas that depend on it, and a read brings exactly those up to date (lazy, incremental).
//
// Workbooks of the application are registered here under their full names, so that formulas can
// read other open workbooks live; files that are not open are read through ExternalFiles, as the
// values saved in them.

#include "office/automation/variant.h"
#include "office/calc/formula_hooks.h"
#include "office/calc/workbook.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace office::calc {

// A workbook on disk that is not open, as external references read it: the values saved in it,
// never recalculated. A sheet's values may be read only when a reference first names the sheet.
class ClosedWorkbook
{
  public:
    virtual ~ClosedWorkbook() = default;
    // Every sheet of the file; a sheet holds its values once sheet() has given it.
    virtual const Workbook& workbook() const = 0;
    // The sheet of that name (as formulas name sheets) with its saved values; null when the file
    // holds no such sheet or its values cannot be read.
    virtual const Sheet* sheet(std::string_view name) = 0;
};

// Workbooks on disk that are not open, read for external references. The file layer implements it
// and caches by path and modification time; the engine asks again on a full recalculation.
class ExternalFiles
{
  public:
    virtual ~ExternalFiles() = default;
    // The workbook saved at `path`, or null when the file is missing or cannot be read.
    virtual std::shared_ptr<ClosedWorkbook> load(const std::string& path) = 0;
};

enum class CalculationMode { Automatic, Manual };

// A formula cell whose calculation met itself.
struct CircularCell
{
    const Workbook* workbook = nullptr;
    SheetId sheet = 0;
    CellPos pos;
    friend bool operator==(const CircularCell&, const CircularCell&) = default;
};

class FormulaEngine : public FormulaHooks
{
  public:
    FormulaEngine();
    ~FormulaEngine() override;
    FormulaEngine(const FormulaEngine&) = delete;
    FormulaEngine& operator=(const FormulaEngine&) = delete;

    // --- the open workbooks of the application
    // `fullName` is what external references name it by: the file's path ("/data/分公司A.xls"),
    // or the workbook's name while it has never been saved ("评估项目表1"). A workbook whose hooks
    // are this engine is registered unnamed on its first write if nobody did it before.
    void attach(Workbook& wb, std::string fullName);
    // The workbook closes (its destructor does it too): formulas elsewhere that read it turn to
    // the saved file.
    void detach(const Workbook& wb);
    // After SaveAs: references of other workbooks keep reading it under the new name.
    void setFullName(const Workbook& wb, std::string fullName);
    void setExternalFiles(std::shared_ptr<ExternalFiles> files);

    // --- calculation
    // Manual: writes mark but nothing is calculated until calculate() (reads give the last results;
    // a formula just entered is calculated once, from the values as they stand).
    void setMode(CalculationMode mode);
    CalculationMode mode() const;
    // Every formula that is out of date, and every volatile one, in every open workbook.
    void calculate();
    // Everything, with closed files read again (the "update links" step of loading a workbook).
    void calculateFull();
    // The current value of a cell (a formula's result brought up to date in automatic mode).
    Variant value(const Workbook& wb, SheetId sheet, CellPos pos);
    // Cells whose last calculation met a circular reference (they show 0 for it).
    std::vector<CircularCell> circularReferences() const;
    // Today for TODAY(), as a 1900-system serial; tests fix it.
    void setClock(std::function<double()> now);

    // --- FormulaHooks
    FormulaPtr parse(const Workbook& wb, SheetId sheet, CellPos at, std::string_view text,
                     Notation notation) override;
    FormulaPtr adjust(const Workbook& wb, const office::formula::Formula& formula, SheetId host,
                      CellPos before, CellPos after, const StructuralEdit& edit) override;
    bool mayReach(const Workbook& wb, SheetId host, SheetId edited) override;
    std::optional<std::vector<std::pair<SheetId, CellPos>>>
    formulasToAdjust(const Workbook& wb, const StructuralEdit& edit) override;
    FormulaPtr adjustName(const Workbook& wb, const office::formula::Formula& formula,
                          const StructuralEdit& edit) override;
    FormulaPtr rebase(const FormulaPtr& formula, const PasteSource& from, const Workbook& dest,
                      SheetId destSheet, CellPos to) override;
    void cellsChanged(Workbook& wb, SheetId sheet, const Range& area) override;
    void structureChanged(Workbook& wb, const StructuralEdit& edit) override;
    void sheetRenamed(Workbook& wb, SheetId sheet, std::string_view oldName) override;
    void sheetRemoving(Workbook& wb, SheetId sheet) override;
    void sheetCopied(Workbook& wb, SheetId original, SheetId copy) override;
    void namesChanged(Workbook& wb) override;
    void refresh(const Workbook& wb, SheetId sheet, const Range& area) override;
    void workbookClosing(const Workbook& wb) override { detach(wb); }
    double now() override;

    struct State;

  private:
    std::unique_ptr<State> s_;
};

// The text Formula (A1) or FormulaR1C1 reads back for a cell: "=…" for a formula, otherwise the
// constant as typed text would give it back ("" for a blank).
std::string formulaText(const Workbook& wb, const Sheet& sheet, CellPos pos, Notation notation);

} // namespace office::calc
