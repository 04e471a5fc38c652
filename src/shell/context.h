#pragma once
// Context: what every command takes, in place of the program-wide state of the original. It holds
// the connection to the office and the program's reference to the spreadsheet application
// (`ExcelApp`), the user interface through which messages and dialogs are shown, the office's own
// dialogs, the program folder (templates, help files, the report-template tool) and the clock.
// It owns none of them: the program's main (or a test) builds them and outlives every command.
//
//     void ToggleTableVisibility(shell::Context& cx)
//     {
//         auto app = cx.attachExcel();          // fails when no spreadsheet application runs
//         auto sheet = app.ActiveSheet();
//         ...
//         cx.ui().msgBox("…", forms::vbInformation, "提示");
//     }

#include "forms/ui.h"
#include "office/automation/dialogs.h"
#include "office/excel/handles.h"
#include "office/word/handles.h"
#include "shell/clock.h"
#include "shell/office_connection.h"

#include <string>
#include <string_view>

namespace shell {

class Context {
public:
    // Every outermost event of the program's forms runs as a command: the office is told where it
    // starts and ends, as for the commands of the command table.
    Context(OfficeConnection& office, forms::Ui& ui, office::OfficeDialogs& dialogs, std::string programFolder,
            const Clock& clock);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    OfficeConnection& office() { return office_; }

    // Sets ExcelApp to the running application and returns it. When none runs this throws the
    // office's error 429 and ExcelApp keeps what it held, as a failed GetObject leaves its target.
    office::xl::Application attachExcel();
    // ExcelApp as it stands. Used while empty, it becomes a new application instance, invisible and
    // without workbooks, as a reference that was never set starts one on its first use; so does a
    // reference to an application that has ended since.
    office::xl::Application excelApp();
    bool hasExcelApp() const { return static_cast<bool>(excelApp_); }
    // Drops the reference; the application and its workbooks stay open.
    void releaseExcel() { excelApp_ = {}; }

    // The program's word-processor reference (`WordApp`), with the same rules: attaching fails with
    // error 429 when none runs and leaves the reference as it was; used while empty it becomes a
    // new, hidden instance.
    office::wd::Application attachWord();
    office::wd::Application wordApp();
    // Sets WordApp to a newly started instance (CreateObject) and returns it.
    office::wd::Application startWord();
    bool hasWordApp() const { return static_cast<bool>(wordApp_); }
    // Drops the reference; the instance and its documents stay open.
    void releaseWord() { wordApp_ = {}; }

    forms::Ui& ui() { return ui_; }
    office::OfficeDialogs& officeDialogs() { return dialogs_; }

    // The folder of the program's files, without a trailing '/'.
    const std::string& programFolder() const { return programFolder_; }
    // A file of the program folder by name ("评估项目表.xlt").
    std::string programFile(std::string_view name) const;

    const Clock& clock() const { return clock_; }

private:
    OfficeConnection& office_;
    forms::Ui& ui_;
    office::OfficeDialogs& dialogs_;
    std::string programFolder_;
    const Clock& clock_;
    office::xl::Application excelApp_;
    office::wd::Application wordApp_;
};

} // namespace shell
