#pragma once
// The scenario steps for documents: start and stop word-processor instances, make and open
// documents, place the cursor, type, save, and the expectations about instances and documents.
// The step language is documented in tests/scenarios/README.md.

#include "script.h"
#include "shell/context.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace scenario {

class DocumentSteps
{
  public:
    // The steps reach the word processor as the program does, through `cx`'s connection;
    // `inspector` gives the word inspector (word_inspector.h) of the same office; `resolve` takes a
    // path relative to the scenario.
    DocumentSteps(shell::Context& cx, std::function<office::ObjectRef()> inspector,
                  std::function<std::string(const std::string&)> resolve);

    // Whether the step is one of these (word …, doc …, expect doc-… and the like).
    bool handles(const std::vector<Word>& w) const;
    // Runs it; a failure throws std::runtime_error (or office::Error) naming what was wrong.
    void run(const std::vector<Word>& w, std::ostream& out);

  private:
    // The instance the steps address: the one attaching reaches, or the one `word use N` chose.
    office::wd::Application app();
    office::wd::Document document(const std::vector<Word>& w, std::size_t nameAt);
    long instanceCount();
    void word(const std::vector<Word>& w);
    void doc(const std::vector<Word>& w, std::ostream& out);
    void cursor(const std::vector<Word>& w);
    void expect(const std::vector<Word>& w);
    void expectInstance(const std::vector<Word>& w);
    void expectTable(const std::vector<Word>& w);

    shell::Context& cx_;
    std::function<office::ObjectRef()> inspector_;
    std::function<std::string(const std::string&)> resolve_;
    long instance_ = 0; // 0: the instance attaching reaches
};

// A story's text as scenarios write it: paragraphs and line breaks as "\n", without the last
// paragraph mark.
std::string scenarioText(std::string text);

} // namespace scenario
