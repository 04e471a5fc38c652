#include "office/files/workbook_file.h"

#include "office/ooxml/xlsx.h"

#include <cctype>

#include <sys/stat.h>

namespace office::files {

bool isMacroEnabledName(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "xlsm" || ext == "xltm";
}

std::string notKeptNotice(const std::vector<ooxml::Workbook::NotKept>& items)
{
    using Kind = ooxml::Workbook::NotKept::Kind;
    if (items.empty()) return {};
    std::string out = "此工作簿中的以下内容在保存时不会保留：";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (i > 0) out += "；";
        const std::string sheet = "“" + item.sheet + "”";
        switch (item.kind) {
        case Kind::ChartSheet:
            out += "图表工作表" + sheet;
            break;
        case Kind::DialogSheet:
            out += "对话框工作表" + sheet;
            break;
        case Kind::MacroSheet:
            out += "宏表" + sheet;
            break;
        case Kind::PivotTable:
            out += "工作表" + sheet + "中的数据透视表（其单元格的值保留）";
            break;
        }
    }
    return out + "。";
}

bool regularFileExists(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace office::files
