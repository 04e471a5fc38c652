#include "memory_templates.h"

namespace scenario {

void MemoryTemplates::add(std::string path, Builder build)
{
    builders_[std::move(path)] = std::move(build);
}

office::excel::LoadedWorkbook MemoryTemplates::load(const std::string& path,
                                                    std::shared_ptr<office::calc::FormulaHooks> hooks)
{
    auto it = builders_.find(path);
    if (it == builders_.end())
        return files_->load(path, std::move(hooks));
    auto book = std::make_unique<office::calc::Workbook>(std::move(hooks));
    it->second(*book);
    return {std::move(book), office::excel::isTemplatePath(path)};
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
