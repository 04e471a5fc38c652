#pragma once
// The in-process office: it owns the application instances. Attaching gives the running instance
// (and fails when none runs); creating gives a separate instance, invisible and without
// workbooks, even while another runs. The first instance created while none runs becomes the
// running one, as starting the office process would make it.

#include "office/excel/application.h"

#include <memory>
#include <vector>

namespace office::excel {

// The error an attach raises when no application runs.
inline constexpr int kCannotCreateObject = 429;

class Office {
public:
    explicit Office(OfficeServices services = {}) : services_(std::move(services)) {}

    // GetObject: the running instance; error 429 when none runs.
    std::shared_ptr<Application> attach() const;
    // CreateObject: a new, separate instance.
    std::shared_ptr<Application> create();
    // The window-class probe: whether a spreadsheet instance runs, visible or not.
    bool isRunning() const { return !instances_.empty(); }
    // Application.Quit: the instance ends with its workbooks.
    void quit(const std::shared_ptr<Application>& app);

    OfficeServices& services() { return services_; }
    // The instances, the running one first.
    const std::vector<std::shared_ptr<Application>>& instances() const { return instances_; }

private:
    OfficeServices services_;
    std::vector<std::shared_ptr<Application>> instances_;
};

} // namespace office::excel
