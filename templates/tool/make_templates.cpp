// make_templates <outdir>: builds every workbook template of the program folder with the formula
// engine and the report templates, checks each project-kind and calculation template, and saves them into
// <outdir> with their results calculated.
#include "office/automation/error.h"
#include "office/calc/formula_engine.h"
#include "office/ooxml/package.h"
#include "templates/calc_forms.h"
#include "templates/check.h"
#include "templates/report_templates.h"
#include "templates/save.h"
#include "templates/templates.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates <outdir>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    int failures = 0;
    for (const auto& info : templates::allTemplates()) {
        const std::string name(info.fileName);
        try {
            auto engine = std::make_shared<office::calc::FormulaEngine>();
            auto wb = templates::buildTemplate(info, engine);
            engine->attach(*wb, name);
            engine->calculateFull();
            if (info.kind == templates::TemplateKind::SurveyCalc ||
                info.kind == templates::TemplateKind::RealEstateCost) {
                for (const auto& p : templates::checkCalcWorkbook(*wb, info.fileName)) {
                    std::fprintf(stderr, "%s: %s\n", name.c_str(), p.c_str());
                    ++failures;
                }
            }
            if (info.tables) {
                for (const auto& p :
                     templates::checkProjectWorkbook(*wb, templates::engineFormulaReader(*wb))) {
                    std::fprintf(stderr, "%s: %s\n", name.c_str(), p.c_str());
                    ++failures;
                }
            }
            std::filesystem::create_directories(out);
            templates::saveTemplate(*wb, out / std::filesystem::u8path(name));
            engine->detach(*wb);
            std::printf("%s\n", (out / name).string().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
            ++failures;
        }
    }
    // The Word templates of the reports, checked before they are written.
    for (const auto& info : templates::reportTemplates()) {
        const std::string name(info.fileName);
        try {
            const std::string bytes = templates::buildReportTemplate(info.kind);
            const auto problems = templates::checkReportTemplate(bytes, info.kind);
            for (const auto& p : problems)
                std::fprintf(stderr, "%s: %s\n", name.c_str(), p.c_str());
            failures += static_cast<int>(problems.size());
            std::filesystem::create_directories(out);
            office::ooxml::saveFileAtomically((out / std::filesystem::u8path(name)).string(), bytes);
            std::printf("%s\n", (out / name).string().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
