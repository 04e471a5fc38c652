#include "fixture.h"

#include "office/automation/error.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

namespace {

using shelltest::World;

int attachError(shell::Context& cx)
{
    try {
        cx.attachExcel();
    } catch (const office::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Context, AttachFailsWhenNoApplicationRunsAndKeepsTheOldReference)
{
    World w;
    EXPECT_EQ(attachError(w.cx), office::excel::kCannotCreateObject);
    EXPECT_FALSE(w.cx.hasExcelApp());

    auto first = w.cx.excelApp(); // used while empty: a new instance
    first.Workbooks().Add();
    w.office.quit(w.office.attach());
    ASSERT_FALSE(w.office.isRunning());
    EXPECT_EQ(attachError(w.cx), office::excel::kCannotCreateObject);
    EXPECT_TRUE(w.cx.hasExcelApp()); // the failed attach left ExcelApp as it was
    // used, the reference to the application that ended starts a new one
    auto second = w.cx.excelApp();
    EXPECT_FALSE(second.is(first));
    EXPECT_TRUE(w.office.isRunning());
    EXPECT_EQ(second.Workbooks().Count(), 0);
}

TEST(Context, ReferenceUsedWhileEmptyStartsAnInvisibleInstanceWithoutWorkbooks)
{
    World w;
    auto app = w.cx.excelApp();
    EXPECT_FALSE(app.Visible().boolean());
    EXPECT_EQ(app.Workbooks().Count(), 0);
    EXPECT_TRUE(w.cx.attachExcel().is(app)); // it is the running one now
}

TEST(Context, AttachTakesTheRunningInstanceAndReleaseLeavesItsWorkbooksOpen)
{
    World w;
    auto running = office::xl::Application(w.office.create());
    running.Workbooks().Add();
    w.office.create(); // a second, separate instance is not what attaching finds
    EXPECT_TRUE(w.cx.attachExcel().is(running));
    w.cx.releaseExcel();
    EXPECT_FALSE(w.cx.hasExcelApp());
    EXPECT_EQ(w.cx.attachExcel().Workbooks().Count(), 1);
}

TEST(Context, ProgramFilesLiveInTheProgramFolder)
{
    World w;
    EXPECT_EQ(w.cx.programFolder(), "/opt/weizhou");
    EXPECT_EQ(w.cx.programFile("评估项目表.xlt"), "/opt/weizhou/评估项目表.xlt");
    EXPECT_EQ(w.cx.clock().today(), 45292.0);
}

// The office's own dialogs reach the scripted interface through the adapter, in the same queue.
TEST(Context, OfficeDialogsAreAnsweredByTheUserInterface)
{
    World w;
    auto app = w.cx.excelApp();
    w.ui.answerSaveAs("/tmp/项目.xls");
    w.ui.cancelOpenFile();
    EXPECT_EQ(app.GetSaveAsFilename("Book1", "excel(*.xls), *.xls").string(), "/tmp/项目.xls");
    const auto cancelled = app.GetOpenFilename("excel(*.xls), *.xls");
    EXPECT_TRUE(cancelled.isBoolean() && !cancelled.boolean());
    ASSERT_EQ(w.ui.shown().size(), 2u);
    EXPECT_EQ(w.ui.shown()[0].kind, forms::ShownKind::SaveAsFile);
    EXPECT_EQ(w.ui.shown()[1].kind, forms::ShownKind::OpenFile);
    EXPECT_TRUE(w.ui.failures().empty());
}

} // namespace

TEST(Context, WordAppFollowsTheSameRulesAsExcelApp)
{
    shelltest::World w;
    office::word::Office word;
    shell::InProcessOffice connection(w.office, &word);
    shell::Context cx(connection, w.ui, w.ui, "/opt/weizhou", w.clock);

    int number = 0;
    try {
        cx.attachWord();
    } catch (const office::Error& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 429) << "no word processor runs";
    EXPECT_FALSE(cx.hasWordApp());
    EXPECT_FALSE(connection.isWordRunning());

    auto hidden = cx.wordApp(); // used while empty: a new hidden instance
    EXPECT_FALSE(hidden.Visible());
    EXPECT_EQ(hidden.Documents().Count(), 0);
    auto started = cx.startWord(); // always another instance
    EXPECT_FALSE(started.is(hidden));
    EXPECT_EQ(word.instances().size(), 2u);
    EXPECT_TRUE(cx.attachWord().is(hidden)) << "attaching gives the earliest started";
    cx.releaseWord();
    EXPECT_FALSE(cx.hasWordApp());
    EXPECT_TRUE(connection.isWordRunning());
}

namespace {

// A connection that logs where the office is told a command starts and ends.
struct AnnouncedOffice : shell::InProcessOffice {
    AnnouncedOffice(office::excel::Office& office, std::vector<std::string>& log) : InProcessOffice(office), log(log) {}
    void commandStarts() override { log.push_back("starts"); }
    void commandEnds(bool formOpen) override { log.push_back(formOpen ? "ends at a form" : "ends"); }
    std::vector<std::string>& log;
};

class Note : public forms::Form {
public:
    explicit Note(std::vector<std::string>& log) : Form("Note"), log_(log) {}
    void Form_Initialize() override { log_.push_back("Note opens"); }

private:
    std::vector<std::string>& log_;
};

class Dialog : public forms::Form {
public:
    Dialog(forms::Ui& ui, std::vector<std::string>& log) : Form("Dialog"), log_(log)
    {
        Plain.onClick([this] { log_.push_back("Plain"); });
        ShowsNote.onClick([this, &ui] {
            log_.push_back("ShowsNote");
            ui.show<Note>(forms::vbModeless, log_);
        });
    }
    void Form_Initialize() override { log_.push_back("Dialog opens"); }

    forms::CommandButton Plain{*this, "Plain", {120, 120, 1095, 495}};
    forms::CommandButton ShowsNote{*this, "ShowsNote", {120, 720, 1095, 495}};

private:
    std::vector<std::string>& log_;
};

TEST(Context, EachOutermostFormEventRunsAsACommand)
{
    // The office's windows take no input while a form's event runs; the events that event causes
    // (a form it shows starting up) run inside the same command. An end while a form of the
    // program is open tells the office so: that form keeps the keyboard.
    using Log = std::vector<std::string>;
    Log log;
    shelltest::World w;
    AnnouncedOffice connection(w.office, log);
    Dialog* dialog = nullptr;
    {
        shell::Context cx(connection, w.ui, w.ui, "/opt/weizhou", w.clock);
        // a command of the toolbar that shows nothing: the keyboard may go back to the workbook
        shell::CommandTable table;
        table.add("Plain", [&](shell::Context&) { log.push_back("command"); });
        table.run("Plain", cx);
        EXPECT_EQ(log, (Log{"starts", "command", "ends"}));
        log.clear();
        dialog = w.ui.show<Dialog>(forms::vbModeless, w.ui, log);
        ASSERT_NE(dialog, nullptr);
        // Initialize, Load and Activate: three events
        EXPECT_EQ(log, (Log{"starts", "Dialog opens", "ends at a form", "starts", "ends at a form", "starts",
                            "ends at a form"}));
        log.clear();
        w.ui.click(dialog->Plain);
        EXPECT_EQ(log, (Log{"starts", "Plain", "ends at a form"}));
        log.clear();
        w.ui.click(dialog->ShowsNote);
        EXPECT_EQ(log, (Log{"starts", "ShowsNote", "Note opens", "ends at a form"}));
        log.clear();
    }
    // Once the context is gone the forms tell nobody.
    w.ui.click(dialog->Plain);
    EXPECT_EQ(log, Log{"Plain"});
}

} // namespace
