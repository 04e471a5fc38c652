#include "forms/controls.h"

#include "forms/form.h"
#include "office/automation/error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace forms;

TEST(Caption, AcceleratorAndDisplayedText)
{
    struct Case {
        const char* caption;
        std::optional<char> key;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"确定(&Y)", 'Y', "确定(Y)"}, {"全部(&a)", 'A', "全部(a)"}, {"确定(O)", std::nullopt, "确定(O)"},
        {"A&&B", std::nullopt, "A&B"}, {"&&&X", 'X', "&X"},       {"尾&", std::nullopt, "尾&"},
        {"&选择", std::nullopt, "选择"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(accelerator(k.caption), k.key) << k.caption;
        EXPECT_EQ(displayCaption(k.caption), k.shown) << k.caption;
    }
}

namespace {
class Wizard : public Form {
public:
    Wizard() : Form("Wizard")
    {
        for (auto* o : {&Option1, &Option2, &Option3, &Option4})
            o->onClick([this, o] { clicks.push_back(o->name()); });
        Check1.onClick([this] { clicks.push_back("Check1"); });
    }
    Frame Frame1{*this, "Frame1", {120, 120, 4000, 1000}, "刷新方式"};
    OptionButton Option1{Frame1, "Option1", {240, 240, 3135, 255}, "从系统模板中新建报告并进行刷新"};
    OptionButton Option2{Frame1, "Option2", {240, 600, 3135, 255}, "在目前已经打开的报告上进行刷新"};
    OptionButton Option3{*this, "Option3", {120, 1200, 2000, 255}, "甲"};
    OptionButton Option4{*this, "Option4", {120, 1500, 2000, 255}, "乙"};
    CheckBox Check1{*this, "Check1", {120, 1800, 975, 255}, "有数据"};
    std::vector<std::string> clicks;
};
} // namespace

TEST(OptionButton, OneGroupPerContainer)
{
    Wizard w;
    w.Option1.setValue(true);
    w.Option3.setValue(true);
    w.Option2.setValue(true);
    EXPECT_FALSE(w.Option1.value()) << "setting one clears the other in the same frame";
    EXPECT_TRUE(w.Option2.value());
    EXPECT_TRUE(w.Option3.value()) << "a button on the form is in another group";
    w.Option4.setValue(true);
    EXPECT_FALSE(w.Option3.value());
    EXPECT_TRUE(w.Option2.value());
    w.Option4.setValue(true); // unchanged: no Click
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Option1", "Option3", "Option2", "Option4"}));
}

TEST(CheckBox, ValueRaisesClickOnChangeAndRefusesOtherValues)
{
    Wizard w;
    w.Check1.setValue(vbChecked);
    w.Check1.setValue(vbChecked);
    w.Check1.setValue(vbUnchecked);
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Check1", "Check1"}));
    EXPECT_THROW(w.Check1.setValue(3), office::Error);
    EXPECT_EQ(w.Check1.value(), vbUnchecked);
}

TEST(Control, AControlInADisabledOrHiddenFrameIsOutOfReach)
{
    Wizard w;
    EXPECT_TRUE(w.Option1.reachable());
    w.Frame1.setEnabled(false);
    EXPECT_FALSE(w.Option1.reachable());
    EXPECT_TRUE(w.Option3.reachable());
    w.Frame1.setEnabled(true);
    w.Frame1.setVisible(false);
    EXPECT_FALSE(w.Option2.reachable());
}

TEST(Form, TabOrderIsBuiltOrderUnlessSet)
{
    Wizard w;
    auto names = [&] {
        std::vector<std::string> out;
        for (Control* c : w.tabOrder())
            out.push_back(c->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Frame1", "Option1", "Option2", "Option3", "Option4", "Check1"}));
    w.setTabOrder({&w.Check1, &w.Option2});
    EXPECT_EQ(names(), (std::vector<std::string>{"Check1", "Option2", "Frame1", "Option1", "Option3", "Option4"}));
}

TEST(ProgressBar, ValueStaysInsideTheRange)
{
    Form f("form15");
    ProgressBar bar{f, "ProgressBar1", {120, 120, 4000, 300}};
    bar.setValue(100);
    EXPECT_THROW(bar.setValue(101), office::Error);
    bar.setRange(0, 50);
    EXPECT_EQ(bar.value(), 50);
    EXPECT_THROW(bar.setRange(5, 5), office::Error);
}

TEST(Geometry, TwipsScaleWithTheScreen)
{
    struct Case {
        int twips;
        double dpi;
        int px;
    };
    const std::vector<Case> cases = {
        {1095, 96, 73}, {1095, 192, 146}, {1095, 120, 91}, {7, 96, 0}, {8, 96, 1}, {-8, 96, -1}, {0, 144, 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(twipsToPixels(k.twips, k.dpi), k.px) << k.twips << " twips at " << k.dpi << " dpi";
}
