#include "program_templates.h"

#include "office/calc/formula_engine.h"
#include "templates/report_templates.h"
#include "templates/templates.h"

namespace scenario {

namespace {

MemoryTemplates::Builder builderOf(const templates::TemplateInfo& info)
{
    return [&info](std::shared_ptr<office::calc::FormulaHooks> hooks) {
        // Calculated once built, as a template file holds its formulas' results: the engine
        // then knows what each formula reads and keeps it current.
        auto engine = std::dynamic_pointer_cast<office::calc::FormulaEngine>(hooks);
        auto book = templates::buildTemplate(info, std::move(hooks));
        if (engine) engine->calculate();
        return book;
    };
}

} // namespace

void addProgramTemplates(Harness& harness)
{
    for (const templates::TemplateInfo& info : templates::allTemplates())
        harness.addTemplate(info.fileName, builderOf(info));
    for (const templates::ReportTemplateInfo& info : templates::reportTemplates())
        harness.addDocumentTemplate(info.fileName, [kind = info.kind] { return templates::buildReportTemplate(kind); });
}

void addProgramTemplates(MemoryTemplates& files, const std::string& programFolder)
{
    for (const templates::TemplateInfo& info : templates::allTemplates())
        files.add(programPath(programFolder, info.fileName), builderOf(info));
}

void addProgramTemplates(MemoryDocuments& files, const std::string& programFolder)
{
    for (const templates::ReportTemplateInfo& info : templates::reportTemplates())
        files.add(programPath(programFolder, info.fileName), [kind = info.kind] { return templates::buildReportTemplate(kind); });
}

std::string programPath(const std::string& programFolder, std::string_view name)
{
    // As shell::Context::programFile names it.
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return std::string(name);
    if (folder == "/")
        return "/" + std::string(name);
    return folder + "/" + std::string(name);
}

} // namespace scenario
