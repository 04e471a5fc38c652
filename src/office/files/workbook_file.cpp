#include "office/files/workbook_file.h"

#include "office/ooxml/xlsx.h"

#include <sys/stat.h>

#include <filesystem>

namespace office::files {

LoadedFile loadWorkbookFile(const std::string& path, std::shared_ptr<calc::FormulaHooks> hooks)
{
    const ooxml::Workbook file = ooxml::loadWorkbook(path);
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    LoadedFile out;
    out.book = fromFileModel(file, std::move(hooks), folder);
    out.isTemplate = file.isTemplate;
    return out;
}

void saveWorkbookFile(const calc::Workbook& wb, const std::string& path, const SaveOptions& options)
{
    SaveOptions withFolder = options;
    if (withFolder.folder.empty()) withFolder.folder = std::filesystem::path(path).parent_path().string();
    ooxml::saveWorkbook(toFileModel(wb, withFolder), path);
}

bool regularFileExists(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace office::files
