#include "program_templates.h"

#include "office/calc/formula_engine.h"
#include "templates/templates.h"

namespace scenario {

void addProgramTemplates(Harness& harness)
{
    for (const templates::TemplateInfo& info : templates::allTemplates())
        harness.addTemplate(info.fileName, [&info](std::shared_ptr<office::calc::FormulaHooks> hooks) {
            // Calculated once built, as a template file holds its formulas' results: the engine
            // then knows what each formula reads and keeps it current.
            auto engine = std::dynamic_pointer_cast<office::calc::FormulaEngine>(hooks);
            auto book = templates::buildTemplate(info, std::move(hooks));
            if (engine) engine->calculate();
            return book;
        });
}

} // namespace scenario
