#pragma once
// What the spreadsheet object model needs from the layers around it, each behind a small
// interface with a default that works without them: the formula layer (parsing, formula text,
// recalculation), the files (loading and saving workbooks) and the office's own dialogs (open,
// save as, replace confirmation, print preview, printing). The office process plugs in the real
// ones; tests plug in scripted ones.

#include "office/automation/variant.h"
#include "office/calc/workbook.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office::excel {

class EngineServices {
public:
    virtual ~EngineServices() = default;
    // The formula layer of a new workbook. The default engine refuses formulas.
    virtual std::shared_ptr<calc::FormulaHooks> newHooks();
    // The text Formula (A1) or FormulaR1C1 hands out for a formula cell.
    virtual std::string formulaText(const calc::Workbook& wb, calc::SheetId sheet, calc::CellPos at,
                                    const calc::Cell& cell, calc::Notation notation);
    // Application.Calculation switched (true: automatic).
    virtual void recalculate(calc::Workbook& wb, bool automatic);
    // Application.Calculate (what is out of date) or CalculateFull (every formula), in every open
    // workbook of the instance, whatever the calculation mode; the mode stays as it is.
    virtual void calculate(bool /*full*/) {}
    // A workbook was opened or added under its full name (its path, or its name while it was never
    // saved), is about to close, or was saved under another name: references between workbooks
    // follow it.
    virtual void opened(calc::Workbook&, const std::string& /*fullName*/) {}
    virtual void closing(const calc::Workbook&) {}
    virtual void renamed(const calc::Workbook&, const std::string& /*fullName*/) {}
    // The workbook's links were updated: what its formulas read of other files is read again.
    virtual void linksUpdated(calc::Workbook&) {}
};

struct LoadedWorkbook {
    std::unique_ptr<calc::Workbook> book;
    bool isTemplate = false; // opening it makes a new, unsaved workbook
    std::string notKept;     // the notice naming what a save will not keep; empty: everything kept
};

class WorkbookFiles {
public:
    virtual ~WorkbookFiles() = default;
    // Reads a workbook; throws office::Error when the file is missing or unreadable.
    virtual LoadedWorkbook load(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks);
    // Writes a workbook (atomically); throws office::Error when it cannot.
    virtual void save(const calc::Workbook& wb, const std::string& path, bool asTemplate);
    virtual bool exists(const std::string& path);
};

// The office's files on disk (OOXML, atomic saves): the default of OfficeServices.
std::shared_ptr<WorkbookFiles> diskWorkbookFiles();
// The formula engine of office/calc, for all the workbooks of an application instance.
std::shared_ptr<EngineServices> formulaEngineServices();

// Whether a path names a template (.xlt, .xltx, .xltm), which opens as a new workbook.
bool isTemplatePath(const std::string& path);

struct FileDialogRequest {
    std::string initialName; // GetSaveAsFilename's InitialFilename
    std::string filter;      // as the caller spells it: "excel(*.xls), *.xls"
    std::string title;
    std::string folder = {}; // where the dialog starts; empty: the user's documents folder
};

enum class ReplaceAnswer { Yes, No, Cancel };

// A preview or print job: the sheet and the page setup it is printed with (print area, titles,
// headers and footers) as they stand when the job is sent.
struct PrintRequest {
    std::string workbook;
    std::string sheet;
    int copies = 1;
    bool collate = true;
    calc::PageSetup pageSetup;
    // The sheet itself, for the call's duration: names alone are ambiguous across instances.
    const calc::Workbook* model = nullptr;
    const calc::Sheet* sheetModel = nullptr;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // The chosen path, or nothing on Cancel. The defaults cancel.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request);
    virtual std::optional<std::string> saveAsFile(const FileDialogRequest& request);
    virtual ReplaceAnswer confirmReplace(const std::string& path);
    // A workbook opened with links to other files: whether to update them (read those files now).
    // The default keeps the values saved with the links.
    virtual bool updateLinks(const std::string& workbook);
    // A workbook was opened that holds what a save will not keep; `text` names it. The default
    // tells nobody.
    virtual void fileNotice(const std::string& workbook, const std::string& text);
    // Returns when the user has closed the preview.
    virtual void printPreview(const PrintRequest& request);
    virtual void printOut(const PrintRequest& request);
};

// A host that keeps every preview and print job it is given, in order. Previews and the file
// dialogs go on to the host it wraps; print jobs are taken as a printer would take them.
class PrintRecorder : public DialogHost {
public:
    enum class Kind { Preview, Print };
    struct Job {
        Kind kind = Kind::Print;
        PrintRequest request;
    };

    explicit PrintRecorder(std::shared_ptr<DialogHost> inner);
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const FileDialogRequest& request) override;
    ReplaceAnswer confirmReplace(const std::string& path) override;
    bool updateLinks(const std::string& workbook) override;
    void fileNotice(const std::string& workbook, const std::string& text) override;
    void printPreview(const PrintRequest& request) override;
    void printOut(const PrintRequest& request) override;

    const std::vector<Job>& jobs() const { return jobs_; }
    // The jobs of one kind, in order.
    std::vector<PrintRequest> jobs(Kind kind) const;

private:
    std::shared_ptr<DialogHost> inner_;
    std::vector<Job> jobs_;
};

struct OfficeServices {
    std::shared_ptr<EngineServices> engine = formulaEngineServices();
    std::shared_ptr<WorkbookFiles> files = diskWorkbookFiles();
    std::shared_ptr<DialogHost> dialogs = std::make_shared<DialogHost>();
    // Application.Version; a setting so that the "12.0" and "14.0" branches can be exercised.
    std::string version = "11.0";
};

} // namespace office::excel
