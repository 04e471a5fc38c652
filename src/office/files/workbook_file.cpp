#include "office/files/workbook_file.h"

#include "office/ooxml/xlsx.h"

#include <sys/stat.h>

namespace office::files {

bool regularFileExists(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace office::files
