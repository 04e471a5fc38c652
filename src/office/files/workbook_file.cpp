#include "office/files/workbook_file.h"

#include "office/ooxml/xlsx.h"

#include <sys/stat.h>

namespace office::files {

void saveWorkbookFile(const calc::Workbook& wb, const std::string& path, const SaveOptions& options)
{
    ooxml::saveWorkbook(toFileModel(wb, options), path);
}

bool regularFileExists(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace office::files
