#pragma once
// Workbook files with some templates built in code: a path registered here loads from its
// builder while no file lies there (a shipped template file wins); every other path, and every
// save, goes to the files underneath. Scenarios name templates by file name in the program folder
// either way.

#include "office/excel/services.h"
#include "office/word/application.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace scenario {

class MemoryTemplates : public office::excel::WorkbookFiles {
public:
    // Makes the workbook, its formulas going through the hooks it is given.
    using Builder = std::function<std::unique_ptr<office::calc::Workbook>(std::shared_ptr<office::calc::FormulaHooks>)>;

    explicit MemoryTemplates(std::shared_ptr<office::excel::WorkbookFiles> files) : files_(std::move(files)) {}

    void add(std::string path, Builder build);

    office::excel::LoadedWorkbook load(const std::string& path,
                                       std::shared_ptr<office::calc::FormulaHooks> hooks) override;
    void save(const office::calc::Workbook& wb, const std::string& path, bool asTemplate) override;
    bool exists(const std::string& path) override;

private:
    std::shared_ptr<office::excel::WorkbookFiles> files_;
    std::map<std::string, Builder> builders_;
};

// The same for the word processor's files: a path registered here is made from the bytes its
// builder gives while no file lies there.
class MemoryDocuments {
public:
    using Builder = std::function<std::string()>;

    void add(std::string path, Builder build);
    std::unique_ptr<office::writer::Document> load(const std::string& path) const;
    // A loader for the word processor's services; it refers to this object.
    office::word::DocumentLoader loader() const;

private:
    std::map<std::string, Builder> builders_;
};

} // namespace scenario
