#pragma once
// The spreadsheet object model asks its own dialogs (open, save as, replace confirmation, print
// preview) through excel::DialogHost; a user interface answers office::OfficeDialogs (the Qt
// dialogs, a program answering over the office's connection, the scripted driver in tests). This
// adapter joins the two.

#include "office/automation/dialogs.h"
#include "office/excel/services.h"

namespace office::excel {

class OfficeDialogHost : public DialogHost
{
  public:
    explicit OfficeDialogHost(OfficeDialogs& dialogs) : dialogs_(dialogs) {}

    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const FileDialogRequest& request) override;
    ReplaceAnswer confirmReplace(const std::string& path) override;
    bool updateLinks(const std::string& workbook) override { return dialogs_.updateLinks(workbook); }
    void fileNotice(const std::string& workbook, const std::string& text) override
    {
        dialogs_.fileNotice(workbook, text);
    }
    // The preview is named "<workbook> - <sheet>"; the dialogs get no object to draw.
    void printPreview(const PrintRequest& request) override;
    // Printing has no counterpart in the dialogs; the object model's own rule applies (no printer).

  private:
    OfficeDialogs& dialogs_;
};

} // namespace office::excel
