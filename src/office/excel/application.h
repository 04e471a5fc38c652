#pragma once
// One instance of the spreadsheet application: its open workbooks in opening order, the active
// workbook (each workbook keeps its own active sheet and selection), the pending copy, and the
// application-wide settings (Calculation, StatusBar, ScreenUpdating, Visible, Version).

#include "office/calc/clipboard.h"
#include "office/excel/core.h"
#include "office/excel/services.h"

#include <map>
#include <optional>
#include <vector>

namespace office::excel {

// What the office's windows want to hear from an instance: a command of a program started or
// ended (the windows take no input in between).
class ApplicationObserver {
public:
    virtual ~ApplicationObserver() = default;
    virtual void commandStateChanged(bool running) = 0;
};

class Application : public Object {
public:
    explicit Application(OfficeServices services);
    const MemberTable& members() const override;

    std::shared_ptr<Application> self() { return std::static_pointer_cast<Application>(shared_from_this()); }
    OfficeServices& services() { return services_; }

    // Workbooks.
    const std::vector<std::shared_ptr<Workbook>>& workbooks() const { return workbooks_; }
    std::shared_ptr<Workbook> activeWorkbook() const { return active_.lock(); }
    Workbook& requireActiveWorkbook() const; // error 91 when none is open
    SheetRef activeSheet() const;            // the active workbook's active sheet
    std::shared_ptr<Workbook> findWorkbook(std::string_view name) const;
    void activate(const std::shared_ptr<Workbook>& book);
    // Workbooks.Add: a blank workbook of `sheetCount` sheets, or one based on a template file.
    std::shared_ptr<Workbook> addWorkbook(int sheetCount);
    // Workbooks.Open: a template gives a new unsaved workbook named after it; any other file opens
    // as itself. Fails (the previous workbook stays active) when the file is missing or a workbook
    // of the same name is open.
    // Workbooks.Add(Template) opens any file as a template.
    // A workbook with links to other files keeps the values saved with them unless its links are
    // updated: `updateLinks` says whether (Workbooks.Open's UpdateLinks); without it the user is
    // asked, as when a workbook is opened by hand.
    std::shared_ptr<Workbook> openWorkbook(const std::string& path, bool forceTemplate = false,
                                           std::optional<bool> updateLinks = std::nullopt);
    void closeWorkbook(Workbook& book);
    // SaveAs renames an open workbook; another open workbook of that name refuses it.
    void requireUniqueName(std::string_view name, const Workbook* except) const;

    // The pending copy (Range.Copy without destination), until CutCopyMode = False or a new copy.
    const calc::CopySnapshot* clipboard() const { return clipboard_ ? &*clipboard_ : nullptr; }
    void setClipboard(calc::CopySnapshot snapshot) { clipboard_ = std::move(snapshot); }
    void clearClipboard() { clipboard_.reset(); }

    // Application.Quit: from now on every call of this instance's objects fails with error 462.
    void end() { lifeline_.end(); }
    bool ended() const { return lifeline_.ended(); }

    int calculation() const { return calculation_; }
    void setCalculation(int mode);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // A program asked for the active workbook to come to the front (it activated a workbook or
    // made the instance visible). The windows raise a window for such a request only, so that a
    // window the user put behind stays there.
    void askForFront() { ++frontRequests_; }
    // Where the file dialogs a program asks for start: the active workbook's folder; empty when
    // it was never saved (the dialogs then start in the user's documents folder).
    std::string dialogFolder() const;
    unsigned long frontRequests() const { return frontRequests_; }
    const Variant& statusBar() const { return statusBar_; }
    // A program's status bar text as the window of `book` shows it: only there, and while that
    // window shows the sheet that was active when the text was set, since the text speaks of what
    // the command worked on ("共 2 页" of one table); a text set while no workbook was open shows in
    // the active workbook's window. nullopt: the bar is the office's own.
    std::optional<std::string> statusBarOf(const Workbook& book) const;
    // What the office itself has to say in the status bar of the workbook it concerns while no
    // program sets the bar's text (where that workbook's last print job went); empty: nothing.
    const std::string& officeStatus() const { return officeStatus_; }
    // The office's own text for the status bar of `book`'s window: empty when it concerns another.
    std::string officeStatusOf(const Workbook& book) const
    {
        return officeStatusAbout_.lock().get() == &book ? officeStatus_ : std::string();
    }
    void setOfficeStatus(std::string text, std::weak_ptr<const Workbook> about = {})
    {
        officeStatus_ = std::move(text);
        officeStatusAbout_ = std::move(about);
    }
    // The user went on working in `book`: the office's text about it has been read and goes.
    void dropOfficeStatusOf(const Workbook& book)
    {
        if (officeStatusAbout_.lock().get() == &book) setOfficeStatus({});
    }
    bool screenUpdating() const { return screenUpdating_; }

    // Commands and the user take turns. A program announces at the boundary of each event where
    // its command starts and where it ends; in between the windows take no user input. The end
    // comes also when the command failed, and turns ScreenUpdating on again, so that a command
    // that stopped early never leaves a window that no longer repaints. Starts nest (two programs
    // may run commands on one instance); an end without a start is ignored.
    void beginCommand();
    void endCommand();
    // The program that ran commands is gone (its connection closed): all its commands have ended.
    void endAllCommands();
    bool commandRunning() const { return commandDepth_ > 0; }
    // A program attached to this instance (GetObject) during the command that runs or ran last:
    // the command worked on it, and the keyboard goes back to its window afterwards.
    void noteAttached()
    {
        if (commandRunning()) attachedInCommand_ = true;
    }
    bool attachedInCommand() const { return attachedInCommand_; }
    // The command ends with a form of the program shown (a dialog it opened): that form keeps the
    // keyboard, which does not go back to the workbook.
    void keyboardStaysWithProgram() { attachedInCommand_ = false; }
    void addObserver(ApplicationObserver* observer);
    void removeObserver(ApplicationObserver* observer);

private:
    std::shared_ptr<Workbook> adopt(std::unique_ptr<calc::Workbook> model, std::string name, std::string path);
    std::string nextTemplateName(const std::string& base);

    OfficeServices services_;
    Lifeline lifeline_;
    std::vector<std::shared_ptr<Workbook>> workbooks_;
    std::weak_ptr<Workbook> active_;
    std::optional<calc::CopySnapshot> clipboard_;
    int calculation_ = -4105;
    bool visible_ = false;
    unsigned long frontRequests_ = 0;
    bool screenUpdating_ = true;
    bool displayAlerts_ = true;
    Variant statusBar_ = Variant(false);
    std::weak_ptr<const Workbook> statusBarAbout_;
    calc::SheetId statusBarSheet_ = 0;
    std::string officeStatus_;
    std::weak_ptr<const Workbook> officeStatusAbout_;
    int nextBook_ = 1;
    std::map<std::string, int> templateCounters_;
    int commandDepth_ = 0;
    bool attachedInCommand_ = false;
    std::vector<ApplicationObserver*> observers_;
    ObjectRef fileSearch_; // one object, so that its FileName stays between calls

    friend struct ApplicationMembers;
};

} // namespace office::excel
