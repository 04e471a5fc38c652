#pragma once
// Shared by the workbook-file tests: a scratch folder, outside programs, a workbook with every
// feature the engine keeps, and a deep comparison of two engine workbooks.

#include "office/calc/formula_engine.h"
#include "office/calc/workbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace filestest {

class ScratchDir
{
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct CommandResult
{
    int status = -1;
    std::string output;
};
CommandResult run(const std::string& command);
inline const char* kSystemPython = "/usr/bin/python3";
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// A workbook of the engine with its formula engine.
struct Book
{
    std::shared_ptr<office::calc::FormulaEngine> engine = std::make_shared<office::calc::FormulaEngine>();
    std::unique_ptr<office::calc::Workbook> wb = std::make_unique<office::calc::Workbook>(engine);
    void set(const char* sheet, const char* cell, const office::Variant& v);
    office::Variant value(const char* sheet, const char* cell);
};

// Three sheets (one CJK-named, one hidden) with every feature the engine keeps: typed values,
// formulas across sheets, formats of every kind, merges, rows and columns, protection with
// password and options, structure protection, names, print area and titles, page setup, headers,
// breaks and views.
void buildRichWorkbook(Book& b);

// Everything the engine models, compared; failures name the sheet and the part.
void expectSameWorkbook(const office::calc::Workbook& expected, const office::calc::Workbook& actual);

} // namespace filestest
