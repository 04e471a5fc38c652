// The run command builds the program folder whole: every program and file the main program starts
// or opens is made by the targets scripts/run.sh builds. Asked of ninja, which lists the commands of
// those targets whether or not they are up to date.
#include "shell/launcher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The targets of the "cmake --build" line of scripts/run.sh.
std::string runCommandTargets(const std::string& sourceDir)
{
    std::ifstream script(sourceDir + "/scripts/run.sh");
    for (std::string line; std::getline(script, line);) {
        const auto at = line.find("--target ");
        if (line.starts_with("cmake --build") && at != std::string::npos) return line.substr(at + 9);
    }
    return "";
}

std::string output(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer;
    for (size_t n; pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        text.append(buffer.data(), n);
    return text;
}

TEST(ProgramFolder, TheRunCommandBuildsEveryProgramTheMainProgramStarts)
{
    const std::string source = env("WZ_SOURCE_DIR"), binary = WZ_BUILD_DIR;
    if (source.empty() || !std::filesystem::exists(binary + "/build.ninja"))
        GTEST_SKIP() << "not a Ninja build tree";
    const std::string targets = runCommandTargets(source);
    ASSERT_FALSE(targets.empty()) << "no cmake --build line with --target in scripts/run.sh";
    const std::string commands = output("ninja -C '" + binary + "' -t commands " + targets);
    ASSERT_FALSE(commands.empty()) << "ninja knows no target of: " << targets;

    for (auto program :
         {shell::kReportTemplateTool, shell::kOfficeProgram, std::string_view("weizhoupinggu")})
        EXPECT_NE(commands.find("-o bin/" + std::string(program) + " "), std::string::npos)
            << program << " is not linked into the program folder by: " << targets;
    // the help files are copied there once built
    std::istringstream lines(commands);
    bool helpCopied = false;
    for (std::string line; std::getline(lines, line);)
        helpCopied =
            helpCopied || (line.find(shell::kHelpFile) != std::string::npos &&
                           line.find(" -E copy ") != std::string::npos && line.ends_with(binary + "/bin/"));
    EXPECT_TRUE(helpCopied) << shell::kHelpFile << " is not copied into the program folder by: " << targets;
}

} // namespace
