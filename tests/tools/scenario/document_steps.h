#pragma once
// The scenario steps for documents: start and stop word-processor instances, make and open
// documents, place the cursor, type, save, and the expectations about documents. The step language
// is documented in tests/scenarios/README.md.

#include "script.h"
#include "shell/office_connection.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace scenario {

class DocumentSteps
{
  public:
    // `programFile` names a file of the program folder; `resolve` a path relative to the scenario.
    DocumentSteps(shell::OfficeConnection& connection, office::word::Office& office,
                  std::function<std::string(const std::string&)> programFile,
                  std::function<std::string(const std::string&)> resolve);

    // Whether the step is one of these (word …, doc …, expect doc-… and the like).
    bool handles(const std::vector<Word>& w) const;
    // Runs it; a failure throws std::runtime_error naming what was wrong.
    void run(const std::vector<Word>& w, std::ostream& out);

  private:
    office::wd::Application app();
    office::wd::Document document(const std::vector<Word>& w, std::size_t nameAt);
    void word(const std::vector<Word>& w);
    void doc(const std::vector<Word>& w, std::ostream& out);
    void cursor(const std::vector<Word>& w);
    void expect(const std::vector<Word>& w);

    shell::OfficeConnection& connection_;
    office::word::Office& office_;
    std::function<std::string(const std::string&)> programFile_, resolve_;
};

// A story's text as scenarios write it: paragraphs and line breaks as "\n", without the last
// paragraph mark.
std::string scenarioText(std::string text);

} // namespace scenario
