// The document windows, on the offscreen platform.
#include "office/docview/word_windows.h"
#include "office/word/application.h"
#include "office/word/document.h"
#include "office/word/handles.h"
#include "office/word/selection.h"
#include "support/docx_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace office;
using namespace docx_test;

namespace {

class QtEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

struct ScriptedDialogs : docview::DocumentDialogs
{
    std::vector<Answer> answers;
    std::optional<std::string> path, opened;
    std::vector<std::string> asked, errors;
    std::optional<std::string> openPath(QWidget*, const std::string&) override { return opened; }
    std::optional<std::string> saveAsPath(QWidget*, const std::string&, const std::string&) override
    {
        return path;
    }
    Answer askSave(QWidget*, const std::string& name) override
    {
        asked.push_back(name);
        const Answer a = answers.empty() ? Answer::Cancel : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return a;
    }
    void showError(QWidget*, const std::string& text) override { errors.push_back(text); }
};

struct WindowTest : ::testing::Test
{
    std::filesystem::path dir;
    word::Office office;
    std::shared_ptr<word::Application> app = office.create();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();

    WindowTest()
    {
        std::random_device r;
        dir = std::filesystem::temp_directory_path() / ("wz-docview-" + std::to_string(r()));
        std::filesystem::create_directories(dir);
        const std::string body = para(run("报告 ") + run("甲", "<w:b/>") + field("TITLE [PH]", "结果")) +
                                 "<w:tbl><w:tr>" + cell(para(run("项目"))) + cell(para(run("1.00"))) +
                                 "</w:tr></w:tbl>" + para(run("结尾")) + "<w:sectPr/>";
        std::ofstream(dir / "t.dot", std::ios::binary) << docxBytes(body, {}, true);
    }
    ~WindowTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::shared_ptr<word::Document> add() { return app->addDocument((dir / "t.dot").string()); }
};

void key(QWidget& w, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
}

std::string mainText(word::Document& doc)
{
    auto& main = doc.model().main();
    return main.text().visibleText(0, main.length());
}

TEST_F(WindowTest, ShowsTextTablesAndFieldResults)
{
    auto doc = add();
    docview::DocumentWindow window(doc, dialogs);
    const QString shown = window.view().toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("报告 甲结果"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("项目"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("结尾"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains("TITLE")) << "field codes are not shown";
    EXPECT_EQ(window.windowTitle().toStdString(), "文档1");
    // The bold run is bold.
    QTextCursor c(window.view().document());
    c.setPosition(4);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(WindowTest, TheCursorIsTheSelectionAndTypingEditsTheDocument)
{
    auto doc = add();
    docview::DocumentWindow window(doc, dialogs);
    QTextCursor c(window.view().document());
    c.setPosition(2); // after "报告"
    window.view().setTextCursor(c);
    word::Selection& sel = doc->window().selection();
    EXPECT_EQ(sel.start(), std::string("报告").size());
    key(window.view(), Qt::Key_X, "X");
    EXPECT_EQ(mainText(*doc), "报告X 甲结果\r项目\r1.00\r结尾\r");
    EXPECT_FALSE(doc->saved());
    key(window.view(), Qt::Key_Backspace);
    key(window.view(), Qt::Key_Backspace);
    EXPECT_EQ(mainText(*doc), "报 甲结果\r项目\r1.00\r结尾\r");
    // A command's edit shows after a refresh, with the cursor at the selection.
    sel.setRange(0, 0);
    sel.typeText("新");
    window.refresh();
    EXPECT_TRUE(window.view().toPlainText().startsWith(QString::fromUtf8("新报 甲")));
    EXPECT_EQ(window.view().textCursor().position(), 1);
}

TEST_F(WindowTest, RefreshDrawsTheTextAgainOnlyWhenItChanged)
{
    // The office refreshes after every call it serves; a long report must not be laid out anew
    // for each of a refresh's thousands of calls that change nothing.
    auto doc = add();
    docview::DocumentWindow window(doc, dialogs);
    QTextDocument* shown = window.view().document();
    const int drawn = shown->revision();
    window.refresh();
    EXPECT_EQ(shown->revision(), drawn) << "nothing changed";

    word::Selection& sel = doc->window().selection();
    sel.setRange(3, 3); // after "报"
    window.refresh();
    EXPECT_EQ(shown->revision(), drawn) << "only the selection moved";
    EXPECT_EQ(window.view().textCursor().position(), 1);

    sel.typeText("新");
    window.refresh();
    EXPECT_NE(shown->revision(), drawn);
    EXPECT_TRUE(window.view().toPlainText().startsWith(QString::fromUtf8("报新告")));
    EXPECT_EQ(window.view().textCursor().position(), 2);
}

TEST_F(WindowTest, AKeyLaysTheTextOutOnceAndShowsIt)
{
    // A report's text drawn character by character took longer than the time between two keys:
    // the window fell behind the typing and showed it only later.
    auto doc = add();
    docview::DocumentWindow window(doc, dialogs);
    int changes = 0;
    QObject::connect(window.view().document(), &QTextDocument::contentsChange, [&] { ++changes; });
    key(window.view(), Qt::Key_X, "X");
    EXPECT_LE(changes, 3) << "the old text goes, the new one comes: not one change per character";
    EXPECT_TRUE(window.view().toPlainText().startsWith(QString::fromUtf8("X报告 甲结果")));
}

TEST_F(WindowTest, ClosingAnUnsavedDocumentAsks)
{
    auto doc = add();
    auto* window = new docview::DocumentWindow(doc, dialogs);
    window->show();
    dialogs->answers = {docview::DocumentDialogs::Answer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(doc->isOpen());
    // Save: the never-saved document asks where, and is written as docx content.
    dialogs->answers = {docview::DocumentDialogs::Answer::Save};
    dialogs->path = (dir / "saved.doc").string();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(dialogs->asked, (std::vector<std::string>{"文档1", "文档1"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "saved.doc"));
    EXPECT_FALSE(doc->isOpen());
    EXPECT_TRUE(app->documents().empty());
    delete window;
}

TEST_F(WindowTest, SaveAsGivesANameWithoutExtensionTheDocumentsOwn)
{
    std::filesystem::create_directories(dir / "folder.d");
    struct Case
    {
        const char* typed;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"report-a", "report-a.docx"},
        {"旧稿.doc", "旧稿.doc"},
        {"folder.d/说明", "folder.d/说明.docx"},
        {".plain", ".plain.docx"},
    };
    for (const auto& k : cases) {
        auto doc = add();
        docview::DocumentWindow window(doc, dialogs);
        dialogs->path = (dir / k.typed).string();
        EXPECT_TRUE(window.saveAs()) << k.typed;
        EXPECT_TRUE(std::filesystem::exists(dir / k.written)) << k.typed;
        EXPECT_EQ(doc->fullName(), (dir / k.written).string()) << k.typed;
        EXPECT_EQ(window.windowTitle().toStdString(), std::filesystem::path(k.written).filename().string())
            << k.typed;
        window.dismiss();
        app->closeDocument(*doc);
    }
}

TEST_F(WindowTest, VisibleInstancesShowTheirDocumentsAndTheUserClosesThem)
{
    docview::WordWindows windows(office, dialogs);
    auto first = add();
    auto second = add();
    auto hidden = office.create();
    hidden->addDocument((dir / "t.dot").string());
    windows.sync();
    EXPECT_EQ(windows.windowOf(*first), nullptr) << "the instance is not visible yet";
    app->setVisible(true);
    windows.sync();
    ASSERT_NE(windows.windowOf(*first), nullptr);
    ASSERT_NE(windows.windowOf(*second), nullptr);
    EXPECT_EQ(windows.windowOf(*hidden->documents().front()), nullptr);

    app->closeDocument(*first);
    windows.sync();
    EXPECT_EQ(windows.windowOf(*first), nullptr);

    dialogs->answers = {docview::DocumentDialogs::Answer::Cancel};
    EXPECT_FALSE(windows.closeInstance(app));
    EXPECT_EQ(office.instances().size(), 2u);
    dialogs->answers = {docview::DocumentDialogs::Answer::Discard};
    EXPECT_TRUE(windows.closeInstance(app));
    EXPECT_EQ(office.instances().size(), 1u) << "the instance ended";
    EXPECT_EQ(windows.windowOf(*second), nullptr);
}

// Closing the last document window of a visible instance ends it, so that a refresh that waits for
// every instance to end can go on; closing a document through the object model, or a window while
// others of the instance stay open, ends nothing.
TEST_F(WindowTest, ClosingTheLastDocumentWindowEndsTheInstance)
{
    docview::WordWindows windows(office, dialogs);
    auto first = add();
    auto second = add();
    auto third = add();
    app->setVisible(true);
    windows.sync();
    app->closeDocument(*third);
    windows.sync();
    ASSERT_NE(windows.windowOf(*first), nullptr);
    ASSERT_NE(windows.windowOf(*second), nullptr);

    dialogs->answers = {docview::DocumentDialogs::Answer::Discard};
    EXPECT_TRUE(windows.windowOf(*first)->close());
    EXPECT_EQ(office.instances().size(), 1u) << "a document of the instance is still open";
    dialogs->answers = {docview::DocumentDialogs::Answer::Cancel};
    EXPECT_FALSE(windows.windowOf(*second)->close());
    EXPECT_EQ(office.instances().size(), 1u) << "the user kept the document";
    dialogs->answers = {docview::DocumentDialogs::Answer::Discard};
    EXPECT_TRUE(windows.windowOf(*second)->close());
    EXPECT_TRUE(office.instances().empty()) << "the last window closed";
    EXPECT_FALSE(office.isRunning());
    windows.sync();

    // An instance the user never saw stays, as does one whose last document a program closed.
    auto hidden = office.create();
    auto doc = hidden->addDocument((dir / "t.dot").string());
    hidden->closeDocument(*doc);
    auto shown = office.create();
    shown->setVisible(true);
    auto last = shown->addDocument((dir / "t.dot").string());
    windows.sync();
    shown->closeDocument(*last);
    windows.sync();
    EXPECT_EQ(office.instances().size(), 2u);
}

// Counts the times a window was raised.
struct Raises : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange) ++count;
        return false;
    }
};

TEST_F(WindowTest, AWindowComesForwardWhenNewOrAskedForAndStaysBehindOnARoutineSync)
{
    docview::WordWindows windows(office, dialogs);
    auto doc = add();
    wd::Application(app).setVisible(true);
    windows.sync();
    docview::DocumentWindow* window = windows.windowOf(*doc);
    ASSERT_NE(window, nullptr);
    Raises raises;
    window->installEventFilter(&raises);

    // The user brought another window to the front; a command writes into the document, and the
    // office syncs its windows after each call: the document's window stays behind.
    doc->window().selection().typeText("新");
    windows.sync();
    windows.sync();
    EXPECT_EQ(raises.count, 0);

    // A program activates the document, or makes the instance visible: once each.
    wd::Document(doc).Activate();
    windows.sync();
    windows.sync();
    EXPECT_EQ(raises.count, 1);
    wd::Application(app).setVisible(true);
    windows.sync();
    EXPECT_EQ(raises.count, 2);
}

// A report saved on an earlier day opens again, in the instance the programs attach to, as its
// active document: the refresh of the open report and 范稿 work on it.
TEST_F(WindowTest, TheUserOpensASavedDocumentAsTheActiveDocumentOfTheRunningInstance)
{
    docview::WordWindows windows(office, dialogs);
    const std::string report = (dir / "报告.docx").string(), notes = (dir / "说明.dot").string();
    for (const auto& path : {report, notes}) {
        auto doc = add();
        doc->saveAs(path);
        app->closeDocument(*doc);
    }
    std::ofstream(dir / "旧.doc", std::ios::binary) << "not a zip package";
    auto other = office.create(); // started later: programs attach to the first

    windows.open(report);
    EXPECT_TRUE(app->visible());
    ASSERT_NE(app->activeDocument(), nullptr);
    EXPECT_EQ(app->activeDocument()->fullName(), report);
    EXPECT_EQ(office.attach(), app);
    docview::DocumentWindow* window = windows.windowOf(*app->activeDocument());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(other->documents().empty());

    // 文件 > 打开 (Ctrl+O) of the document window: another document, then a file that is none
    QAction* open = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == "打开(&O)…") open = a;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(QKeySequence::Open));
    dialogs->opened = notes;
    open->trigger();
    ASSERT_EQ(app->documents().size(), 2u);
    EXPECT_EQ(app->activeDocument()->fullName(), notes) << "a template opens itself, for editing";
    EXPECT_NE(windows.windowOf(*app->activeDocument()), nullptr);
    EXPECT_TRUE(dialogs->errors.empty());

    dialogs->opened = (dir / "旧.doc").string();
    open->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_EQ(dialogs->errors[0].rfind("无法打开文档“旧.doc”。请确认它是 .docx 格式的文档", 0), 0u) << dialogs->errors[0];
    EXPECT_EQ(app->documents().size(), 2u);
    EXPECT_EQ(app->activeDocument()->fullName(), notes);

    // with no word processor running, one is started, visible
    windows.closeInstance(app);
    office.quit(other);
    ASSERT_FALSE(office.isRunning());
    windows.open(report);
    ASSERT_TRUE(office.isRunning());
    EXPECT_TRUE(office.attach()->visible());
    EXPECT_EQ(office.attach()->activeDocument()->fullName(), report);
}

TEST_F(WindowTest, UnsavedDocumentsOfEveryVisibleInstanceAskBeforeTheOfficeEnds)
{
    docview::WordWindows windows(office, dialogs);
    auto first = add();
    auto saved = add();
    saved->saveAs((dir / "saved.docx").string());
    auto other = office.create();
    auto second = other->addDocument((dir / "t.dot").string());
    app->setVisible(true);
    other->setVisible(true);
    windows.sync();

    dialogs->answers = {docview::DocumentDialogs::Answer::Discard, docview::DocumentDialogs::Answer::Cancel};
    EXPECT_FALSE(windows.askToSaveAll());
    EXPECT_EQ(dialogs->asked, (std::vector<std::string>{"文档1", second->name()}))
        << "a saved one asks nothing";
    EXPECT_TRUE(first->isOpen() && second->isOpen()) << "asking closes nothing";

    dialogs->asked.clear();
    dialogs->answers = {docview::DocumentDialogs::Answer::Discard, docview::DocumentDialogs::Answer::Discard};
    EXPECT_TRUE(windows.askToSaveAll());
    EXPECT_EQ(dialogs->asked.size(), 2u);

    // 退出 in a window ends the whole office once that is wired, not the window's instance alone
    int quits = 0;
    windows.onQuitOffice = [&] { ++quits; };
    windows.windowOf(*first)->onQuitInstance();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(office.instances().size(), 2u);
}

} // namespace

// The save question a document asks is the workbooks' one: 是(&Y) saves, 否(&N) discards, 取消
// keeps the document; Enter, N and Escape answer it as they do for a workbook.
TEST(DocumentSaveQuestion, HasTheWorkbooksButtonsAndKeys)
{
    struct Case
    {
        const char* name;
        int key;
        docview::DocumentDialogs::Answer expected;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, docview::DocumentDialogs::Answer::Save},
        {"N", Qt::Key_N, docview::DocumentDialogs::Answer::Discard},
        {"Escape", Qt::Key_Escape, docview::DocumentDialogs::Answer::Cancel},
    };
    for (const Case& c : cases) {
        std::vector<std::string> buttons;
        // The box is looked for until it shows; one that never comes fails the case rather than
        // leaving the question waiting for a key.
        QTimer look;
        look.setInterval(10);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (std::chrono::steady_clock::now() < giveUp) return;
                look.stop();
                ADD_FAILURE() << c.name << ": no message box came up";
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
                return;
            }
            look.stop();
            for (const QAbstractButton* b : box->buttons())
                buttons.push_back(b->text().toStdString());
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
            QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &release);
        });
        look.start();
        docview::DocumentDialogs dialogs;
        EXPECT_EQ(dialogs.askSave(nullptr, "报告1"), c.expected) << c.name;
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<std::string>{"取消", "否(&N)", "是(&Y)"})) << c.name;
    }
}
