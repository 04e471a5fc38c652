// The seven commands and their selection dialogs on projects made from the real templates: the
// gates, the page subtotals and the form variant, the list, 全部, 确定 and 取消, and the refusals
// when the list no longer matches the sheet or the sheet is under another password.
#include "sheets_world.h"

#include "sheets/calc_commands.h"
#include "sheets/dialogs.h"
#include "sheets/survey_commands.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

#include <gtest/gtest.h>

namespace {

using namespace sheetstest;
using projtest::Guard;

constexpr const char* kNotBuildings = "当前表不是房屋建筑物表！请进入房屋建筑物表在执行本功能。";
constexpr const char* kNotMachines = "当前表不是机器设备表！请进入机器设备表在执行本功能。";
constexpr const char* kNotVehicles = "当前表不是车辆表！请进入车辆表在执行本功能。";
constexpr const char* kNoSelection =
    "对不起！您没有在列表框中进行任何的选择或者本表根本就不存在数据。计算表无法生成！\n\n"
    "如果本表中确实存在数据，请在列表框内进行相应的选择。然后在重新执行本操作。";
constexpr const char* kMismatch =
    "对不起！列表框中的内容与当前表不一致。计算表无法生成！\n\n请重新执行本操作。";
constexpr const char* kOtherPassword =
    "对不起！本表已被其他密码保护，无法记录您的选择。计算表无法生成！\n\n请撤销本表的保护后再执行本操作。";

struct Command
{
    const char* name;
    void (*start)(shell::Context&);
    const char* table;
    const char* dialog;
    const char* refusal;
    const char* variant; // D1 of 房屋建筑物 afterwards; null: left alone
};

const Command kCommands[] = {
    {"StartBuildingEstimate", sheets::StartBuildingEstimate, "房屋建筑物", "Form9", kNotBuildings, "2"},
    {"StartBuildingReplacementCost", sheets::StartBuildingReplacementCost, "房屋建筑物", "Form9",
     kNotBuildings, ""},
    {"StartRealEstateCost", sheets::StartRealEstateCost, "房屋建筑物", "Form9", kNotBuildings, "1"},
    {"StartRealEstateIncome", sheets::StartRealEstateIncome, "房屋建筑物", "Form8", kNotBuildings, nullptr},
    {"StartMachineryCost", sheets::StartMachineryCost, "机器设备", "Form10", kNotMachines, nullptr},
    {"StartMachineryMarket", sheets::StartMachineryMarket, "机器设备", "Form11", kNotMachines, nullptr},
    {"StartVehicleCost", sheets::StartVehicleCost, "车辆", "Form12", kNotVehicles, nullptr},
    {"StartBuildingSurvey", sheets::StartBuildingSurvey, "房屋建筑物", "Form13", kNotBuildings, nullptr},
    {"StartMachinerySurvey", sheets::StartMachinerySurvey, "机器设备", "Form13", kNotMachines, nullptr},
    {"StartVehicleSurvey", sheets::StartVehicleSurvey, "车辆", "Form13", kNotVehicles, nullptr},
};

sheets::SelectionDialog& dialog(SheetsWorld& s, const char* name)
{
    return dynamic_cast<sheets::SelectionDialog&>(s.w.ui.form(name));
}

std::vector<std::string> lines(sheets::SelectionDialog& d)
{
    std::vector<std::string> out;
    for (int k = 0; k < d.List1.listCount(); ++k)
        out.push_back(d.List1.list(k) + (d.List1.selected(k) ? " *" : ""));
    return out;
}

// Names in C8 to C12 of the table.
void names(SheetsWorld& s, const std::string& table, int count = 5)
{
    for (int k = 0; k < count; ++k)
        s.w.poke(table, "C" + std::to_string(8 + k), "资产" + std::to_string(k + 1));
}

int colour(SheetsWorld& s, const std::string& table, const std::string& a1)
{
    return static_cast<int>(vb::CLng(s.w.sheet(table).Range(a1).Font().ColorIndex()));
}

TEST(CalcCommands, GatesEndSilentlyOrRefuseWithNothingChanged)
{
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        for (const char* templ : {"收益法.xlt", "市场法.xlt"}) {
            projtest::World w;
            w.open(templ);
            c.start(w.cx);
            EXPECT_TRUE(w.ui.shown().empty()) << templ;
        }
        { // no marker, with the required sheet active
            SheetsWorld s;
            s.w.poke("cs", "D1", "别的标记");
            s.w.select(c.table);
            c.start(s.w.cx);
            EXPECT_TRUE(s.w.ui.shown().empty()) << "no marker";
        }
        { // no "cs" at all
            projtest::World w;
            w.app.Workbooks().Add();
            w.app.ActiveSheet().setName(c.table);
            c.start(w.cx);
            EXPECT_TRUE(w.ui.shown().empty()) << "no cs";
        }
        { // the wrong table: the refusal, and nothing changed
            SheetsWorld s;
            s.w.select(std::string(c.table) == "机器设备" ? "车辆" : "机器设备", "A8");
            tables::AddPageSubtotals(s.w.cx);
            const std::string before = s.fingerprint();
            s.w.okTo();
            c.start(s.w.cx);
            ASSERT_EQ(s.w.ui.messages().size(), 1u);
            EXPECT_EQ(s.w.ui.messages()[0], c.refusal);
            EXPECT_EQ(s.w.ui.shown()[0].style, forms::vbInformation);
            EXPECT_EQ(s.w.ui.shown()[0].title, "提示");
            EXPECT_EQ(s.w.ui.findByName(c.dialog), nullptr);
            const std::string after = s.fingerprint();
            EXPECT_TRUE(after == before) << firstDifference(before, after);
        }
    }
}

TEST(CalcCommands, PageSubtotalsGoAndTheBuildingCommandsRecordTheirForm)
{
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        SheetsWorld s;
        s.w.poke("房屋建筑物", "D1", "x"); // what the last building command left, or none
        names(s, c.table, 25);
        s.w.select(c.table, "A8");
        tables::AddPageSubtotals(s.w.cx);
        ASSERT_EQ(vb::CStr(s.w.value(c.table, "A33")), "小      计");
        workbook::unprotectSheet(s.w.sheet("房屋建筑物")); // the user left it open
        c.start(s.w.cx);

        EXPECT_NE(vb::CStr(s.w.value(c.table, "A33")), "小      计") << "subtotals removed";
        auto& d = dialog(s, c.dialog);
        EXPECT_EQ(d.List1.listCount(), 25) << "rows 8 to 32, one after the other";
        const Variant d1 = s.w.value("房屋建筑物", "D1");
        if (c.variant) {
            EXPECT_EQ(vb::CStr(d1), c.variant);
            if (*c.variant) {
                EXPECT_TRUE(d1.isNumber()) << "stored as a number";
            }
            EXPECT_EQ(projtest::guardOf(s.w.protection("房屋建筑物")), Guard::Options);
        } else {
            EXPECT_EQ(vb::CStr(d1), "x");
        }
    }
}

TEST(SelectionDialog, ListsTheNamesDownToTheFirstEmptyOne)
{
    struct Case
    {
        const char* name;
        std::function<void(SheetsWorld&)> setup;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"five names, marks of any kind selected",
         [](SheetsWorld& s) {
             names(s, "车辆");
             s.w.poke("车辆", "C14", "第十四行"); // after the empty C13: not listed
             s.w.poke("车辆", "IV9", "√");
             s.w.poke("车辆", "IV11", "x");
         },
         {"资产1", "资产2 *", "资产3", "资产4 *", "资产5"}},
        {"A1 empty", [](SheetsWorld& s) { names(s, "车辆"), s.w.poke("车辆", "A1", Variant()); }, {}},
        {"A1 a text", [](SheetsWorld& s) { names(s, "车辆"), s.w.poke("车辆", "A1", "合计"); }, {}},
        {"A1 beyond 32,767", [](SheetsWorld& s) { names(s, "车辆"), s.w.poke("车辆", "A1", 40000.0); }, {}},
        {"an error value ends the list",
         [](SheetsWorld& s) {
             names(s, "车辆");
             auto ws = s.w.sheet("车辆");
             workbook::unprotectSheet(ws);
             ws.Range("C10").setFormula("=NA()");
             workbook::protectSheet(ws);
         },
         {"资产1", "资产2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetsWorld s;
        c.setup(s);
        s.w.select("车辆", "A8");
        sheets::StartVehicleCost(s.w.cx);
        EXPECT_EQ(lines(dialog(s, "Form12")), c.expected);
    }
}

TEST(SelectionDialog, AllSelectsEveryLineOrNone)
{
    SheetsWorld s;
    names(s, "车辆", 3);
    s.w.poke("车辆", "IV9", "√");
    s.w.select("车辆");
    sheets::StartVehicleCost(s.w.cx);
    auto& d = dialog(s, "Form12");
    EXPECT_EQ(d.caption(), "车辆-成本法");
    s.w.ui.click(d.Command3); // line 0 not selected: all
    EXPECT_EQ(lines(d), (std::vector<std::string>{"资产1 *", "资产2 *", "资产3 *"}));
    s.w.ui.click(d.Command3); // line 0 selected: none
    EXPECT_EQ(lines(d), (std::vector<std::string>{"资产1", "资产2", "资产3"}));

    SheetsWorld empty;
    empty.w.select("车辆");
    sheets::StartVehicleCost(empty.w.cx);
    auto& e = dialog(empty, "Form12");
    empty.w.ui.click(e.Command3);
    EXPECT_EQ(e.List1.listCount(), 0);
}

TEST(SelectionDialog, OkWritesMarksAndColoursThenMakesTheForms)
{
    SheetsWorld s;
    names(s, "机器设备", 3);
    s.w.poke("机器设备", "IV20", "√"); // beyond the list: cleared
    s.w.select("机器设备");
    sheets::StartMachineryCost(s.w.cx);
    auto& d = dialog(s, "Form10");
    s.w.ui.select(d.List1, 0);
    s.w.ui.select(d.List1, 2);
    const long books = s.workbookCount();
    s.w.okTo(); // the count message
    s.w.ui.click(d.Command1);

    EXPECT_EQ(s.w.ui.findByName("Form10"), nullptr);
    ASSERT_EQ(s.workbookCount(), books + 1);
    auto out = s.w.app.ActiveSheet();
    EXPECT_EQ(out.Name(), "国产或进口机器设备评估测算表");
    EXPECT_EQ(vb::CStr(out.Range("C4").Value()), "资产1");
    EXPECT_EQ(vb::CStr(out.Range("C42").Value()), "资产3");
    EXPECT_EQ(s.model(out).rowBreaks(), (std::vector<int>{39, 77}));
    EXPECT_EQ(s.w.ui.messages().back().find("根据指令设备评估测算表共生成2份！"), 0u);

    s.project.Activate();
    EXPECT_EQ(vb::CStr(s.w.value("机器设备", "IV8")), "√");
    EXPECT_TRUE(s.w.value("机器设备", "IV9").isEmpty());
    EXPECT_EQ(vb::CStr(s.w.value("机器设备", "IV10")), "√");
    EXPECT_TRUE(s.w.value("机器设备", "IV20").isEmpty());
    EXPECT_EQ(colour(s, "机器设备", "C8"), 5);
    EXPECT_EQ(colour(s, "机器设备", "C9"), 1);
    EXPECT_EQ(colour(s, "机器设备", "C10"), 5);
    EXPECT_EQ(vb::CDbl(s.w.value("机器设备", "IV1")), 2);
    EXPECT_EQ(projtest::guardOf(s.w.protection("机器设备")), Guard::Options);
}

TEST(SelectionDialog, OkWithNothingSelectedClearsAndTellsTheUser)
{
    SheetsWorld s;
    names(s, "机器设备", 3);
    s.w.poke("机器设备", "IV9", "√");
    s.w.select("机器设备");
    sheets::StartMachineryMarket(s.w.cx);
    auto& d = dialog(s, "Form11");
    s.w.ui.deselect(d.List1, 1);
    const long books = s.workbookCount();
    s.w.okTo();
    s.w.ui.click(d.Command1);

    EXPECT_EQ(s.w.ui.findByName("Form11"), nullptr);
    ASSERT_EQ(s.w.ui.shown().size(), 2u); // the form, the message
    EXPECT_EQ(s.w.ui.shown()[1].text, kNoSelection);
    EXPECT_EQ(s.w.ui.shown()[1].style, forms::vbOKOnly);
    EXPECT_EQ(s.w.ui.shown()[1].title, "通知");
    EXPECT_TRUE(s.w.value("机器设备", "IV9").isEmpty());
    EXPECT_EQ(colour(s, "机器设备", "C9"), 1);
    EXPECT_EQ(projtest::guardOf(s.w.protection("机器设备")), Guard::Off) << "left unprotected";
    EXPECT_EQ(s.workbookCount(), books);
}

TEST(SelectionDialog, CancelAndCloseBoxChangeNothingAndTheCommandBringsBackTheOpenDialog)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "取消");
        SheetsWorld s;
        names(s, "房屋建筑物", 3);
        s.w.poke("房屋建筑物", "IV9", "√");
        s.w.select("房屋建筑物");
        sheets::StartRealEstateIncome(s.w.cx);
        auto* d = &dialog(s, "Form8");
        s.w.ui.select(d->List1, 0);
        // The command again, after the sheet changed: the same lines and selection.
        s.w.poke("房屋建筑物", "C8", "改名");
        sheets::StartRealEstateIncome(s.w.cx);
        EXPECT_EQ(&dialog(s, "Form8"), d);
        EXPECT_EQ(lines(*d), (std::vector<std::string>{"资产1 *", "资产2 *", "资产3"}));

        const std::string before = s.fingerprint();
        if (closeBox)
            s.w.ui.closeBox(*d);
        else
            s.w.ui.click(d->Command2);
        EXPECT_EQ(s.w.ui.findByName("Form8"), nullptr);
        const std::string after = s.fingerprint();
        EXPECT_TRUE(after == before) << firstDifference(before, after);
        sheets::StartRealEstateIncome(s.w.cx); // a fresh list
        EXPECT_EQ(lines(dialog(s, "Form8")), (std::vector<std::string>{"改名", "资产2 *", "资产3"}));
    }
}

TEST(SelectionDialog, Form9MakesTheFormThatD1Names)
{
    const std::pair<Variant, const char*> cases[] = {{Variant(2.0), "房屋建筑物新概算表"},
                                                     {Variant(1.0), "房地产成本法计算表"},
                                                     {Variant(), "房屋建筑物重置成本测算表"},
                                                     {Variant(3.0), "房屋建筑物重置成本测算表"},
                                                     {Variant("x"), "房屋建筑物重置成本测算表"}};
    for (const auto& [d1, output] : cases) {
        SCOPED_TRACE(output);
        SheetsWorld s;
        names(s, "房屋建筑物", 2);
        s.w.select("房屋建筑物");
        sheets::StartBuildingReplacementCost(s.w.cx);
        s.w.poke("房屋建筑物", "D1", d1); // as another command, or the user, left it
        auto& d = dialog(s, "Form9");
        EXPECT_EQ(d.caption(), "房屋成本法");
        s.w.ui.select(d.List1, 1);
        s.w.okTo();
        s.w.ui.click(d.Command1);
        EXPECT_EQ(s.w.app.ActiveSheet().Name(), output);
    }
}

TEST(SelectionDialog, ListThatNoLongerMatchesOrAnotherPasswordWritesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(SheetsWorld&)> meanwhile;
        const char* message;
    };
    const Case cases[] = {
        {"another sheet active", [](SheetsWorld& s) { s.w.select("机器设备"); }, kMismatch},
        {"another workbook active", [](SheetsWorld& s) { s.w.open(); }, kMismatch},
        {"a row inserted under the dialog",
         [](SheetsWorld& s) {
             s.w.select("车辆", "C9");
             tables::InsertTableRow(s.w.cx);
         },
         kMismatch},
        {"a name typed into the first empty row is no mismatch",
         [](SheetsWorld& s) { s.w.poke("车辆", "C11", "新车"); }, nullptr},
        {"another password",
         [](SheetsWorld& s) {
             auto ws = s.w.sheet("车辆");
             workbook::unprotectSheet(ws);
             ws.Protect("别人的密码");
         },
         kOtherPassword},
    };
    // The calculation dialog and the site-survey chooser alike.
    const std::pair<void (*)(shell::Context&), const char*> starts[] = {
        {sheets::StartVehicleCost, "Form12"}, {sheets::StartVehicleSurvey, "Form13"}};
    for (const auto& [start, form] : starts)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(form) + ": " + c.name);
            SheetsWorld s;
            names(s, "车辆", 3);
            s.w.poke("车辆", "IV8", "√");
            s.w.select("车辆");
            start(s.w.cx);
            auto& d = dialog(s, form);
            s.w.ui.select(d.List1, 2);
            c.meanwhile(s);
            const long books = s.workbookCount();
            s.project.Activate();
            const std::string before = s.fingerprint();
            if (c.name == std::string("another sheet active")) s.w.select("机器设备");
            if (c.name == std::string("another workbook active")) s.w.app.Workbooks(books).Activate();
            s.w.okTo();
            s.w.ui.click(d.Command1);

            EXPECT_EQ(s.w.ui.findByName(form), nullptr);
            if (!c.message) {
                EXPECT_EQ(s.workbookCount(), books + 1) << "the forms are made";
                continue;
            }
            EXPECT_EQ(s.w.ui.messages().back(), c.message);
            EXPECT_EQ(s.w.ui.shown().back().style, forms::vbInformation);
            EXPECT_EQ(s.workbookCount(), books);
            const std::string after = s.fingerprint();
            EXPECT_TRUE(after == before) << firstDifference(before, after);
        }
}

} // namespace
