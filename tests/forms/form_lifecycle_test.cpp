#include "forms/scripted_ui.h"

#include "office/automation/error.h"
#include "sample_forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace forms;
using forms::testing::LoggingForm;
using forms::testing::PrintList;

TEST(FormLifecycle, OneInstancePerFormClass)
{
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(ScriptedUi&, Log&)> act;
        bool open;
        Log log;
        std::vector<ShownKind> shown;
    };
    const std::vector<Case> cases = {
        {"first show makes, loads and activates", [](ScriptedUi& ui, Log& log) { ui.show<LoggingForm>(vbModeless, log); },
         true, {"Initialize", "Load", "Activate"}, {ShownKind::Form}},
        {"showing an open form brings the same instance forward",
         [](ScriptedUi& ui, Log& log) {
             auto* first = ui.show<LoggingForm>(vbModeless, log);
             ui.show<LoggingForm>(vbModeless, log);
             EXPECT_EQ(ui.find<LoggingForm>(), first);
         },
         true, {"Initialize", "Load", "Activate"}, {ShownKind::Form, ShownKind::FormForward}},
        {"a hidden form is shown again without a new instance",
         [](ScriptedUi& ui, Log& log) {
             ui.show<LoggingForm>(vbModeless, log)->hide();
             ui.show<LoggingForm>(vbModeless, log);
         },
         true, {"Initialize", "Load", "Activate", "Activate"}, {ShownKind::Form, ShownKind::Form}},
        {"after unload the next show makes a new instance",
         [](ScriptedUi& ui, Log& log) {
             ui.show<LoggingForm>(vbModeless, log);
             ui.unload<LoggingForm>();
             ui.show<LoggingForm>(vbModeless, log);
         },
         true,
         {"Initialize", "Load", "Activate", "QueryUnload 1", "Unload", "Initialize", "Load", "Activate"},
         {ShownKind::Form, ShownKind::Form}},
        {"load makes the instance without showing it", [](ScriptedUi& ui, Log& log) { ui.load<LoggingForm>(log); }, true,
         {"Initialize", "Load"}, {}},
    };
    for (const auto& k : cases) {
        ScriptedUi ui;
        Log log;
        k.act(ui, log);
        EXPECT_EQ(ui.find<LoggingForm>() != nullptr, k.open) << k.name;
        EXPECT_EQ(ui.openForms().size(), k.open ? 1u : 0u) << k.name;
        EXPECT_EQ(log, k.log) << k.name;
        std::vector<ShownKind> kinds;
        for (const auto& s : ui.shown())
            kinds.push_back(s.kind);
        EXPECT_EQ(kinds, k.shown) << k.name;
    }
}

TEST(FormLifecycle, ANewInstanceStartsAfresh)
{
    ScriptedUi ui;
    auto* list = ui.show<PrintList>(vbModeless, std::vector<std::string>{"房屋建筑物", "机器设备"});
    ui.click(list->Command1);
    EXPECT_EQ(list->List2.items(), std::vector<std::string>{"房屋建筑物"});

    // Showing it again while open keeps its lists as they are.
    EXPECT_EQ(ui.show<PrintList>(vbModeless, std::vector<std::string>{"其他"}), list);
    EXPECT_EQ(list->List1.items(), std::vector<std::string>{"机器设备"});

    ui.click(list->Command3);
    ASSERT_EQ(ui.find<PrintList>(), nullptr);
    list = ui.show<PrintList>(vbModeless, std::vector<std::string>{"房屋建筑物", "机器设备"});
    EXPECT_EQ(list->List1.listCount(), 2);
    EXPECT_EQ(list->List2.listCount(), 0);
    EXPECT_EQ(list->initialized, 1);
}

TEST(FormLifecycle, UnloadAsksQueryUnloadThenUnload)
{
    struct Case {
        const char* name;
        int refuseQueryUnload;
        int refuseUnload;
        std::function<void(ScriptedUi&, LoggingForm&)> close;
        bool stillOpen;
        std::vector<std::string> log; // after Initialize, Load, Activate
    };
    const std::vector<Case> cases = {
        {"Unload from code", 0, 0, [](ScriptedUi&, LoggingForm& f) { EXPECT_TRUE(f.unload()); }, false,
         {"QueryUnload 1", "Unload"}},
        {"the close box passes vbFormControlMenu", 0, 0, [](ScriptedUi& ui, LoggingForm& f) { ui.closeBox(f); }, false,
         {"QueryUnload 0", "Unload"}},
        {"QueryUnload cancels: Unload does not run", 1, 0, [](ScriptedUi&, LoggingForm& f) { EXPECT_FALSE(f.unload()); },
         true, {"QueryUnload 1"}},
        {"any non-zero Cancel counts", -1, 0, [](ScriptedUi& ui, LoggingForm& f) { ui.closeBox(f); }, true,
         {"QueryUnload 0"}},
        {"Unload cancels", 0, 1, [](ScriptedUi&, LoggingForm& f) { EXPECT_FALSE(f.unload()); }, true,
         {"QueryUnload 1", "Unload"}},
        {"Unload Me inside a click handler", 0, 0, [](ScriptedUi& ui, LoggingForm& f) { ui.click(f.Close); }, false,
         {"Close_Click", "QueryUnload 1", "Unload", "after unload: Close"}},
    };
    for (const auto& k : cases) {
        ScriptedUi ui;
        std::vector<std::string> log;
        auto* f = ui.show<LoggingForm>(vbModeless, log);
        f->refuseQueryUnload = k.refuseQueryUnload;
        f->refuseUnload = k.refuseUnload;
        log.clear();
        k.close(ui, *f);
        EXPECT_EQ(ui.find<LoggingForm>() != nullptr, k.stillOpen) << k.name;
        if (k.stillOpen) {
            EXPECT_TRUE(f->visible()) << k.name;
        }
        EXPECT_EQ(log, k.log) << k.name;
        EXPECT_TRUE(ui.failures().empty()) << k.name;
    }
}

TEST(FormLifecycle, ShowingAnOpenFormModallyIsRefused)
{
    ScriptedUi ui;
    std::vector<std::string> log;
    ui.show<LoggingForm>(vbModeless, log);
    try {
        ui.show<LoggingForm>(vbModal, log);
        FAIL() << "expected error 400";
    } catch (const office::Error& e) {
        EXPECT_EQ(e.number(), err::CannotShowModally);
    }
}

TEST(FormLifecycle, AModalShowReturnsWhenTheFormIsGone)
{
    ScriptedUi ui;
    std::vector<std::string> log;
    ui.onModalForm("LoggingForm", [&](Form& f) { ui.click(static_cast<LoggingForm&>(f).Cancel); });
    EXPECT_EQ(ui.show<LoggingForm>(vbModal, log), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Initialize", "Load", "Activate", "Cancel_Click", "QueryUnload 1", "Unload"}));

    // Hidden instead of unloaded: the instance is still there for the caller to read.
    ui.onModalForm("LoggingForm", [](Form& f) { f.hide(); });
    auto* f = ui.show<LoggingForm>(vbModal, log);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->visible());
    EXPECT_TRUE(ui.failures().empty());
}

TEST(FormLifecycle, AFormThatUnloadsItselfWhileStartingIsNeverShown)
{
    class Refusing : public Form {
    public:
        explicit Refusing(Ui& ui) : Form("Refusing"), ui_(ui) {}
        void Form_Initialize() override
        {
            unload();
            ui_.msgBox("Excel没有启动，请启动Excel并打开项目表之后在使用本功能。", vbInformation, "提示");
        }
        void Form_Load() override { ADD_FAILURE() << "Load after the form unloaded itself"; }

    private:
        Ui& ui_;
    };
    ScriptedUi ui;
    ui.answerMsgBox(vbOK);
    EXPECT_EQ(ui.show<Refusing>(vbModeless, ui), nullptr);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, ShownKind::MsgBox);
    EXPECT_TRUE(ui.openForms().empty());
}
