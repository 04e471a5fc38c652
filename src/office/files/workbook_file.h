#pragma once
// Engine workbooks as files: the mapping between calc::Workbook and the file model of
// office/ooxml, and loading and saving through it. Whatever a loaded file holds that the engine
// does not model (comments, validations, conditional formats, drawings, the theme …) rides along
// with its sheet or workbook and is written back on save.

#include "office/calc/formula_engine.h"
#include "office/calc/workbook.h"
#include "office/ooxml/xlsx.h"

#include <functional>
#include <memory>
#include <string>

namespace office::files {

// The value a closed or open workbook holds at a cell, for the cached values of external links:
// book as formulas name it, sheet name, row, column. Empty when unknown.
using ExternalValues =
    std::function<Variant(const std::string& book, const std::string& sheet, int row, int col)>;

struct SaveOptions
{
    bool asTemplate = false;
    // Saved macro-enabled: the content type says so and the macros of the opened file are kept.
    // Otherwise they are left out. saveWorkbookFile sets it for the names .xlsm and .xltm.
    bool macroEnabled = false;
    ExternalValues externalValues; // may be empty: links are then saved without cached values
    // The folder the file is saved into: a link the opened file named relative to its own folder
    // is written relative to this one. Empty: links are written as formulas name them.
    std::string folder;
};

ooxml::Workbook toFileModel(const calc::Workbook& wb, const SaveOptions& options = {});

// Builds an engine workbook from a file model. Formula cells keep the values cached in the file
// (nothing is recalculated here, and they stand until what they read changes). A formula the
// engine cannot read keeps its saved result and is saved back as the file had it while the cell
// is left alone. A cell beyond the engine's grid (row 65,536, column IV) refuses the file. `folder` is where the file lay, for links
// written relative to it.
std::unique_ptr<calc::Workbook> fromFileModel(const ooxml::Workbook& file,
                                              std::shared_ptr<calc::FormulaHooks> hooks,
                                              const std::string& folder = {});

struct LoadedFile
{
    std::unique_ptr<calc::Workbook> book;
    bool isTemplate = false; // told by the file's content type, not by its name
    // What the file holds that a save will not keep, as the notice on opening it says it; empty
    // when it keeps everything.
    std::string notKept;
};

// The notice for what a file holds that the office does not keep (chart sheets, pivot tables …),
// naming each; empty for none.
std::string notKeptNotice(const std::vector<ooxml::Workbook::NotKept>& items);

// Whether a file name asks for a macro-enabled workbook (.xlsm, .xltm, in any case).
bool isMacroEnabledName(const std::string& path);

// Raises office::Error for a missing, unreadable or malformed file, or one past the bounds.
LoadedFile loadWorkbookFile(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks,
                            const ooxml::LoadLimits& limits = {});
// The workbook as references from other workbooks read it while it is closed: each formula cell
// holds only the value saved with it (no formula is parsed, which is most of opening a file of
// formulas), and a sheet is read only when first asked for (most references name a few sheets of a
// large file), from the file's bytes as they were when it was opened. Raises like loadWorkbookFile
// for what is read at once (the package, the workbook's part, styles and strings); a sheet whose
// part cannot be read, or that passes the limits, is given as null, like a sheet the file lacks.
std::shared_ptr<calc::ClosedWorkbook> openSavedValues(const std::string& path,
                                                      const ooxml::ZipLimits& zipLimits = {},
                                                      const ooxml::LoadLimits& limits = {});
// The same from a package (best opened to inflate parts when asked); `folder` is where the file lay.
std::shared_ptr<calc::ClosedWorkbook> openSavedValues(ooxml::Package package, const std::string& folder,
                                                      const ooxml::LoadLimits& limits = {});
// Atomic: a failure leaves an existing file as it was and raises office::Error.
void saveWorkbookFile(const calc::Workbook& wb, const std::string& path, const SaveOptions& options = {});

// A regular file at exactly that path (no case folding, no directories).
bool regularFileExists(const std::string& path);

} // namespace office::files
