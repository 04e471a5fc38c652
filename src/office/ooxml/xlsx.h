#pragma once
// Loading and saving workbooks (xlsx and xltx alike: the content type, not the name, tells a
// template). Every failure is an office::Error whose description says what is wrong with which file.

#include "office/ooxml/package.h"
#include "office/ooxml/xlsx_model.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace office::ooxml {

inline constexpr std::string_view kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view kTemplateContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
inline constexpr std::string_view kMacroWorkbookContentType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
inline constexpr std::string_view kMacroTemplateContentType =
    "application/vnd.ms-excel.template.macroEnabled.main+xml";

// Bounds on what reading a workbook may create, beyond the zip limits on inflated bytes, so that no
// file can exhaust memory: a file past any of them is refused with an error that names the bound.
struct LoadLimits
{
    std::size_t maxCells = 5'000'000;              // cells with a value, a formula or a format
    std::uint64_t maxCellTextBytes = 512ull << 20; // text held per cell: formulas, inline and rich text
    // Elements of the worksheets' XML: each is held in memory while its sheet is read.
    std::size_t maxSheetElements = 15'000'000;
    // Parts of the cells' formulas once parsed (operands, operators, functions), each cell's
    // counted: a shared formula's text is stored once but parsed, and followed, at every cell.
    std::size_t maxFormulaParts = 10'000'000;
};

// Takes each sheet as soon as it is read, so that a whole workbook of cells is never held twice
// (here and in the caller's store). begin() comes first, once everything but the sheets' content is
// known (styles, links, each sheet's name and state); sheetRead() then comes once per sheet, on the
// thread that read it, several at a time: it may take the sheet's cells.
class SheetConsumer
{
  public:
    virtual ~SheetConsumer() = default;
    virtual void begin(const Workbook& workbook) = 0;
    // A piece of a large sheet's rows, as the file lists them, before the rest: `sheet.cells` holds
    // the piece's cells and `rows` its rows' properties (the sheet's other properties are read).
    // Taking them (emptying both) returns true; false leaves them, and every later piece of the
    // sheet, to sheetRead().
    virtual bool rowsRead(std::size_t /*index*/, Sheet& /*sheet*/, std::map<int, RowInfo>& /*rows*/)
    {
        return false;
    }
    // The sheet's other cells and rows (sorted, one cell per address), and everything else of it.
    virtual void sheetRead(std::size_t index, Sheet& sheet) = 0;
};

Workbook readWorkbook(const Package& package, const LoadLimits& loadLimits = {},
                      SheetConsumer* consumer = nullptr);
Workbook loadWorkbook(const std::string& path, const ZipLimits& limits = {},
                      const LoadLimits& loadLimits = {}, SheetConsumer* consumer = nullptr);
Workbook loadWorkbookFromBytes(std::string_view bytes, const ZipLimits& limits = {},
                               const LoadLimits& loadLimits = {});

// A workbook read a sheet at a time: opening it reads everything but the worksheets' content (their
// names and states included) and runs the consumer's begin(); each sheet is read when asked for,
// from the package kept meanwhile, and handed to the consumer's sheetRead(). The limits bound
// every sheet read, together. Not for several threads at once.
class WorkbookOnDemand
{
  public:
    // Raises as readWorkbook does for what it reads now.
    WorkbookOnDemand(Package package, const LoadLimits& limits, SheetConsumer& consumer);
    ~WorkbookOnDemand();
    WorkbookOnDemand(const WorkbookOnDemand&) = delete;
    WorkbookOnDemand& operator=(const WorkbookOnDemand&) = delete;

    // The sheets hold no content until read.
    const Workbook& workbook() const;
    // Reads sheet `index` of workbook().sheets; each sheet once. Raises for a damaged part or a
    // bound passed; the sheet then holds nothing of it (the consumer may have taken rows of it).
    void readSheet(std::size_t index);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Gives the cells of sheet `index` (sorted by row, then column), for a workbook whose sheets hold
// none: a caller with its own cell store need not build every sheet's cells at once. Called from
// several threads at once, and more than once per sheet.
using CellSource = std::function<void(std::size_t index, std::vector<Cell>& cells)>;

// The file's bytes. Raises when the model cannot be written as a valid file (a bad sheet name, two
// sheets of one name, a style index out of range).
std::string workbookBytes(const Workbook& workbook, const CellSource& cells = {});
// Saves atomically: the old file stays as it was when anything fails.
void saveWorkbook(const Workbook& workbook, const std::string& path, const CellSource& cells = {});

// Whether a sheet name is one the file format accepts: 1 to 31 characters (UTF-16 units), none of
// : \ / ? * [ ], not starting or ending with an apostrophe.
bool isValidSheetName(std::string_view name);

} // namespace office::ooxml
