#pragma once
// What the word-processor tests share: a scratch folder, the error number a call raises, and an
// instance of the word processor beside a spreadsheet application.

#include "office/excel/office.h"
#include "office/word/handles.h"
#include "office/word/office.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace wordtest {

class Scratch
{
  public:
    Scratch()
    {
        std::random_device r;
        path_ = std::filesystem::temp_directory_path() / ("wz-word-" + std::to_string(r()));
        std::filesystem::create_directories(path_);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return file(name);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The number of the office::Error the call raises; 0 when it raises none.
inline int raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const office::Error& e) {
        return e.number();
    }
    return 0;
}

struct WordFixture : ::testing::Test
{
    Scratch dir;
    office::excel::Office excelOffice;
    office::word::Office office{office::word::WordServices{office::word::spreadsheetLinks(excelOffice), {}}};
    office::wd::Application app{office.create()};
};

} // namespace wordtest
