// Start-up: a running application is taken as it is; a new one gets a workbook and is shown, each
// step on its own.
#include "shell/startup.h"

#include "forms/scripted_ui.h"
#include "office/automation/error.h"
#include "office/automation/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using office::Variant;

// An application whose workbook collection cannot be reached; it records the members used.
class ApplicationWithoutWorkbooks : public office::Object
{
  public:
    Variant invoke(office::CallKind kind, std::string_view member, const office::Args&,
                   const Variant* value) override
    {
        calls.push_back(std::string(member) +
                        (kind == office::CallKind::Put ? "=" + value->debugString() : ""));
        if (member == "Workbooks") office::raise(office::err::ApplicationDefined, "cannot add a workbook");
        return {};
    }
    const office::MemberTable& members() const override
    {
        static const office::MemberTable table("Application");
        return table;
    }
    std::vector<std::string> calls;
};

class Connection : public shell::OfficeConnection
{
  public:
    Connection(std::shared_ptr<office::Object> app, bool running) : app_(std::move(app)), running_(running) {}
    office::xl::Application attach() override { return office::xl::Application(app_); }
    office::xl::Application create() override { return office::xl::Application(app_); }
    bool isRunning() const override { return running_; }

  private:
    std::shared_ptr<office::Object> app_;
    bool running_;
};

TEST(StartUp, ARunningApplicationIsLeftAloneAndAFailedAddStillShowsANewOne)
{
    struct Case
    {
        bool running;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {true, {}},
        {false, {"Workbooks", "Visible=" + Variant(true).debugString()}},
    };
    for (const auto& c : cases) {
        auto app = std::make_shared<ApplicationWithoutWorkbooks>();
        Connection connection(app, c.running);
        forms::ScriptedUi ui;
        shell::FixedClock clock{45292.5};
        shell::Context cx{connection, ui, ui, "/opt/weizhou", clock};
        shell::StartUp(cx);
        EXPECT_EQ(app->calls, c.calls) << c.running;
        EXPECT_TRUE(cx.hasExcelApp()) << c.running;
    }
}

} // namespace
