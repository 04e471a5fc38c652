// scenario [--program-folder DIR] [--remote] FILE…
// Runs each scenario file in a fresh in-process office, prints the transcript, and stops with exit
// status 1 at the first scenario with an unmet expectation (2 for a file that cannot be read or a
// usage error). With --remote each scenario runs through the socket against a private office
// process of its own (this program, started as `scenario --serve-office FOLDER --program-folder
// DIR`), and prints the same transcript.

#include "app/commands.h"
#include "private_office.h"
#include "program_commands.h"
#include "program_templates.h"
#include "runner.h"
#include "test_template.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

int usage()
{
    std::cerr << "usage: scenario [--program-folder DIR] [--remote] FILE...\n";
    return 2;
}

std::string thisProgram()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    std::string programFolder = ".";
    if (const char* env = std::getenv("WZ_PROGRAM_FOLDER"))
        programFolder = env;
    std::vector<std::string> files;
    bool remote = false;
    std::string serveFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program-folder" && i + 1 < argc)
            programFolder = argv[++i];
        else if (arg == "--remote")
            remote = true;
        else if (arg == "--serve-office" && i + 1 < argc)
            serveFolder = argv[++i];
        else if (arg.starts_with("-"))
            return usage();
        else
            files.push_back(arg);
    }
    if (!serveFolder.empty())
        return scenario::serveOffice(serveFolder, programFolder);
    if (files.empty())
        return usage();

    shell::CommandTable commands;
    app::registerSubsystemCommands(commands);
    scenario::registerToolCommands(commands);
    for (const auto& file : files) {
        scenario::Script script;
        try {
            script = scenario::readScript(file);
        } catch (const scenario::ScriptError& e) {
            std::cerr << file << ": " << e.what() << "\n";
            return 2;
        }
        scenario::HarnessOptions options;
        options.programFolder = programFolder;
        options.baseDir = folderOf(file);
        if (remote)
            options.remoteOfficeProgram = thisProgram();
        scenario::Harness harness(commands, options);
        // Until workbooks load from files, the templates are built in code.
        scenario::addProgramTemplates(harness);
        harness.addTemplate(scenario::kTestTemplateName, scenario::buildTestTemplate);
        const auto result = harness.run(script, std::cout);
        if (!result.passed)
            return 1;
    }
    return 0;
}
