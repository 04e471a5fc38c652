#include "memory_templates.h"

namespace scenario {

void MemoryTemplates::add(std::string path, Builder build)
{
    builders_[std::move(path)] = std::move(build);
}

office::excel::LoadedWorkbook MemoryTemplates::load(const std::string& path,
                                                    std::shared_ptr<office::calc::FormulaHooks> hooks)
{
    // The shipped template file when the program folder has it; built in memory only without it.
    auto it = builders_.find(path);
    if (it == builders_.end() || files_->exists(path))
        return files_->load(path, std::move(hooks));
    return {it->second(std::move(hooks)), office::excel::isTemplatePath(path)};
}

void MemoryTemplates::save(const office::calc::Workbook& wb, const std::string& path, bool asTemplate)
{
    files_->save(wb, path, asTemplate);
}

bool MemoryTemplates::exists(const std::string& path)
{
    return builders_.contains(path) || files_->exists(path);
}

} // namespace scenario
