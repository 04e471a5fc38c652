#include "office/host/windows/qt_dialogs.h"

#include "office/automation/error.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"
#include "office/host/windows/page_printer.h"
#include "office/host/windows/print_preview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QWindow>
#include <QTranslator>

namespace office::windows {

namespace {

struct FoundSheet
{
    std::shared_ptr<excel::Workbook> book;
    const calc::Sheet* sheet = nullptr;
};

FoundSheet findSheet(const std::function<std::vector<std::shared_ptr<excel::Application>>()>& instances,
                     const std::string& workbook, const std::string& sheet)
{
    if (!instances) return {};
    for (const auto& app : instances())
        if (auto book = app->findWorkbook(workbook); book && book->isOpen())
            if (const calc::Sheet* s = book->model().findSheet(sheet)) return {book, s};
    return {};
}

// In front once it shows: a program's call may open a dialog or box while the user works in that
// program, whose window has the focus.
// Once the window is on the screen (the window manager has mapped it, whenever it gets round to
// it: asked before, it would place the window as it sees fit), it is brought to the front.
class FrontWhenExposed : public QObject
{
  public:
    FrontWhenExposed(QWidget& window, const std::function<void(QWidget&)>& bringToFront)
        : QObject(&window), window_(window), bringToFront_(bringToFront)
    {
        window.winId(); // the native window, whose exposure is watched
        window.windowHandle()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            window_.windowHandle()->removeEventFilter(this);
            window_.raise();
            window_.activateWindow();
            if (bringToFront_) bringToFront_(window_);
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
    const std::function<void(QWidget&)>& bringToFront_;
};

// The file dialogs' columns as a Chinese desktop shows them ("414 KB", "2026/12/13 16:41",
// "XLSX 文件"), whatever the locale the office runs in: the file system model writes sizes, types
// and dates in the language of the process's locale.
class ChineseFileColumns : public QIdentityProxyModel
{
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0) return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString()
                                : QLocale(QLocale::Chinese, QLocale::China).toString((info.size() + 1023) / 1024) + " KB";
        case 2:
            return info.isDir() ? QString("文件夹")
                                : info.suffix().isEmpty() ? QString("文件") : info.suffix().toUpper() + " 文件";
        case 3:
            return info.lastModified().toString("yyyy/M/d HH:mm");
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList names{"名称", "大小", "类型", "修改日期"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < names.size())
            return names[section];
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// The details, each column as wide as what it shows.
void showDetails(QFileDialog& dialog)
{
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(820, 520);
    if (auto* view = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

void frontOnceShown(QWidget& window, const std::function<void(QWidget&)>& bringToFront)
{
    new FrontWhenExposed(window, bringToFront);
}

// A window of its own that the window manager keeps above the dialogs' owner, in front once shown.
void asOfficeDialog(QWidget& window, const QtOfficeDialogs& dialogs)
{
    if (QWidget* owner = dialogs.owner ? dialogs.owner() : nullptr) window.setParent(owner, window.windowFlags());
    frontOnceShown(window, dialogs.bringToFront);
}

int execInFront(QDialog& dialog, const QtOfficeDialogs& dialogs)
{
    asOfficeDialog(dialog, dialogs);
    return dialog.exec();
}

// Shows the pages of a sheet until the user closes the preview.
void preview(const SheetPrint& job, const QString& title, const QtOfficeDialogs& dialogs,
             std::function<void()> print = {})
{
    PrintPreview dialog(job, title, std::move(print));
    execInFront(dialog, dialogs);
}

// While a job prints: the busy cursor, and once it has taken a while, a window with the page being
// printed and 取消, which stops the job before its next page.
class JobProgress
{
  public:
    JobProgress(QString title, int showAfterMs, const QtOfficeDialogs& dialogs)
        : title_(std::move(title)), showAfterMs_(showAfterMs), dialogs_(dialogs)
    {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        clock_.start();
    }
    ~JobProgress() { QApplication::restoreOverrideCursor(); }
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    PageProgress callback()
    {
        return [this](int page, int pages) { return next(page, pages); };
    }
    bool cancelled() const { return cancelled_; }

  private:
    bool next(int page, int pages)
    {
        if (!window_ && clock_.elapsed() >= showAfterMs_) {
            window_ = std::make_unique<QProgressDialog>();
            window_->setWindowTitle(title_);
            window_->setCancelButtonText("取消");
            window_->setWindowModality(Qt::ApplicationModal);
            window_->setMinimumDuration(0);
            window_->setAutoReset(false);
            window_->setAutoClose(false);
            window_->setMinimumWidth(320);
            asOfficeDialog(*window_, dialogs_);
            window_->show();
        }
        if (window_) {
            window_->setMaximum(pages);
            window_->setLabelText(QString("正在打印第 %1 页，共 %2 页").arg(page + 1).arg(pages));
            window_->setValue(page);
            QCoreApplication::processEvents();
            cancelled_ = window_->wasCanceled();
        }
        return !cancelled_;
    }

    QString title_;
    int showAfterMs_;
    const QtOfficeDialogs& dialogs_;
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> window_;
    bool cancelled_ = false;
};

} // namespace

void tellPrinted(const std::string& workbook, const std::string& text, QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QString::fromStdString(workbook), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    box.exec();
}

bool installChineseQtTexts()
{
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    texts->setParent(QCoreApplication::instance()); // it lives as long as the application
    return QCoreApplication::installTranslator(texts.release());
}

QString officeName()
{
    return QString::fromUtf8(kOfficeName.data(), static_cast<qsizetype>(kOfficeName.size()));
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QStringList qtFilters(const std::string& filter)
{
    QStringList out;
    for (const auto& f : parseFileFilter(filter)) {
        QString patterns = QString::fromStdString(f.patterns);
        patterns.replace(';', ' ');
        // Qt reads the patterns from the last parentheses, separated by blanks: a description
        // that names its patterns ("工作表 (*.xls)") gives them as Qt reads them, once
        QString description = QString::fromStdString(f.description).trimmed();
        if (description.endsWith(')') && description.contains('('))
            description = description.left(description.lastIndexOf('(')).trimmed();
        out << (description.isEmpty() ? QString() : description + " ") + "(" + patterns + ")";
    }
    return out;
}

std::unique_ptr<QFileDialog> QtOfficeDialogs::makeFileDialog(const FileDialogRequest& request, bool save)
{
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    showDetails(*dialog);
    dialog->setWindowTitle(request.title.empty() ? QString(save ? "另存为" : "打开")
                                                 : QString::fromStdString(request.title));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // the object model asks its own replace question
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(request.filter);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    // the file's own folder, else the user's documents; never the working directory, which is
    // wherever the office happened to be started
    const QString folder = QString::fromStdString(request.folder);
    dialog->setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : documentsFolder());
    if (!request.initialName.empty()) dialog->selectFile(QString::fromStdString(request.initialName));
    return dialog;
}

std::unique_ptr<QMessageBox> QtOfficeDialogs::makeReplaceBox(const std::string& path)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, officeName(),
        QString("此位置中已经存在名为“%1”的文件。是否替换该文件？").arg(QString::fromStdString(path)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->button(QMessageBox::Yes)->setText("是(&Y)");
    box->button(QMessageBox::No)->setText("否(&N)");
    box->button(QMessageBox::Cancel)->setText("取消");
    box->setDefaultButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> QtOfficeDialogs::makeUpdateLinksBox(const std::string& workbook)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, QString::fromStdString(workbook),
        QString::fromUtf8(kUpdateLinksQuestion.data(), static_cast<qsizetype>(kUpdateLinksQuestion.size())),
        QMessageBox::Yes | QMessageBox::No);
    box->button(QMessageBox::Yes)->setText("是(&Y)");
    box->button(QMessageBox::No)->setText("否(&N)");
    box->setDefaultButton(QMessageBox::Yes);
    return box;
}

std::optional<std::string> QtOfficeDialogs::openFile(const FileDialogRequest& request)
{
    auto dialog = makeFileDialog(request, false);
    if (execInFront(*dialog, *this) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

std::optional<std::string> QtOfficeDialogs::saveAsFile(const FileDialogRequest& request)
{
    auto dialog = makeFileDialog(request, true);
    if (execInFront(*dialog, *this) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

ReplaceAnswer QtOfficeDialogs::confirmReplace(const std::string& path)
{
    auto box = makeReplaceBox(path);
    switch (execInFront(*box, *this)) {
    case QMessageBox::Yes:
        return ReplaceAnswer::Yes;
    case QMessageBox::No:
        return ReplaceAnswer::No;
    default:
        return ReplaceAnswer::Cancel;
    }
}

bool QtOfficeDialogs::updateLinks(const std::string& workbook)
{
    return execInFront(*makeUpdateLinksBox(workbook), *this) == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> QtOfficeDialogs::makeNoticeBox(const std::string& workbook, const std::string& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, QString::fromStdString(workbook),
                                             QString::fromStdString(text), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText("确定");
    return box;
}

void QtOfficeDialogs::fileNotice(const std::string& workbook, const std::string& text)
{
    execInFront(*makeNoticeBox(workbook, text), *this);
}

void QtOfficeDialogs::printPreview(const PrintPreviewRequest& request)
{
    auto* sheet = dynamic_cast<excel::Worksheet*>(request.target.get());
    if (!sheet) return;
    const excel::SheetRef& ref = sheet->ref();
    preview({&ref.model(), &ref.sheet(), ref.sheet().pageSetup(), ref.book->name()},
            QString::fromStdString(request.title), *this);
}

PrintSettings PrintSettings::fromEnvironment()
{
    const QString folder = qEnvironmentVariable("WZ_OFFICE_PDF_DIR");
    return {!folder.isEmpty(), folder};
}

QtDialogHost::QtDialogHost(PrintSettings settings)
    : excel::OfficeDialogHost(qtDialogs), settings_(std::move(settings))
{
}

std::optional<SheetPrint> QtDialogHost::jobOf(const excel::PrintRequest& request) const
{
    if (request.model && request.sheetModel)
        return SheetPrint{request.model, request.sheetModel, request.pageSetup, request.workbook};
    const FoundSheet found = findSheet(instances_, request.workbook, request.sheet);
    if (!found.sheet) return std::nullopt;
    return SheetPrint{&found.book->model(), found.sheet, request.pageSetup, request.workbook};
}

void QtDialogHost::printPreview(const excel::PrintRequest& request)
{
    if (const auto job = jobOf(request))
        preview(*job, QString::fromStdString(request.workbook + " - " + request.sheet), qtDialogs,
                [this, request] {
                    try {
                        printOut(request);
                        // the user's print from the preview is told as 打印 in the menu tells it;
                        // a program's command hears of its files once it has ended
                        const FoundSheet found = findSheet(instances_, request.workbook, request.sheet);
                        if (!found.book || found.book->application().commandRunning()) return;
                        const std::string said = found.book->application().officeStatusOf(*found.book);
                        if (!said.empty())
                            tellPrinted(found.book->name(), said, qtDialogs.owner ? qtDialogs.owner() : nullptr);
                    } catch (const std::exception& e) {
                        QMessageBox::warning(nullptr, officeName(), QString::fromStdString(e.what()));
                    }
                });
}

void QtDialogHost::printOut(const excel::PrintRequest& request)
{
    const auto found = jobOf(request);
    if (!found) raise(err::ApplicationDefined, "The sheet to print is not open.");
    const SheetPrint& job = *found;
    const QString title = QString::fromStdString(request.workbook + " - " + request.sheet);
    printing_ = true;
    const struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{printing_};
    JobProgress progress(title, settings_.progressAfterMs, qtDialogs);
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!settings_.toPdf && !printer.isNull()) {
        QPrinter device(printer, QPrinter::HighResolution);
        device.setCopyCount(request.copies);
        device.setCollateCopies(request.collate);
        device.setDocName(title);
        if (!printSheet(device, job, progress.callback()) && !progress.cancelled())
            raise(err::ApplicationDefined, "PrintOut method of Worksheet class failed");
        if (progress.cancelled()) {
            tell(job, "已取消打印");
            return;
        }
        tell(job, "已发送到打印机：" + printer.printerName().toStdString());
        return;
    }
    QString folder = settings_.pdfFolder;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    QString name = title;
    name.replace('/', '_');
    const QString path = QDir(folder).filePath(name + ".pdf");
    if (!writePdf(job, path, progress.callback()) && !progress.cancelled())
        raise(err::ApplicationDefined, "PrintOut method of Worksheet class failed");
    if (progress.cancelled()) {
        tell(job, "已取消打印");
        return;
    }
    lastPdf_ = path;
    const excel::Application* app = tell(job, "已打印到文件：" + path.toStdString());
    if (app && app->commandRunning()) {
        ++filesOfCommands_;
        folderOfCommands_ = folder;
    }
}

void QtDialogHost::tellPrintedFiles()
{
    if (filesOfCommands_ == 0 || !instances_) return;
    for (const auto& app : instances_())
        if (app->commandRunning()) return;
    auto* box = new QMessageBox(QMessageBox::Information, officeName(),
                                QString("已打印 %1 个文件到文件夹：%2").arg(filesOfCommands_).arg(folderOfCommands_),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("printedFiles");
    filesOfCommands_ = 0;
    box->show();
    frontOnceShown(*box, qtDialogs.bringToFront);
}

excel::Application* QtDialogHost::tell(const SheetPrint& job, std::string text) const
{
    if (!instances_) return nullptr;
    for (const auto& app : instances_())
        for (const auto& book : app->workbooks())
            if (book->isOpen() && &book->model() == job.workbook) {
                app->setOfficeStatus(std::move(text), book);
                return app.get();
            }
    return nullptr;
}

} // namespace office::windows
