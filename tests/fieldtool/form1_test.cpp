// The dialog as the author sees it: caption, client area, every control's place, texts, lists,
// tool tips, pictures and tab order.
#include "fieldtool/form1.h"
#include "forms/scripted_ui.h"
#include "shell/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Form1, LayoutTextsListsAndTabOrder)
{
    office::excel::Office office;
    shell::InProcessOffice connection{office};
    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    shell::Context cx{connection, ui, ui, "/opt/weizhou", clock};
    fieldtool::Form1 f(cx, [](const std::string&) {});

    EXPECT_EQ(f.caption(), "定义范稿");
    EXPECT_EQ(f.clientWidth(), 5670);
    EXPECT_EQ(f.clientHeight(), 2220);

    struct Expected
    {
        const char* name;
        forms::ControlKind kind;
        forms::TwipRect rect;
        const char* container; // "" on the form
        const char* caption;   // of a captioned control, the text of a combo box
        const char* toolTip;
    };
    using K = forms::ControlKind;
    const Expected controls[] = {
        {"Frame1", K::Frame, {240, 120, 3855, 1455}, "", "选择", ""},
        {"Label1", K::Label, {240, 360, 975, 255}, "Frame1", "选择科目：", ""},
        {"Combo1", K::ComboBox, {1200, 360, 2295, 300}, "Frame1", "Combo1", ""},
        {"Label2", K::Label, {240, 840, 1095, 255}, "Frame1", "插入条件：", ""},
        {"Combo2", K::ComboBox, {1200, 840, 2295, 300}, "Frame1", "账面原值", ""},
        {"Command1", K::CommandButton, {4320, 360, 1095, 495}, "", "确定(&Y)", ""},
        {"Command5", K::CommandButton, {4320, 960, 1095, 495}, "", "取消(&N)", ""},
        {"Command3", K::CommandButton, {1080, 1680, 650, 340}, "", "", "打开范稿"},
        {"Command4", K::CommandButton, {1680, 1680, 650, 340}, "", "", "打开说明模板"},
        {"Command6", K::CommandButton, {2280, 1680, 650, 340}, "", "", "打开房屋建筑物范稿"},
        {"Command2", K::CommandButton, {3000, 1680, 345, 340}, "", "", "详细帮助信息"},
    };
    ASSERT_EQ(f.controls().size(), std::size(controls));
    for (const auto& e : controls) {
        SCOPED_TRACE(e.name);
        forms::Control* c = f.find(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind(), e.kind);
        EXPECT_EQ(c->rect(), e.rect);
        EXPECT_EQ(c->container() ? c->container()->name() : std::string(), e.container);
        EXPECT_EQ(c->toolTipText(), e.toolTip);
        if (auto* captioned = dynamic_cast<forms::CaptionedControl*>(c)) {
            EXPECT_EQ(captioned->caption(), e.caption);
        }
        if (auto* combo = dynamic_cast<forms::ComboBox*>(c)) {
            EXPECT_EQ(combo->text(), e.caption);
            EXPECT_EQ(combo->style(), forms::ComboStyle::DropdownCombo);
            EXPECT_EQ(combo->listIndex(), -1); // a design text chooses no entry
        }
        // The four icon buttons show a picture and no caption.
        if (auto* button = dynamic_cast<forms::CommandButton*>(c)) {
            EXPECT_EQ(button->picture().empty(), *e.caption != '\0');
        }
    }
    EXPECT_TRUE(f.Combo1.items().empty());
    EXPECT_EQ(f.Combo2.items(),
              (std::vector<std::string>{"账面原值", "账面净值", "评估原值", "评估净值", "增值额", "增值率"}));

    std::vector<std::string> order;
    for (forms::Control* c : f.tabOrder())
        order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Frame1", "Command1", "Label1", "Combo1", "Label2", "Combo2",
                                               "Command3", "Command5", "Command2", "Command4", "Command6"}));
}

} // namespace
