#pragma once
// Shared by the tests of the system's commands: a project workbook made from a real template, open
// in an in-process office, with the scripted user interface answering messages. The templates are
// built in memory by templates/ and handed to the office through a small file layer that knows them
// by file name; formulas go through the formula engine, so template formulas such as "cs"!B3 hold
// their values.

#include "forms/scripted_ui.h"
#include "office/automation/vb.h"
#include "office/calc/formula_engine.h"
#include "office/calc/protection.h"
#include "office/excel/office.h"
#include "office/excel/office_dialog_host.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"
#include "shell/context.h"
#include "templates/templates.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace projtest {

namespace xl = office::xl;
namespace calc = office::calc;
using office::Variant;

inline constexpr const char* kProgramFolder = "/opt/weizhou";

class EngineWithFormulas : public office::excel::EngineServices
{
  public:
    std::shared_ptr<calc::FormulaHooks> newHooks() override { return engine_; }
    std::string formulaText(const calc::Workbook& wb, calc::SheetId sheet, calc::CellPos at,
                            const calc::Cell&, calc::Notation notation) override
    {
        return calc::formulaText(wb, wb.sheet(sheet), at, notation);
    }
    void recalculate(calc::Workbook&, bool) override { engine_->calculate(); }
    void calculate(bool full) override { full ? engine_->calculateFull() : engine_->calculate(); }

  private:
    std::shared_ptr<calc::FormulaEngine> engine_ = std::make_shared<calc::FormulaEngine>();
};

// The templates of the program folder, built on each load.
class TemplateFiles : public office::excel::WorkbookFiles
{
  public:
    office::excel::LoadedWorkbook load(const std::string& path,
                                       std::shared_ptr<calc::FormulaHooks> hooks) override
    {
        const std::string prefix = std::string(kProgramFolder) + "/";
        const auto* info =
            path.starts_with(prefix) ? templates::findTemplate(path.substr(prefix.size())) : nullptr;
        if (!info) return WorkbookFiles::load(path, std::move(hooks));
        auto engine = std::dynamic_pointer_cast<calc::FormulaEngine>(hooks);
        auto book = templates::buildTemplate(*info, std::move(hooks));
        if (engine) engine->calculate();
        return {std::move(book), true, {}};
    }
    bool exists(const std::string& path) override
    {
        return path.starts_with(kProgramFolder) &&
               templates::findTemplate(path.substr(std::string(kProgramFolder).size() + 1));
    }
};

struct World
{
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    office::excel::Office office{office::excel::OfficeServices{
        std::make_shared<EngineWithFormulas>(), std::make_shared<TemplateFiles>(),
        std::make_shared<office::excel::OfficeDialogHost>(ui), "11.0"}};
    shell::InProcessOffice connection{office};
    shell::Context cx{connection, ui, ui, kProgramFolder, clock};
    xl::Application app;

    World() { app = xl::Application(office.create()); }

    // A new workbook from the template, active.
    xl::Workbook open(const std::string& templateName = "评估项目表.xlt")
    {
        return app.Workbooks().Add(cx.programFile(templateName));
    }

    xl::Worksheet sheet(const std::string& name) { return app.ActiveWorkbook().Worksheets(name); }
    Variant value(const std::string& sheetName, const std::string& cell)
    {
        return sheet(sheetName).Range(cell).Value();
    }

    // Writes a cell of a protected project sheet as a test sets up its case, protection kept as it was.
    void poke(const std::string& sheetName, const std::string& cell, const Variant& v)
    {
        auto ws = sheet(sheetName);
        const bool wasProtected = ws.ProtectContents();
        if (wasProtected) workbook::unprotectSheet(ws);
        ws.Range(cell).setValue(v);
        if (wasProtected) workbook::protectSheetPasswordOnly(ws);
    }
    void rename(const std::string& from, const std::string& to)
    {
        workbook::unprotectWorkbook(app.ActiveWorkbook());
        sheet(from).setName(to);
        workbook::protectWorkbook(app.ActiveWorkbook());
    }
    void select(const std::string& sheetName, const std::string& cell = {})
    {
        sheet(sheetName).Select();
        if (!cell.empty()) sheet(sheetName).Range(cell).Select();
    }
    // The message boxes shown so far, in order (the record also holds forms and file dialogs).
    std::vector<forms::Shown> messages() const
    {
        std::vector<forms::Shown> boxes;
        for (const auto& shown : ui.shown())
            if (shown.kind == forms::ShownKind::MsgBox) boxes.push_back(shown);
        return boxes;
    }
    void okTo(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ui.answerMsgBox(forms::vbOK);
    }

    const calc::SheetProtection& protection(const std::string& sheetName)
    {
        auto ws = sheet(sheetName);
        return dynamic_cast<office::excel::Worksheet&>(*ws.object()).ref().sheet().protection();
    }
    const calc::WorkbookProtection& workbookProtection()
    {
        auto wb = app.ActiveWorkbook();
        return dynamic_cast<office::excel::Workbook&>(*wb.object()).model().protection();
    }
};

// Protected with the sheet password and the four options (formatting allowed), or with the
// password alone (formatting not allowed).
enum class Guard { Off, Options, PasswordOnly };

inline Guard guardOf(const calc::SheetProtection& pr)
{
    if (!pr.isProtected()) return Guard::Off;
    return pr.options().allowFormattingCells ? Guard::Options : Guard::PasswordOnly;
}

template <class Protection> bool lockedWith(const Protection& pr, std::string_view password)
{
    return pr.lock().hash() == calc::legacyPasswordHash(std::string(password));
}

// Keeps the preview and print jobs of the world's application (and of instances made later), and
// lets print jobs succeed: the office's own rule is that no printer is available.
inline std::shared_ptr<office::excel::PrintRecorder> recordPrintJobs(World& w)
{
    auto recorder = std::make_shared<office::excel::PrintRecorder>(w.office.services().dialogs);
    w.office.services().dialogs = recorder;
    dynamic_cast<office::excel::Application&>(*w.app.object()).services().dialogs = recorder;
    return recorder;
}

// The page setup of a sheet of the active workbook, as the engine holds it.
inline const calc::PageSetup& pageSetupOf(World& w, const std::string& sheetName)
{
    auto ws = w.sheet(sheetName);
    return dynamic_cast<office::excel::Worksheet&>(*ws.object()).ref().sheet().pageSetup();
}

} // namespace projtest
