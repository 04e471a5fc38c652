#include "program_templates.h"

#include "templates/templates.h"

namespace scenario {

void addProgramTemplates(Harness& harness)
{
    for (const templates::TemplateInfo& info : templates::allTemplates())
        harness.addTemplate(info.fileName, [&info](std::shared_ptr<office::calc::FormulaHooks> hooks) {
            return templates::buildTemplate(info, std::move(hooks));
        });
}

} // namespace scenario
