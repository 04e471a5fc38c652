#pragma once
// The in-process word processor: it owns the application instances. Attaching gives the running
// instance (the earliest started) and fails when none runs; creating always starts a separate,
// hidden instance without documents. An instance lives until it is closed (quit).

#include "office/word/application.h"

#include <memory>
#include <vector>

namespace office::word {

// The error an attach raises when no instance runs.
inline constexpr int kCannotCreateObject = 429;

class Office
{
  public:
    explicit Office(WordServices services = {}) : services_(std::move(services)) {}

    std::shared_ptr<Application> attach() const;
    std::shared_ptr<Application> create();
    bool isRunning() const { return !instances_.empty(); }
    // The user closes an instance: it ends with its documents.
    void quit(const std::shared_ptr<Application>& app);
    const std::vector<std::shared_ptr<Application>>& instances() const { return instances_; }

    WordServices& services() { return services_; }

  private:
    WordServices services_;
    std::vector<std::shared_ptr<Application>> instances_;
};

} // namespace office::word
