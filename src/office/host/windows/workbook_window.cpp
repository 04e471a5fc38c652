#include "office/host/windows/workbook_window.h"

#include "office/automation/dialogs.h"
#include "office/automation/error.h"
#include "office/automation/vb.h"
#include "office/calc/errors.h"
#include "office/excel/handles.h"
#include "office/excel/range.h"
#include "office/host/windows/grid_view.h"
#include "office/host/windows/name_box.h"
#include "office/host/windows/open_failure.h"
#include "office/host/windows/qt_dialogs.h"
#include "office/host/windows/save_question.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <cctype>

namespace office::windows {

namespace {

constexpr const char* kWorkbookFilter = "工作簿 (*.xlsx;*.xls), *.xlsx;*.xls";
constexpr const char* kOpenFilter =
    "工作簿 (*.xlsx;*.xls;*.xlt;*.xltx), *.xlsx;*.xls;*.xlt;*.xltx, "
    "文档 (*.docx;*.docm;*.dotx;*.dotm;*.dot;*.doc), *.docx;*.docm;*.dotx;*.dotm;*.dot;*.doc, 所有文件 (*.*), *.*";

// A file the word processor opens, by its name: a document or a document template.
bool isDocumentFile(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : {"docx", "docm", "dotx", "dotm", "dot", "doc"})
        if (ext == known) return true;
    return false;
}

// Runs one of the user's commands at its boundary: nothing it throws ends the office.
template <class F> bool userCommand(WorkbookWindow& w, F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        w.refuse(e.what());
    } catch (...) {
        w.refuse("");
    }
    return false;
}

} // namespace

std::string userMessage(const std::string& description)
{
    if (description == calc::why::ProtectedCell || description == calc::why::ProtectedSheet)
        return "正在试图更改的单元格或图表受保护，因而是只读的。\n\n若要修改受保护单元格或图表，请先撤消工作"
               "表保护。";
    if (description == calc::why::PartialMerge) return "不能更改合并单元格的某一部分。";
    if (description == calc::why::OffGrid) return "为了防止可能的数据丢失，不能移去工作表中的非空白单元格。";
    if (description.empty()) return "操作未能完成。";
    return description;
}

WorkbookWindow::WorkbookWindow(std::shared_ptr<excel::Workbook> book, Host& host)
    : book_(std::move(book)), host_(host), grid_(new GridView(book_)), tabs_(new QTabBar),
      status_(new QLabel), formula_(new QLineEdit), nameBox_(new NameBox)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1000, 700);
    buildMenu();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    nameBox_->setMinimumWidth(90);
    bar->addWidget(nameBox_);
    bar->addWidget(new QLabel("fx"));
    bar->addWidget(formula_, 1);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    layout->addWidget(tabs_);
    setCentralWidget(central);
    statusBar()->addWidget(status_, 1);

    grid_->setOnChanged([this] {
        // the user works on: what the office said of the last print job has been read
        if (book_->isOpen()) application().dropOfficeStatusOf(*book_);
        syncBars();
    });
    grid_->setOnRefused([this](const std::string& d) { refuse(d); });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { tabChosen(i); });
    connect(formula_, &QLineEdit::returnPressed, this, [this] { formulaEntered(); });
    connect(grid_->editor(), &QLineEdit::textChanged, this, [this] { syncBars(); });
    connect(nameBox_, &QLineEdit::returnPressed, this, [this] { nameBoxEntered(); });
    nameBox_->setOnLeave([this] { grid_->setFocus(); });
    // the keyboard belongs to the grid; the bars above it take it when clicked
    nameBox_->setFocusPolicy(Qt::ClickFocus);
    formula_->setFocusPolicy(Qt::ClickFocus);
    grid_->setFocus();
    // the workbook opens as it was saved, scrolled to its view's top left cell; a cell selected
    // later comes into sight
    const calc::Sheet& sheet = book_->model().activeSheet();
    lastActive_ = {sheet.id(), sheet.view().activeCell};
    sync();
}

void WorkbookWindow::buildMenu()
{
    QMenu* file = menuBar()->addMenu("文件(&F)");
    auto add = [this](QMenu* menu, const char* text, QKeySequence key, std::function<void()> f) {
        QAction* a = menu->addAction(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, f = std::move(f)] { userCommand(*this, f); });
        return a;
    };
    add(file, "新建(&N)", QKeySequence::New, [this] { newWorkbook(); });
    add(file, "打开(&O)...", QKeySequence::Open, [this] { openWorkbook(); });
    add(file, "关闭(&C)", QKeySequence(), [this] { closeWorkbook(); });
    file->addSeparator();
    add(file, "保存(&S)", QKeySequence::Save, [this] { save(); });
    add(file, "另存为(&A)...", QKeySequence(), [this] { saveAs(); });
    file->addSeparator();
    add(file, "打印预览(&V)", QKeySequence(),
        [this] { userCommand(*this, [&] { host_.printPreview(*book_); }); });
    add(file, "打印(&P)...", QKeySequence::Print,
        [this] { userCommand(*this, [&] { host_.print(*book_); }); });
    file->addSeparator();
    add(file, "退出(&X)", QKeySequence(), [this] { host_.quitOffice(); });

    QMenu* edit = menuBar()->addMenu("编辑(&E)");
    add(edit, "复制(&C)", QKeySequence(), [this] { grid_->copySelection(); });
    add(edit, "粘贴(&P)", QKeySequence(), [this] { grid_->paste(); });
    add(edit, "清除内容(&A)", QKeySequence(), [this] { grid_->clearSelection(); });
    add(edit, "删除(&D)", QKeySequence(), [this] { grid_->deleteRowsOrColumns(); });
    QMenu* insert = menuBar()->addMenu("插入(&I)");
    add(insert, "行或列(&R)", QKeySequence(), [this] { grid_->insertRowsOrColumns(); });
}

void WorkbookWindow::sync()
{
    if (!book_->isOpen()) return;
    syncing_ = true;
    setWindowTitle(QString::fromStdString(book_->name()));
    syncTabs();
    syncing_ = false;
    grid_->refresh();
    // a cell a command selected comes into sight
    const calc::Sheet& sheet = book_->model().activeSheet();
    const std::pair<calc::SheetId, calc::CellPos> active{sheet.id(), sheet.view().activeCell};
    if (active != lastActive_) {
        lastActive_ = active;
        grid_->scrollTo(active.second);
    }
    syncBars();
}

void WorkbookWindow::syncTabs()
{
    const calc::Workbook& wb = book_->model();
    QStringList names;
    std::vector<calc::SheetId> ids;
    for (int i = 0; i < wb.sheetCount(); ++i)
        if (wb.sheetAt(i).visible()) {
            names << QString::fromStdString(wb.sheetAt(i).name());
            ids.push_back(wb.sheetAt(i).id());
        }
    bool same = tabs_->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same =
            tabs_->tabText(i) == names[i] && tabs_->tabData(i).toUInt() == ids[static_cast<std::size_t>(i)];
    if (!same) {
        while (tabs_->count())
            tabs_->removeTab(0);
        for (int i = 0; i < names.size(); ++i) {
            tabs_->addTab(names[i]);
            tabs_->setTabData(i, ids[static_cast<std::size_t>(i)]);
        }
    }
    const calc::SheetId active = wb.activeSheet().id();
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabData(i).toUInt() == active) tabs_->setCurrentIndex(i);
}

void WorkbookWindow::syncBars()
{
    if (!book_->isOpen()) return;
    const auto programs = application().statusBarOf(*book_);
    const std::string own = application().officeStatusOf(*book_);
    status_->setText(programs ? QString::fromStdString(*programs)
                              : own.empty() ? QString("就绪") : QString::fromStdString(own));
    const calc::Sheet& sheet = book_->model().activeSheet();
    const calc::CellPos at = sheet.view().activeCell;
    nameBox_->showReference(QString::fromStdString(calc::formatA1(calc::Range::cell(at))));
    if (grid_->editing()) {
        // the bar shows what is being typed into the cell, as it is typed
        if (formula_->text() != grid_->editor()->text()) formula_->setText(grid_->editor()->text());
    } else if (!formula_->hasFocus() && !formulaTyped()) {
        QString shown;
        try {
            const calc::CellPos anchor = sheet.mergeAt(at) ? sheet.mergeAt(at)->topLeft() : at;
            const calc::Cell* cell = sheet.cell(anchor);
            const bool hidden = cell && cell->hasFormula() && sheet.protection().isProtected() &&
                                book_->model().styles().get(sheet.styleAt(anchor)).formulaHidden;
            if (!hidden) shown = grid_->editText(anchor);
        } catch (const std::exception&) {
        }
        formula_->setText(shown);
    }
}

void WorkbookWindow::tabChosen(int index)
{
    if (syncing_ || index < 0 || !book_->isOpen()) return;
    if (grid_->editing() && !grid_->commitEditing()) return;
    userCommand(*this, [&] {
        book_->application().activate(book_);
        book_->model().activate(tabs_->tabData(index).toUInt());
    });
    sync();
}

bool WorkbookWindow::formulaEntered()
{
    // a refused entry stays in the bar, as in the cell's editor
    if (!grid_->enter(formula_->text())) return false;
    grid_->setFocus();
    syncBars();
    return true;
}

bool WorkbookWindow::formulaTyped() const
{
    // the bar keeps the window's focus also while another program is in front
    return focusWidget() == formula_ && formula_->isModified();
}

bool WorkbookWindow::editing() const
{
    return grid_->editing() || formulaTyped();
}

bool WorkbookWindow::endEditing()
{
    if (grid_->editing()) return grid_->commitEditing();
    if (formulaTyped()) return formulaEntered();
    return true;
}

void WorkbookWindow::nameBoxEntered()
{
    const auto target = goToTarget(book_->model(), nameBox_->text().toStdString());
    if (!target) {
        refuse("引用无效。");
        nameBox_->setFocus();
        nameBox_->selectAll();
        return;
    }
    if (grid_->editing() && !grid_->commitEditing()) return;
    userCommand(*this, [&] {
        book_->application().activate(book_);
        book_->model().activate(target->sheet);
        sync();
        grid_->goTo(target->area);
    });
    grid_->setFocus();
    syncBars();
}

void WorkbookWindow::refuse(const std::string& description)
{
    QMessageBox box(QMessageBox::Warning, officeName(), QString::fromStdString(userMessage(description)),
                    QMessageBox::Ok, this);
    box.exec();
}

void WorkbookWindow::newWorkbook()
{
    userCommand(*this, [&] { xl::Application(application().self()).Workbooks().Add(); });
    host_.changed();
}

void WorkbookWindow::openWorkbook()
{
    excel::Application& app = application();
    const auto path = app.services().dialogs->openFile({{}, kOpenFilter, {}, book_->path()});
    if (!path) return;
    if (isDocumentFile(*path)) {
        userCommand(*this, [&] { host_.openDocument(*path); });
        return;
    }
    try {
        xl::Application(app.self()).Workbooks().Open(*path);
    } catch (const std::exception& e) {
        refuse(openFailureMessage(*path, e.what()));
    }
    host_.changed();
}

bool WorkbookWindow::save()
{
    if (book_->path().empty()) return saveAs();
    const bool done = userCommand(*this, [&] { book_->save(); });
    sync();
    return done;
}

bool WorkbookWindow::saveAs()
{
    excel::Application& app = application();
    auto path = app.services().dialogs->saveAsFile({book_->name(), kWorkbookFilter, {}, book_->path()});
    if (!path) return false;
    if (!hasExtension(*path)) *path += ".xlsx";
    bool done = false;
    try {
        book_->saveAs(*path);
        done = true;
    } catch (const std::exception& e) {
        // a replacement the user declined is no failure to report
        if (!app.services().files->exists(*path) || *path == book_->fullName()) refuse(e.what());
    }
    sync();
    host_.changed();
    return done;
}

bool WorkbookWindow::askToSave()
{
    if (!book_->isOpen() || book_->saved()) return true;
    const int answer = makeSaveQuestion(QString::fromStdString(book_->name()), this)->exec();
    if (answer == QMessageBox::Cancel) return false;
    return answer != QMessageBox::Yes || save();
}

bool WorkbookWindow::closeWorkbook()
{
    if (!book_->isOpen()) return true;
    if (!askToSave()) return false;
    userCommand(*this, [&] { book_->application().closeWorkbook(*book_); });
    host_.workbookClosed(*this);
    return true;
}

void WorkbookWindow::closeEvent(QCloseEvent* event)
{
    if (closing_ || !book_->isOpen()) {
        event->accept();
        return;
    }
    event->ignore();
    closing_ = true;
    closeWorkbook();
    closing_ = false;
}

void WorkbookWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // the window the user works in is the active workbook of its instance
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && book_->isOpen() &&
        !application().commandRunning() && application().activeWorkbook() != book_) {
        userCommand(*this, [&] { application().activate(book_); });
        host_.changed();
    }
}

} // namespace office::windows
