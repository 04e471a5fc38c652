#pragma once
// The scenario runner: one in-process office with the scripted user interface, the program's
// command table, and the steps of a scenario file run against them in order. The first step that
// fails stops the scenario and is named in the result. The step language is documented in
// tests/scenarios/README.md.

#include "document_steps.h"
#include "forms/scripted_ui.h"
#include "memory_templates.h"
#include "private_office.h"
#include "office/excel/office.h"
#include "office/word/office.h"
#include "script.h"
#include "shell/clock.h"
#include "shell/commands.h"
#include "shell/context.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace scenario {

struct HarnessOptions {
    std::string programFolder = ".";
    // Relative paths of the open and save steps are taken from here (the scenario file's folder).
    std::string baseDir = ".";
    // Now, as an OLE serial, for scenarios that must not depend on the day they run.
    double now = kScenarioNow;
    // The formula layer and the files underneath the templates built in code; null: the office's
    // own (the formula engine, files on disk).
    std::shared_ptr<office::excel::EngineServices> engine;
    std::shared_ptr<office::excel::WorkbookFiles> files;
    // Non-empty: the scenario runs through the socket against a private office process, started
    // from this program (the scenario tool itself, see PrivateOffice); it serves the program's
    // templates and the test template, whatever addTemplate was given.
    std::string remoteOfficeProgram;
};

struct ScenarioResult {
    bool passed = true;
    int stepsRun = 0;
    int line = 0;        // of the failing step
    std::string step;    // the failing step as written
    std::string message; // what was wrong

    // "PASS name (n steps)" or "FAIL name, line 12: expect value A1 3: expected 3, found 4".
    std::string summary(const std::string& name) const;
};

class Harness {
public:
    // The office starts with one running spreadsheet instance, without workbooks, and no word
    // processor.
    Harness(const shell::CommandTable& commands, HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    forms::ScriptedUi& ui() { return ui_; }
    shell::Context& context() { return cx_; }
    // The in-process office (unused when the scenario runs remote).
    office::excel::Office& office() { return office_; }
    shell::OfficeConnection& connection()
    {
        if (remote_)
            return remote_->connection();
        return connection_;
    }
    office::word::Office& wordOffice() { return word_; }
    // Registers a template built in code under a file name of the program folder.
    void addTemplate(std::string_view fileName, MemoryTemplates::Builder build);
    // The same for a word-processor template (the in-process office; the private office of
    // --remote has the program's own).
    void addDocumentTemplate(std::string_view fileName, MemoryDocuments::Builder build);

    // Runs the steps in order, writing each step and what it showed to the transcript. Running a
    // second script goes on in the same office, with what the first left open.
    ScenarioResult run(const Script& script, std::ostream& transcript);

    // The run's own folder for files a scenario saves ($SCRATCH in a step), made on first use and
    // removed with the harness.
    const std::string& scratch();

private:
    class Steps;

    shell::FixedClock clock_;
    forms::ScriptedUi ui_;
    std::shared_ptr<MemoryTemplates> files_;
    // Keeps every preview and print job, for `expect printed` and `expect previewed`.
    std::shared_ptr<office::excel::PrintRecorder> printer_;
    office::excel::Office office_;
    MemoryDocuments documentFiles_;
    office::word::Office word_;
    shell::InProcessOffice connection_;
    std::unique_ptr<PrivateOffice> remote_;
    shell::Context cx_;
    const shell::CommandTable& commands_;
    HarnessOptions options_;
    std::unique_ptr<Steps> steps_; // lives as long as the answers it queued
    std::unique_ptr<DocumentSteps> documentSteps_;
    std::string scratch_;
};

} // namespace scenario
