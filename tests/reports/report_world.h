#pragma once
// Shared by the tests of the report commands: an in-process office with a word processor, whose
// program folder on disk holds the built report templates, a project made from a real template
// active in it, and the scripted user interface.

#include "office/word/office.h"
#include "support/project_world.h"
#include "templates/report_templates.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace reporttest {

namespace wd = office::wd;
namespace xl = office::xl;
using office::Variant;

// A program folder on disk with the report templates, and an empty one beside it; both removed
// when the tests end.
struct ReportFolders
{
    std::filesystem::path full, empty;
    ReportFolders()
    {
        full = std::filesystem::temp_directory_path() / ("wz-reports-" + std::to_string(::getpid()));
        empty = full.string() + "-empty";
        std::filesystem::create_directories(full);
        std::filesystem::create_directories(empty);
        for (const auto& info : templates::reportTemplates()) {
            std::ofstream out(full / std::filesystem::u8path(std::string(info.fileName)), std::ios::binary);
            out << templates::buildReportTemplate(info.kind);
        }
    }
    ~ReportFolders()
    {
        std::error_code ec;
        std::filesystem::remove_all(full, ec);
        std::filesystem::remove_all(empty, ec);
    }
};

inline std::string reportFolder()
{
    static const ReportFolders folders;
    return folders.full.string();
}

struct World
{
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    office::excel::Office office{office::excel::OfficeServices{
        std::make_shared<projtest::EngineWithFormulas>(), std::make_shared<projtest::TemplateFiles>(),
        std::make_shared<office::excel::OfficeDialogHost>(ui), "11.0"}};
    office::word::Office word;
    shell::InProcessOffice connection{office, &word};
    shell::Context cx{connection, ui, ui, reportFolder(), clock};
    xl::Application app;

    explicit World(const std::string& templateName = "评估项目表.xlt")
    {
        ui.onFailure([](const std::string& m) { ADD_FAILURE() << m; });
        app = xl::Application(office.create());
        if (!templateName.empty())
            app.Workbooks().Add(std::string(projtest::kProgramFolder) + "/" + templateName);
    }
    xl::Worksheet sheet(const std::string& name) { return app.ActiveWorkbook().Worksheets(name); }
    void poke(const std::string& sheetName, long row, long column, const Variant& v)
    {
        auto ws = sheet(sheetName);
        const bool wasProtected = ws.ProtectContents();
        if (wasProtected) workbook::unprotectSheet(ws);
        ws.Cells(row, column).setValue(v);
        if (wasProtected) workbook::protectSheetPasswordOnly(ws);
    }
    std::string lastMessage() const { return ui.shown().empty() ? std::string() : ui.shown().back().text; }
    wd::Application instance(std::size_t i) { return wd::Application(word.instances().at(i)); }
};

inline std::string cellText(const wd::Document& doc, long r, long c)
{
    std::string t = doc.Tables()(1).Cell(r, c).Range().Text();
    while (!t.empty() && (t.back() == '\r' || t.back() == '\a'))
        t.pop_back();
    return t;
}

inline std::string headerText(const wd::Document& doc, long section)
{
    std::string t = doc.Sections()(section).Headers(wd::HeaderFooterPrimary).Range().Text();
    while (!t.empty() && t.back() == '\r')
        t.pop_back();
    return t;
}

} // namespace reporttest
