#pragma once
// Where the object model's dialogs go (open, save as, replace confirmation, the link-update
// question, print preview, printing). During a call from a program that answers the office's
// dialogs itself (the scenario runner, tests), to that program; otherwise to the office's own
// dialogs: its windows, or, without them, the object model's defaults (Cancel, no printer).

#include "office/excel/services.h"

#include <memory>

namespace office::host {

class DialogRouter : public excel::DialogHost
{
  public:
    // The office's own dialogs; null: the defaults.
    void setOwn(std::shared_ptr<excel::DialogHost> own) { own_ = std::move(own); }
    excel::DialogHost& own() { return own_ ? *own_ : defaults_; }
    // The calling program's answers, for the length of one call; null between calls.
    void setCaller(excel::DialogHost* caller) { caller_ = caller; }
    excel::DialogHost* caller() const { return caller_; }

    std::optional<std::string> openFile(const excel::FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const excel::FileDialogRequest& request) override;
    excel::ReplaceAnswer confirmReplace(const std::string& path) override;
    bool updateLinks(const std::string& workbook) override;
    void fileNotice(const std::string& workbook, const std::string& text) override;
    void printPreview(const excel::PrintRequest& request) override;
    void printOut(const excel::PrintRequest& request) override;

  private:
    // The caller's answers while a call runs, else the office's own dialogs.
    excel::DialogHost& current() { return caller_ ? *caller_ : own(); }

    std::shared_ptr<excel::DialogHost> own_;
    excel::DialogHost defaults_;
    excel::DialogHost* caller_ = nullptr;
};

} // namespace office::host
