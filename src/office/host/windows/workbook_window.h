#pragma once
// The window of one open workbook: its menu, the formula bar, the grid, the sheet tabs (visible
// sheets in tab order) and the status bar. The caption is the workbook's name. The window reads the
// model afresh on every sync(), so whatever a command changed shows on the next one.

#include "office/excel/application.h"
#include "office/excel/workbook.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTabBar;

namespace office::windows {

class GridView;
class NameBox;

class WorkbookWindow : public QMainWindow
{
  public:
    // What the window asks of the office around it.
    struct Host
    {
        virtual ~Host() = default;
        // The user closed the workbook of this window (after saving or not).
        virtual void workbookClosed(WorkbookWindow& window) = 0;
        // Something changed that other windows may show (a new workbook, another one active).
        virtual void changed() = 0;
        virtual void printPreview(excel::Workbook& book) = 0;
        virtual void print(excel::Workbook& book) = 0;
        // The user asked to end the office (文件 > 退出).
        virtual void quitOffice() = 0;
        // The user chose a document file in 打开: it opens in a document window.
        virtual void openDocument(const std::string& path) = 0;
    };

    WorkbookWindow(std::shared_ptr<excel::Workbook> book, Host& host);

    const std::shared_ptr<excel::Workbook>& book() const { return book_; }
    excel::Application& application() const { return book_->application(); }
    GridView& grid() const { return *grid_; }
    QTabBar& tabs() const { return *tabs_; }
    QLabel& status() const { return *status_; }
    QLineEdit& formulaBar() const { return *formula_; }
    NameBox& nameBox() const { return *nameBox_; }

    // Reads the model again: caption, tabs, formula bar, status bar, grid.
    void sync();

    // The office menu's commands, each at its own boundary.
    void newWorkbook();
    void openWorkbook();
    bool save();   // false when cancelled or failed
    bool saveAs(); // false when cancelled or failed
    // Closes the workbook, asking to save unsaved changes first; false when the user cancelled.
    bool closeWorkbook();
    // Asks whether to save an unsaved workbook and saves it on 是; false when the user cancelled
    // or the save failed. A saved workbook asks nothing.
    bool askToSave();

    // Ends the user's entry in progress (in the cell or in the formula bar) as Enter stores it, the
    // cell cursor staying where it is; false when the office refused it: the refusal was told and
    // the entry stays open with its text.
    bool endEditing();
    // Whether the user has an entry in progress.
    bool editing() const;

    // Tells the user that the office refused what they did.
    void refuse(const std::string& description);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildMenu();
    void syncTabs();
    void syncBars();
    void tabChosen(int index);
    bool formulaEntered();
    // The user typed into the formula bar, which has the window's focus.
    bool formulaTyped() const;
    void nameBoxEntered();

    std::shared_ptr<excel::Workbook> book_;
    Host& host_;
    GridView* grid_;
    QTabBar* tabs_;
    QLabel* status_;
    QLineEdit* formula_;
    NameBox* nameBox_;
    bool syncing_ = false;
    bool closing_ = false;
    std::pair<calc::SheetId, calc::CellPos> lastActive_{0, {}};
};

// What a refusal of the engine says to the user.
std::string userMessage(const std::string& description);

} // namespace office::windows
