#pragma once
// What the checks by other software share: LibreOffice's recalculation tool, a command's output,
// a number of the CSV it writes for a sheet, and a folder of a test's own for the files.

#include "support/files_of_the_project.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

// The shared lo-recalc, or "" when there is none.
inline std::string loRecalc()
{
    return sharedPath("tools/lo-recalc").string();
}

inline bool haveLibreOffice()
{
    return std::system("command -v soffice >/dev/null 2>&1") == 0 && !loRecalc().empty();
}

// What a shell command printed (stdout only).
inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// A number of LibreOffice's CSV of a sheet, by row (from 1) and column (from 0); -1 when the
// field is missing.
inline double csvNumber(const std::filesystem::path& csv, long row, std::size_t column)
{
    std::ifstream in(csv);
    std::string line;
    for (long r = 1; r <= row && std::getline(in, line); ++r) {
    }
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else if (c != ',')
            fields.back() += c;
    }
    return column < fields.size() ? std::strtod(fields[column].c_str(), nullptr) : -1;
}

// A folder of its own for one test's files, removed at the end.
struct ScratchFolder
{
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& stem)
        : path(std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

} // namespace testsupport
