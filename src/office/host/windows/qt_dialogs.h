#pragma once
// The office's own dialogs as Qt windows: the open and save-as file dialogs (with the callers'
// filters and titles), the confirmation before a file is replaced, the link-update question, the
// print preview; and the office's side of printing, which sends a sheet's pages to the default
// printer, or to a PDF file when the office is told so or no printer exists.

#include "office/automation/dialogs.h"
#include "office/excel/office.h"
#include "office/excel/office_dialog_host.h"
#include "office/excel/services.h"
#include "office/host/windows/page_printer.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace office::windows {

class QtOfficeDialogs : public OfficeDialogs
{
  public:
    // Brings a dialog to the front once it shows, beyond Qt's own raise and activation, which a
    // window manager may refuse while another program has the focus (the program whose call opened
    // the dialog). Set by the office process; nothing more by default.
    std::function<void(QWidget&)> bringToFront;
    // The window the dialogs belong to, above which the window manager keeps them (the active
    // workbook's); none by default.
    std::function<QWidget*()> owner;

    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const FileDialogRequest& request) override;
    ReplaceAnswer confirmReplace(const std::string& path) override;
    // The link-update question (是 updates the links).
    bool updateLinks(const std::string& workbook) override;
    // Previews the worksheet the request names (an object of the in-process model).
    void printPreview(const PrintPreviewRequest& request) override;
    // What a save will not keep, in a box titled by the workbook (确定 only).
    void fileNotice(const std::string& workbook, const std::string& text) override;

    // Built apart from running them, so that tests can look at them.
    static std::unique_ptr<QFileDialog> makeFileDialog(const FileDialogRequest& request, bool save);
    static std::unique_ptr<QMessageBox> makeReplaceBox(const std::string& path);
    static std::unique_ptr<QMessageBox> makeUpdateLinksBox(const std::string& workbook);
    static std::unique_ptr<QMessageBox> makeNoticeBox(const std::string& workbook, const std::string& text);
};

// The Qt names of an object-model filter: "excel(*.xls), *.xls" → "excel (*.xls)".
QStringList qtFilters(const std::string& filter);
// Qt's own texts (the file dialogs' labels, standard buttons, context menus) in Chinese, where the
// system has Qt's translations; false when it has none. Call once the application exists.
bool installChineseQtTexts();
// Where the user's print job went ("已打印到文件：…"), in a box titled by the workbook.
void tellPrinted(const std::string& workbook, const std::string& text, QWidget* parent);
// The office's name as a title.
QString officeName();
// The user's documents folder, or the home folder when there is none: where the file dialogs
// start for a file without a folder of its own.
QString documentsFolder();

// Where printing goes. With pdfFolder set, or when the machine has no printer, each job becomes
// "<workbook> - <sheet>.pdf" in pdfFolder (the documents folder when empty).
struct PrintSettings
{
    bool toPdf = false;
    QString pdfFolder;
    // How long a job prints before a window shows its progress, with 取消.
    int progressAfterMs = 1000;
    // WZ_OFFICE_PDF_DIR, when set, sends every job to PDF files in that folder.
    static PrintSettings fromEnvironment();
};

namespace detail {
// Made before the host that refers to them.
struct OwnQtDialogs
{
    QtOfficeDialogs qtDialogs;
};
} // namespace detail

// The spreadsheet model's dialog host in the office process: file dialogs and the replace
// confirmation through QtOfficeDialogs, the preview and printing of the sheet a job names.
class QtDialogHost : private detail::OwnQtDialogs, public excel::OfficeDialogHost
{
  public:
    explicit QtDialogHost(PrintSettings settings = PrintSettings::fromEnvironment());
    // How its dialogs come to the front (QtOfficeDialogs::bringToFront).
    void setBringToFront(std::function<void(QWidget&)> f) { qtDialogs.bringToFront = std::move(f); }
    // The window its dialogs belong to (QtOfficeDialogs::owner).
    void setOwner(std::function<QWidget*()> f) { qtDialogs.owner = std::move(f); }
    // The office whose workbooks the print jobs name; set once it exists.
    void setOffice(excel::Office* office)
    {
        setInstances([office] {
            return office ? office->instances() : std::vector<std::shared_ptr<excel::Application>>{};
        });
    }
    // The same, for an office process that keeps its instances otherwise.
    void setInstances(std::function<std::vector<std::shared_ptr<excel::Application>>()> list)
    {
        instances_ = std::move(list);
    }
    PrintSettings& settings() { return settings_; }
    // The file the last PDF job wrote.
    const QString& lastPdf() const { return lastPdf_; }

    void printPreview(const excel::PrintRequest& request) override;
    void printOut(const excel::PrintRequest& request) override;

    // Once no program's command runs any more: one message for the files that the print jobs of
    // the commands since the last one wrote, naming the folder and how many (a command prints
    // sheet after sheet, each a file); nothing when they wrote none. The office calls it after
    // the calls it serves.
    void tellPrintedFiles();
    // A job is being printed: the office serves no call meanwhile (the job reads the workbook).
    bool printing() const { return printing_; }

  private:
    std::optional<SheetPrint> jobOf(const excel::PrintRequest& request) const;
    // Shows in the status bar of the job's workbook where its pages went; the instance the job
    // belongs to, if any.
    excel::Application* tell(const SheetPrint& job, std::string text) const;

    PrintSettings settings_;
    std::function<std::vector<std::shared_ptr<excel::Application>>()> instances_;
    QString lastPdf_;
    // the files written for commands, not told yet
    int filesOfCommands_ = 0;
    QString folderOfCommands_;
    bool printing_ = false;
};

} // namespace office::windows
