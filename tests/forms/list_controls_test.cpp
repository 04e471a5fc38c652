#include "forms/list_controls.h"

#include "forms/form.h"
#include "office/automation/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace forms;

namespace {

class ListForm : public Form {
public:
    explicit ListForm(MultiSelect multi) : Form("ListForm"), List1(*this, "List1", {0, 0, 1000, 1000}, multi)
    {
        List1.onClick([this] { ++clicks; });
    }
    ListBox List1;
    int clicks = 0;
};

std::vector<int> selectedEntries(const ListBox& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.listCount(); ++i)
        if (list.selected(i))
            out.push_back(i);
    return out;
}

int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const office::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(ListBox, SelectionRules)
{
    struct Case {
        const char* name;
        MultiSelect multi;
        std::function<void(ListBox&)> act; // on a list of "a", "b", "c", "d" with nothing selected
        int listIndex;
        std::vector<int> selected;
        int clicks;
        std::vector<std::string> items = {"a", "b", "c", "d"};
    };
    const std::vector<Case> cases = {
        {"single: ListIndex selects", MultiSelect::None, [](ListBox& l) { l.setListIndex(2); }, 2, {2}, 1},
        {"single: Selected moves the selection", MultiSelect::None,
         [](ListBox& l) { l.setSelected(1, true); l.setSelected(3, true); }, 3, {3}, 2},
        {"single: deselecting the current leaves none", MultiSelect::None,
         [](ListBox& l) { l.setListIndex(1); l.setSelected(1, false); }, -1, {}, 2},
        {"single: deselecting another changes nothing", MultiSelect::None,
         [](ListBox& l) { l.setListIndex(1); l.setSelected(2, false); }, 1, {1}, 1},
        {"single: the same ListIndex again raises no Click", MultiSelect::None,
         [](ListBox& l) { l.setListIndex(1); l.setListIndex(1); }, 1, {1}, 1},
        {"multi: entries are selected on their own", MultiSelect::Simple,
         [](ListBox& l) { l.setSelected(0, true); l.setSelected(2, true); }, 2, {0, 2}, 2},
        {"multi: deselecting keeps the others", MultiSelect::Simple,
         [](ListBox& l) { l.setSelected(0, true); l.setSelected(2, true); l.setSelected(0, false); }, 0, {2}, 3},
        {"multi: ListIndex moves the focus only", MultiSelect::Extended,
         [](ListBox& l) { l.setSelected(1, true); l.setListIndex(3); }, 3, {1}, 2},
        {"removing the current entry leaves none current", MultiSelect::None,
         [](ListBox& l) { l.setListIndex(1); l.removeItem(1); }, -1, {}, 1, {"a", "c", "d"}},
        {"removing before the current moves it up", MultiSelect::None,
         [](ListBox& l) { l.setListIndex(2); l.removeItem(0); }, 1, {1}, 1, {"b", "c", "d"}},
        {"multi: selections move with their entries", MultiSelect::Simple,
         [](ListBox& l) { l.setSelected(3, true); l.addItem("x", 0); l.removeItem(1); }, 3, {3}, 1,
         {"x", "b", "c", "d"}},
        {"inserting before the current moves it down", MultiSelect::None,
         [](ListBox& l) { l.setListIndex(0); l.addItem("x", 0); }, 1, {1}, 1, {"x", "a", "b", "c", "d"}},
        {"AddItem appends in insertion order, unsorted", MultiSelect::None,
         [](ListBox& l) { l.addItem("0"); }, -1, {}, 0, {"a", "b", "c", "d", "0"}},
        {"Clear empties the list and the selection", MultiSelect::Simple,
         [](ListBox& l) { l.setSelected(2, true); l.clear(); }, -1, {}, 1, {}},
    };
    for (const auto& k : cases) {
        ListForm f(k.multi);
        for (const char* item : {"a", "b", "c", "d"})
            f.List1.addItem(item);
        k.act(f.List1);
        EXPECT_EQ(f.List1.items(), k.items) << k.name;
        EXPECT_EQ(f.List1.listIndex(), k.listIndex) << k.name;
        EXPECT_EQ(selectedEntries(f.List1), k.selected) << k.name;
        EXPECT_EQ(f.List1.selCount(), static_cast<int>(k.selected.size())) << k.name;
        EXPECT_EQ(f.clicks, k.clicks) << k.name;
    }
}

TEST(ListBox, IndexesOutsideTheListRaiseTheRuntimeErrors)
{
    ListForm f(MultiSelect::Simple);
    f.List1.addItem("a");
    struct Case {
        const char* name;
        std::function<void()> act;
        int error;
    };
    const std::vector<Case> cases = {
        {"List(1)", [&] { (void)f.List1.list(1); }, err::InvalidPropertyArrayIndex},
        {"List(-1)", [&] { (void)f.List1.list(-1); }, err::InvalidPropertyArrayIndex},
        {"Selected(1)", [&] { (void)f.List1.selected(1); }, err::InvalidPropertyArrayIndex},
        {"ListIndex = 1", [&] { f.List1.setListIndex(1); }, err::InvalidPropertyValue},
        {"ListIndex = -2", [&] { f.List1.setListIndex(-2); }, err::InvalidPropertyValue},
        {"RemoveItem 1", [&] { f.List1.removeItem(1); }, office::err::InvalidProcedureCall},
        {"AddItem at 2", [&] { f.List1.addItem("x", 2); }, office::err::InvalidProcedureCall},
    };
    for (const auto& k : cases)
        EXPECT_EQ(errorNumber(k.act), k.error) << k.name;
    EXPECT_EQ(f.List1.items(), std::vector<std::string>{"a"}) << "a failed call changes nothing";
    EXPECT_EQ(f.List1.text(), "");
}

namespace {
class ComboForm : public Form {
public:
    explicit ComboForm(ComboStyle style) : Form("ComboForm"), Combo1(*this, "Combo1", {0, 0, 2000, 300}, style)
    {
        Combo1.onClick([this] { events.push_back("Click"); });
        Combo1.onChange([this] { events.push_back("Change"); });
        for (const char* item : {"账面原值", "账面净值", "评估原值"})
            Combo1.addItem(item);
    }
    ComboBox Combo1;
    std::vector<std::string> events;
};
} // namespace

TEST(ComboBox, TextAndListIndexFollowEachOther)
{
    struct Case {
        const char* name;
        ComboStyle style;
        std::function<void(ComboBox&)> act;
        std::string text;
        int listIndex;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"choosing an entry shows its text", ComboStyle::DropdownCombo, [](ComboBox& c) { c.setListIndex(1); },
         "账面净值", 1, {"Click"}},
        {"a typed text chooses no entry, even an equal one", ComboStyle::DropdownCombo,
         [](ComboBox& c) { c.setListIndex(0); c.typeText("账面净值"); }, "账面净值", -1, {"Click", "Change"}},
        {"Text from code chooses the equal entry", ComboStyle::DropdownCombo, [](ComboBox& c) { c.setText("评估原值"); },
         "评估原值", 2, {"Change"}},
        {"Text from code of no entry chooses none", ComboStyle::DropdownCombo, [](ComboBox& c) { c.setText("其他"); },
         "其他", -1, {"Change"}},
        {"a drop-down list takes the text of an entry", ComboStyle::DropdownList,
         [](ComboBox& c) { c.setText("评估原值"); }, "评估原值", 2, {}},
        {"removing the chosen entry of a drop-down list empties it", ComboStyle::DropdownList,
         [](ComboBox& c) { c.setListIndex(1); c.removeItem(1); }, "", -1, {"Click"}},
        {"Clear empties the field", ComboStyle::DropdownCombo, [](ComboBox& c) { c.typeText("x"); c.clear(); }, "", -1,
         {"Change"}},
    };
    for (const auto& k : cases) {
        ComboForm f(k.style);
        k.act(f.Combo1);
        EXPECT_EQ(f.Combo1.text(), k.text) << k.name;
        EXPECT_EQ(f.Combo1.listIndex(), k.listIndex) << k.name;
        EXPECT_EQ(f.events, k.events) << k.name;
    }
}

TEST(ComboBox, DropdownListRefusesATextOfNoEntry)
{
    ComboForm f(ComboStyle::DropdownList);
    f.Combo1.setListIndex(0);
    EXPECT_EQ(errorNumber([&] { f.Combo1.setText("其他"); }), office::err::ReadOnlyProperty);
    EXPECT_EQ(f.Combo1.text(), "账面原值");
    EXPECT_EQ(f.Combo1.listIndex(), 0);
}
