// The scenarios of the table commands on the real templates, whose formulas need the formula
// engine in the office.

#include "support/project_world.h"

#include "program_templates.h"
#include "runner.h"
#include "tables/commands.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string scenarioFile(const std::string& name)
{
    const char* source = std::getenv("WZ_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/tables/scenarios/" + name;
}

void runScenario(const std::string& name)
{
    shell::CommandTable commands;
    tables::registerCommands(commands);
    scenario::HarnessOptions options;
    options.engine = std::make_shared<projtest::EngineWithFormulas>();
    scenario::Harness harness(commands, options);
    scenario::addProgramTemplates(harness);
    std::ostringstream transcript;
    const auto result = harness.run(scenario::readScript(scenarioFile(name)), transcript);
    EXPECT_TRUE(result.passed) << result.summary(name) << "\n" << transcript.str();
}

TEST(TableScenarios, QuickAppraisalAndDefaultFormat)
{
    runScenario("quick_appraisal_and_default_format.txt");
}

} // namespace
