#include "office/excel/disk_files.h"

#include "office/automation/error.h"
#include "office/files/workbook_file.h"

namespace office::excel {

LoadedWorkbook DiskWorkbookFiles::load(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks)
{
    if (!files::regularFileExists(path)) raise(err::ApplicationDefined, "'" + path + "' could not be found.");
    auto loaded = files::loadWorkbookFile(path, std::move(hooks));
    return {std::move(loaded.book), loaded.isTemplate, std::move(loaded.notKept)};
}

void DiskWorkbookFiles::save(const calc::Workbook& wb, const std::string& path, bool asTemplate)
{
    files::SaveOptions options;
    options.asTemplate = asTemplate;
    if (closed_)
        options.externalValues = [closed = closed_, &wb](const std::string& book, const std::string& sheet,
                                                         int row, int col) -> Variant {
            // A workbook whose links wait for an update saves the values it was opened with.
            if (wb.links().blocks(book)) {
                const auto saved = wb.links().savedValues(book);
                const calc::Sheet* s = saved ? saved->findSheet(sheet) : nullptr;
                return s ? s->value({row, col}) : Variant{};
            }
            const auto other = closed->load(book);
            const calc::Sheet* s = other ? other->sheet(sheet) : nullptr;
            return s ? s->value({row, col}) : Variant{};
        };
    files::saveWorkbookFile(wb, path, options);
}

bool DiskWorkbookFiles::exists(const std::string& path)
{
    return files::regularFileExists(path);
}

std::shared_ptr<WorkbookFiles> diskWorkbookFiles()
{
    return std::make_shared<DiskWorkbookFiles>(std::make_shared<files::ClosedFiles>());
}

} // namespace office::excel
