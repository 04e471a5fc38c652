#pragma once
// The spreadsheet object model asks its own dialogs (open, save as, replace confirmation, print
// preview) through excel::DialogHost; the user interface answers office::OfficeDialogs (the Qt
// front end, or the scripted driver in tests). This adapter joins the two, so one script answers
// the program's message boxes and the office's file dialogs in a single queue.

#include "office/automation/dialogs.h"
#include "office/excel/services.h"

namespace shell {

class OfficeDialogHost : public office::excel::DialogHost {
public:
    explicit OfficeDialogHost(office::OfficeDialogs& dialogs) : dialogs_(dialogs) {}

    std::optional<std::string> openFile(const office::excel::FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const office::excel::FileDialogRequest& request) override;
    office::excel::ReplaceAnswer confirmReplace(const std::string& path) override;
    bool updateLinks(const std::string& workbook) override { return dialogs_.updateLinks(workbook); }
    void printPreview(const office::excel::PrintRequest& request) override;
    // Printing has no counterpart in the dialogs; the object model's own rule applies (no printer).

private:
    office::OfficeDialogs& dialogs_;
};

} // namespace shell
