// The template files of the program folder, as the build wrote them: each opens as a template and
// passes the check on what was loaded back.
#include "office/automation/error.h"
#include "office/calc/formula_engine.h"
#include "office/files/workbook_file.h"
#include "templates/calc_forms.h"
#include "templates/check.h"
#include "templates/save.h"
#include "templates/templates.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace office;

TEST(SavedTemplates, EachLoadsBackAsATemplateAndPassesTheCheck)
{
    const std::filesystem::path folder = WZ_PROGRAM_DIR;
    for (const auto& info : templates::allTemplates()) {
        const std::string name(info.fileName);
        SCOPED_TRACE(name);
        const auto path = folder / std::filesystem::u8path(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        auto engine = std::make_shared<calc::FormulaEngine>();
        auto loaded = files::loadWorkbookFile(path.string(), engine);
        EXPECT_TRUE(loaded.isTemplate);
        engine->attach(*loaded.book, name);
        if (info.kind == templates::TemplateKind::SurveyCalc || info.kind == templates::TemplateKind::RealEstateCost)
            for (const auto& p : templates::checkCalcWorkbook(*loaded.book, info.fileName))
                ADD_FAILURE() << p;
        if (info.tables)
            for (const auto& p :
                 templates::checkProjectWorkbook(*loaded.book, templates::engineFormulaReader(*loaded.book)))
                ADD_FAILURE() << p;
        engine->detach(*loaded.book);
    }
}

TEST(SavedTemplates, SavingIntoAMissingFolderFails)
{
    auto engine = std::make_shared<calc::FormulaEngine>();
    auto wb = templates::buildTemplate(*templates::findTemplate("资料清单.xlt"), engine);
    EXPECT_TRUE(templates::canSaveTemplates());
    EXPECT_THROW(templates::saveTemplate(*wb, "/nonexistent/资料清单.xlt"), office::Error);
}

} // namespace
