#include "office/docview/document_window.h"

#include "office/automation/dialogs.h"
#include "office/automation/error.h"
#include "office/host/windows/save_question.h"
#include "office/word/application.h"
#include "office/word/selection.h"
#include "office/writer/display.h"
#include "office/writer/edit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace office::docview {

namespace {

// The folder a file dialog starts in: the document's own, else the user's documents, else home;
// never the working directory.
QString startFolder(const std::string& folder)
{
    QString start = QString::fromStdString(folder);
    if (start.isEmpty() || !QDir(start).exists())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(start).exists() ? start : QDir::homePath();
}

} // namespace

std::optional<std::string> DocumentDialogs::saveAsPath(QWidget* parent, const std::string& folder,
                                                       const std::string& name)
{
    const QString start = startFolder(folder);
    const QString path = QFileDialog::getSaveFileName(parent, QString::fromUtf8("另存为"),
                                                      QDir(start).filePath(QString::fromStdString(name)),
                                                      QString::fromUtf8("文档 (*.docx *.doc *.dot *.dotx)"));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> DocumentDialogs::openPath(QWidget* parent, const std::string& folder)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QString::fromUtf8("打开"), startFolder(folder), QString::fromUtf8("文档 (*.docx *.docm *.dotx *.dotm *.dot *.doc)"));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

DocumentDialogs::Answer DocumentDialogs::askSave(QWidget* parent, const std::string& name)
{
    const int button = office::windows::makeSaveQuestion(QString::fromStdString(name), parent)->exec();
    return button == QMessageBox::Yes  ? Answer::Save
           : button == QMessageBox::No ? Answer::Discard
                                       : Answer::Cancel;
}

void DocumentDialogs::showError(QWidget* parent, const std::string& text)
{
    QMessageBox::warning(parent, QString::fromUtf8("错误"), QString::fromStdString(text));
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (erase) erase(event->key() == Qt::Key_Delete);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // plain text only: no new paragraphs
    if (plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        if (typed) typed(event->text());
        return;
    }
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    QTextEdit::keyPressEvent(event); // moving, selecting, copying
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    if (typed && source->hasText()) typed(source->text().remove('\r').replace('\n', ' '));
}

namespace {

void applyAlignment(QTextCursor& cursor, writer::Alignment a)
{
    QTextBlockFormat f = cursor.blockFormat();
    f.setAlignment(a == writer::Alignment::Center    ? Qt::AlignHCenter
                   : a == writer::Alignment::Right   ? Qt::AlignRight
                   : a == writer::Alignment::Justify ? Qt::AlignJustify
                                                     : Qt::AlignLeft);
    cursor.setBlockFormat(f);
}

// The face a document is shown in when its runs name none: a CJK one at 10.5 points, the body size
// of the documents. Naming it also spares the font lookup a search for fallbacks per glyph.
QFont documentFont()
{
    static const QStringList preferred = {"Noto Serif CJK SC",  "Noto Sans CJK SC",    "Source Han Serif SC",
                                          "Source Han Sans SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                          "Droid Sans Fallback"};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& f : preferred)
        if (installed.contains(f)) families << f;
    QFont font;
    if (!families.isEmpty()) font.setFamilies(families);
    font.setPointSizeF(10.5);
    return font;
}

// Number of UTF-8 bytes of the character starting with byte c.
int utf8Length(unsigned char c)
{
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

} // namespace

DocumentWindow::DocumentWindow(std::shared_ptr<word::Document> doc, std::shared_ptr<DocumentDialogs> dialogs)
    : doc_(std::move(doc)), dialogs_(std::move(dialogs)), view_(new TextView)
{
    setCentralWidget(view_);
    view_->setAcceptRichText(false);
    view_->setUndoRedoEnabled(false); // the view shows the document; edits go to the model
    view_->document()->setDefaultFont(documentFont());
    view_->typed = [this](const QString& text) { typeText(text); };
    view_->erase = [this](bool forward) { eraseCharacter(forward); };
    QObject::connect(view_, &QTextEdit::cursorPositionChanged, view_, [this] { placeSelection(); });
    QObject::connect(view_, &QTextEdit::selectionChanged, view_, [this] { placeSelection(); });

    QMenu* file = menuBar()->addMenu(QString::fromUtf8("文件(&F)"));
    auto action = [&](const char* text, QKeySequence shortcut, std::function<void()> does) {
        QAction* a = file->addAction(QString::fromUtf8(text));
        a->setShortcut(shortcut);
        QObject::connect(a, &QAction::triggered, this, [does] { does(); });
    };
    action("打开(&O)…", QKeySequence::Open, [this] {
        if (onOpen) onOpen();
    });
    action("保存(&S)", QKeySequence::Save, [this] { save(); });
    action("另存为(&A)…", QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    action("关闭(&C)", QKeySequence::Close, [this] { close(); });
    action("退出(&X)", QKeySequence(), [this] {
        if (onQuitInstance) onQuitInstance();
    });
    resize(800, 1000);
    refresh();
}

void DocumentWindow::render()
{
    positions_.clear();
    QTextDocument* qdoc = view_->document();
    qdoc->clear();
    QTextCursor cursor(qdoc);
    // one edit for the whole text: the view lays it out and repaints once
    cursor.beginEditBlock();
    auto mark = [&](int viewPos, std::size_t storyPos) {
        if (positions_.size() <= static_cast<std::size_t>(viewPos))
            positions_.resize(viewPos + 1, writer::npos);
        positions_[viewPos] = storyPos;
    };
    std::function<void(const std::vector<writer::DisplayBlock>&, bool)> blocks = [&](const auto& list,
                                                                                     bool inCell) {
        bool first = true;
        for (const writer::DisplayBlock& b : list) {
            if (b.table) {
                const int rows = static_cast<int>(b.table->rows.size());
                int columns = 0;
                for (const auto& r : b.table->rows)
                    columns = std::max(columns, static_cast<int>(r.size()));
                if (rows == 0 || columns == 0) continue;
                if (!first || inCell) cursor.insertBlock();
                QTextTableFormat format;
                format.setBorder(1);
                format.setCellPadding(2);
                format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                QTextTable* table = cursor.insertTable(rows, columns, format);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < static_cast<int>(b.table->rows[r].size()); ++c) {
                        cursor = table->cellAt(r, c).firstCursorPosition();
                        blocks(b.table->rows[r][c], true);
                    }
                cursor = table->lastCursorPosition();
                cursor.movePosition(QTextCursor::NextBlock);
                first = true; // the block after a table is already there
                continue;
            }
            if (!first) cursor.insertBlock();
            first = false;
            applyAlignment(cursor, b.alignment);
            for (const writer::DisplayRun& run : b.runs) {
                QTextCharFormat f;
                f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
                f.setFontItalic(run.italic);
                f.setFontUnderline(run.underline);
                if (run.points > 0) f.setFontPointSize(run.points);
                // one insertion per run, not per character: a long report is laid out once
                QString text;
                const int at = cursor.position();
                for (std::size_t i = 0; i < run.text.size();) {
                    const int n = std::min<int>(utf8Length(static_cast<unsigned char>(run.text[i])),
                                                static_cast<int>(run.text.size() - i));
                    const QString ch = QString::fromUtf8(run.text.data() + i, n);
                    mark(at + static_cast<int>(text.size()), run.pos + i);
                    text += ch == "\n" ? QString(QChar::LineSeparator) : ch;
                    i += n;
                }
                cursor.insertText(text, f);
            }
            mark(cursor.position(), b.end);
        }
    };
    blocks(writer::displayStory(doc_->model().main()), false);
    cursor.endEditBlock();
}

void DocumentWindow::refresh()
{
    if (!doc_->isOpen()) return;
    word::Selection& sel = doc_->window().selection();
    const writer::Story& main = doc_->model().main();
    Shown now{&main, main.revision(), doc_->name(), &sel.story(), sel.start(), sel.end()};
    if (shown_ == now) return;
    const bool sameText =
        shown_ && shown_->story == now.story && shown_->revision == now.revision && shown_->name == now.name;
    shown_ = std::move(now);
    rendering_ = true;
    if (!sameText) {
        setWindowTitle(QString::fromStdString(doc_->name()));
        render();
    }
    if (&sel.story() == &doc_->model().main()) {
        QTextCursor c(view_->document());
        c.setPosition(viewPosition(sel.start()));
        c.setPosition(viewPosition(sel.end()), QTextCursor::KeepAnchor);
        view_->setTextCursor(c);
    }
    rendering_ = false;
}

std::size_t DocumentWindow::storyPosition(int viewPos) const
{
    for (int p = std::min<int>(viewPos, static_cast<int>(positions_.size()) - 1); p >= 0; --p)
        if (positions_[p] != writer::npos) return positions_[p];
    return 0;
}

int DocumentWindow::viewPosition(std::size_t storyPos) const
{
    int best = 0;
    for (std::size_t p = 0; p < positions_.size(); ++p)
        if (positions_[p] != writer::npos && positions_[p] <= storyPos) best = static_cast<int>(p);
    return best;
}

void DocumentWindow::placeSelection()
{
    if (rendering_ || !doc_->isOpen()) return;
    const QTextCursor c = view_->textCursor();
    const std::size_t a = storyPosition(c.selectionStart()), b = storyPosition(c.selectionEnd());
    doc_->window().selection().set(doc_->model().main(), std::min(a, b), std::max(a, b));
}

void DocumentWindow::typeText(const QString& text)
{
    try {
        placeSelection();
        doc_->window().selection().typeText(text.toStdString());
    } catch (const Error& e) {
        dialogs_->showError(this, e.description());
    }
    refresh();
    // the text was laid out anew: show it now, not at the next mouse move
    view_->viewport()->repaint();
}

void DocumentWindow::eraseCharacter(bool forward)
{
    const QTextCursor c = view_->textCursor();
    if (!c.hasSelection()) {
        const int at = c.position();
        const int other = forward ? at + 1 : at - 1;
        if (other < 0 || other >= static_cast<int>(positions_.size())) return;
        const std::size_t a = storyPosition(std::min(at, other)), b = storyPosition(std::max(at, other));
        if (a >= b) return;
        doc_->window().selection().set(doc_->model().main(), a, b);
    } else {
        placeSelection();
    }
    try {
        word::Selection& sel = doc_->window().selection();
        writer::deleteRange(sel.story(), sel.start(), sel.end());
        doc_->touch();
    } catch (const Error& e) {
        dialogs_->showError(this, e.description());
    }
    refresh();
    // the text was laid out anew: show it now, not at the next mouse move
    view_->viewport()->repaint();
}

bool DocumentWindow::save()
{
    if (doc_->folder().empty()) return saveAs();
    try {
        doc_->save();
        return true;
    } catch (const Error& e) {
        dialogs_->showError(this, e.description());
        return false;
    }
}

bool DocumentWindow::saveAs()
{
    auto path = dialogs_->saveAsPath(this, doc_->folder(), doc_->name());
    if (!path) return false;
    // a name typed without an extension is a document's, as a workbook's gets ".xlsx"
    if (!hasExtension(*path)) *path += ".docx";
    try {
        doc_->saveAs(*path); // docx content whatever the name
        setWindowTitle(QString::fromStdString(doc_->name()));
        return true;
    } catch (const Error& e) {
        dialogs_->showError(this, e.description());
        return false;
    }
}

void DocumentWindow::dismiss()
{
    dismissed_ = true;
    close();
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!dismissed_ && doc_->isOpen()) {
        if (!doc_->saved()) {
            const auto answer = dialogs_->askSave(this, doc_->name());
            if (answer == DocumentDialogs::Answer::Cancel ||
                (answer == DocumentDialogs::Answer::Save && !save())) {
                event->ignore();
                return;
            }
        }
        doc_->application().closeDocument(*doc_);
        event->accept();
        if (onDocumentClosed) onDocumentClosed();
        return;
    }
    event->accept();
}

} // namespace office::docview
