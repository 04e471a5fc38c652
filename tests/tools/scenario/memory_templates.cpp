#include "memory_templates.h"

#include <filesystem>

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
    return {it->second(std::move(hooks)), office::excel::isTemplatePath(path), {}};
}

void MemoryTemplates::save(const office::calc::Workbook& wb, const std::string& path, bool asTemplate)
{
    files_->save(wb, path, asTemplate);
}

bool MemoryTemplates::exists(const std::string& path)
{
    return builders_.contains(path) || files_->exists(path);
}

void MemoryDocuments::add(std::string path, Builder build)
{
    builders_[std::move(path)] = std::move(build);
}

std::unique_ptr<office::writer::Document> MemoryDocuments::load(const std::string& path) const
{
    auto it = builders_.find(path);
    std::error_code ignored;
    if (it == builders_.end() || std::filesystem::exists(path, ignored))
        return office::writer::Document::load(path);
    return office::writer::Document::fromBytes(it->second());
}

office::word::DocumentLoader MemoryDocuments::loader() const
{
    return [this](const std::string& path) { return load(path); };
}

} // namespace scenario
