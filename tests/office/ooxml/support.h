#pragma once
// Shared by the file-layer tests: a scratch folder, running outside programs, and a workbook that
// uses every feature the model has.

#include "office/ooxml/xlsx_model.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ooxml_test {

// A fresh folder removed when the object goes.
class ScratchDir
{
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

struct CommandResult
{
    int status = -1;
    std::string output; // stdout and stderr together
};
CommandResult run(const std::string& command);

// Debian's python3 with openpyxl (not the pyenv one first on PATH).
inline const char* kSystemPython = "/usr/bin/python3";
bool haveOpenpyxl();
bool haveLibreOffice();

// The shared folder beside the project (../shared), or beside the folder of work trees.
std::filesystem::path sharedDir();

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// Two sheets (one CJK-named, one hidden) with values of every type, formulas, styles, merges, rows,
// columns, protection, names, page setup, breaks, views and an external link.
office::ooxml::Workbook richWorkbook();

// A workbook package in the strict form as another writer makes it: sheet "S" with the given cells
// (the content of <sheetData>) and shared strings (the content of <sst>), `moreParts` beside them,
// linked from the workbook or, for a part under docProps/, from the package (type: the last
// segment of the strict relationship type).
struct ExtraPart
{
    std::string name, contentType, relationship, xml;
};
std::string strictWorkbook(const std::string& sheetData, const std::string& sharedStrings,
                           const std::vector<ExtraPart>& moreParts = {});
inline const std::string kStrictRoot = "http://purl.oclc.org/ooxml/";

} // namespace ooxml_test
