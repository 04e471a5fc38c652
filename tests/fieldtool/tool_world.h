#pragma once
// The report-template tool run in the scenario harness: a program folder on disk with the report
// templates built by the template builder (and a help file), the project templates built in code,
// the tool's start registered as the command "范稿" beside the report commands, and the files it hands to the
// desktop kept. In remote mode the office is a private process (the runner's own), reached over its socket.

#include "fieldtool/form1.h"
#include "office/automation/vb.h"
#include "program_templates.h"
#include "reports/commands.h"
#include "runner.h"
#include "templates/report_templates.h"
#include "test_template.h"
#include "workbook/protection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fieldtest {

namespace fs = std::filesystem;
namespace xl = office::xl;
namespace wd = office::wd;
using office::Variant;

// A folder removed with the object.
struct TempFolder
{
    fs::path path;
    explicit TempFolder(const std::string& stem)
    {
        std::random_device r;
        path = fs::temp_directory_path() / (stem + "-" + std::to_string(r()));
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// A program folder as the build writes it, for the files the tool opens.
struct ProgramFolder : TempFolder
{
    explicit ProgramFolder(bool withFiles = true) : TempFolder("wz-fieldtool")
    {
        if (!withFiles) return;
        for (const auto& info : templates::reportTemplates())
            std::ofstream(path / fs::u8path(std::string(info.fileName)), std::ios::binary)
                << templates::buildReportTemplate(info.kind);
        std::ofstream(path / "help.chm", std::ios::binary) << "ITSF";
    }
};

// One program folder for all the tests of a program: the templates are built once.
inline const ProgramFolder& folder()
{
    static const ProgramFolder f;
    return f;
}

struct ToolWorld
{
    const ProgramFolder& folder;
    std::vector<std::string> opened; // by the desktop's handler
    shell::CommandTable commands;
    std::unique_ptr<scenario::Harness> harness;
    std::string transcript;

    // Without the program's templates, only the runner's small test project (marker, no "bg") is
    // there to start the tool on.
    enum class Templates { Program, TestProjectOnly };

    explicit ToolWorld(const ProgramFolder& programFolder, bool remote = false,
                       Templates t = Templates::Program)
        : folder(programFolder)
    {
        commands.add("范稿", [this](shell::Context& cx) {
            fieldtool::ShowForm1(cx, [this](const std::string& file) { opened.push_back(file); });
        });
        reports::registerCommands(commands); // the refresh that fills the fields
        scenario::HarnessOptions options;
        options.programFolder = folder.path.string();
        options.baseDir = folder.path.string();
        if (remote) options.remoteOfficeProgram = WZ_SCENARIO_TOOL;
        harness = std::make_unique<scenario::Harness>(commands, options);
        if (t == Templates::Program)
            scenario::addProgramTemplates(*harness);
        else
            harness->addTemplate(scenario::kTestTemplateName, scenario::buildTestTemplate);
    }

    // Runs steps in the same office as the steps before; a failing step fails the test.
    bool run(const std::string& steps)
    {
        std::ostringstream out;
        const auto result = harness->run(scenario::parseScript(steps, "fieldtool"), out);
        transcript += out.str();
        EXPECT_TRUE(result.passed) << result.summary("fieldtool") << "\n" << transcript;
        return result.passed;
    }

    fieldtool::Form1* form() { return harness->ui().find<fieldtool::Form1>(); }
    xl::Application excel() { return harness->connection().attach(); }
    wd::Application word() { return harness->connection().attachWord(); }

    // Writes a cell of the active workbook as a test sets up its case, protection kept.
    void poke(const std::string& sheetName, const std::string& cell, const Variant& v)
    {
        auto ws = excel().ActiveWorkbook().Worksheets(sheetName);
        const bool wasProtected = ws.ProtectContents();
        if (wasProtected) workbook::unprotectSheet(ws);
        ws.Range(cell).setValue(v);
        if (wasProtected) workbook::protectSheet(ws);
    }
    std::string cellText(const std::string& sheetName, const std::string& cell)
    {
        return office::vb::CStr(excel().ActiveWorkbook().Worksheets(sheetName).Range(cell).Value());
    }
    // Whether Form1 was ever put on the screen.
    bool formWasShown() const
    {
        for (const auto& shown : harness->ui().shown())
            if (shown.kind == forms::ShownKind::Form && shown.title == "Form1") return true;
        return false;
    }
};

} // namespace fieldtest
