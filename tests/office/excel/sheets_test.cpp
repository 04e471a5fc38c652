#include "fixture.h"

using namespace xltest;

TEST(Sheets, VisibilityAndSelectionRules)
{
    Xl x;
    auto wb = x.book();
    auto s1 = wb.Sheets(1), s2 = wb.Sheets(2), s3 = wb.Sheets(3);
    s2.setVisible(false);
    EXPECT_EQ(errorOf([&] { s2.Select(); }), err::ApplicationDefined) << "a hidden sheet cannot be selected";
    EXPECT_EQ(errorOf([&] { s2.Activate(); }), err::ApplicationDefined);
    EXPECT_EQ(s2.Range("A1").Value(), Variant()) << "a hidden sheet is still readable";
    s2.Range("A1").setValue("kept");
    EXPECT_EQ(s2.Range("A1").Value(), Variant("kept"));
    s1.setVisible(false);
    EXPECT_EQ(errorOf([&] { s3.setVisible(false); }), err::ApplicationDefined) << "the last visible sheet";
    EXPECT_EQ(x.sheet().Name(), "Sheet3") << "hiding the active sheet moves to a visible one";
    EXPECT_EQ(s3.Visible(), Variant(static_cast<long>(xl::SheetVisible)));
    EXPECT_EQ(s1.Visible(), Variant(static_cast<long>(xl::SheetHidden)));
    s2.setVisible(true);
    s2.Select();
    EXPECT_EQ(x.sheet().Name(), "Sheet2");
    // a sheet of a workbook that is not active cannot be selected
    x.book();
    EXPECT_EQ(errorOf([&] { s2.Select(); }), err::ApplicationDefined);
    EXPECT_EQ(errorOf([&] { s2.Range("A1").Select(); }), err::ApplicationDefined);
}

TEST(Sheets, LookupByNameIgnoresCaseAndFailsWithNine)
{
    Xl x;
    auto wb = x.book();
    wb.Sheets(1).setName("参数");
    wb.Sheets(2).setName("Data");
    EXPECT_EQ(wb.Sheets("data").Name(), "Data");
    EXPECT_EQ(x.xl.Sheets("参数").Index(), 1);
    EXPECT_EQ(errorOf([&] { wb.Sheets("none"); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { wb.Sheets(4); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { wb.Sheets("1"); }), err::SubscriptOutOfRange) << "a text is a name, never a position";
}

TEST(Sheets, AddPlacesAndNames)
{
    struct Case {
        const char* name;
        std::function<xl::Worksheet(xl::Workbook&)> add;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"no arguments: before the active sheet",
         [](xl::Workbook& wb) {
             wb.Sheets(2).Select();
             return wb.Sheets().Add();
         },
         {"Sheet1", "Sheet4", "Sheet2", "Sheet3"}},
        {"after a sheet", [](xl::Workbook& wb) { return wb.Sheets().AddAfter(wb.Sheets(3)); },
         {"Sheet1", "Sheet2", "Sheet3", "Sheet4"}},
        {"before a sheet", [](xl::Workbook& wb) { return wb.Sheets().AddBefore(wb.Sheets(1)); },
         {"Sheet4", "Sheet1", "Sheet2", "Sheet3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Xl x;
        auto wb = x.book();
        auto added = c.add(wb);
        std::vector<std::string> order;
        for (long i = 1; i <= wb.Sheets().Count(); ++i)
            order.push_back(wb.Sheets(i).Name());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(x.sheet().Name(), added.Name()) << "the new sheet is active";
    }
}

TEST(Sheets, NameRules)
{
    Xl x;
    auto wb = x.book();
    auto ws = wb.Sheets(1);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"评估明细表", true},
        {"汇 总 ", true},
        {std::string(31, 'a'), true},
        {std::string(32, 'a'), false},
        {"", false},
        {"a:b", false},
        {"a/b", false},
        {"a?b", false},
        {"a*b", false},
        {"[a]", false},
        {"'a", false},
        {"a'", false},
        {"sheet2", false}, // taken, whatever the case
    };
    for (const auto& [name, ok] : cases) {
        const std::string before = ws.Name();
        EXPECT_EQ(errorOf([&] { ws.setName(name); }), ok ? 0 : err::ApplicationDefined) << name;
        EXPECT_EQ(ws.Name(), ok ? name : before) << name;
    }
}

TEST(Names, DefinedNameRules)
{
    Xl x;
    auto wb = x.book();
    const std::vector<std::pair<const char*, bool>> cases = {
        {"总计", true},   {"_total", true}, {"\\x", true},   {"a.b", true},   {"1abc", false},
        {"A1", false},    {"R1C1", false},  {"my name", false}, {"", false},    {"a-b", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(errorOf([&] { wb.Names().Add(name, "=Sheet1!C33"); }), ok ? 0 : err::ApplicationDefined) << name;
    EXPECT_EQ(wb.Names().Item("总计").RefersTo(), "=Sheet1!C33");
    EXPECT_EQ(errorOf([&] { wb.Names().Item("missing"); }), err::SubscriptOutOfRange);
    wb.Names().Item("总计").Delete();
    EXPECT_EQ(errorOf([&] { wb.Names().Item("总计"); }), err::SubscriptOutOfRange);
}

TEST(Names, PrintAreaIsASheetName)
{
    Xl x;
    auto wb = x.book();
    wb.Sheets(1).setName("机器 设备");
    auto ws = wb.Sheets(1);
    ws.PageSetup().setPrintArea("$a$8:$h$33");
    EXPECT_EQ(ws.PageSetup().PrintArea(), Variant("$A$8:$H$33"));
    EXPECT_EQ(ws.Names().Item("Print_Area").RefersTo(), "='机器 设备'!$A$8:$H$33");
    EXPECT_EQ(wb.Names().Item("'机器 设备'!Print_Area").NameText(), "'机器 设备'!Print_Area");
    wb.Names().Add("Sheet2!Print_Area", "=Sheet2!$B$2:$C$3");
    EXPECT_EQ(wb.Sheets("Sheet2").PageSetup().PrintArea(), Variant("$B$2:$C$3"));
    EXPECT_EQ(errorOf([&] { ws.PageSetup().setPrintArea("i0:B2"); }), err::ApplicationDefined);
    EXPECT_EQ(ws.PageSetup().PrintArea(), Variant("$A$8:$H$33"));
    ws.PageSetup().setPrintArea("");
    EXPECT_EQ(ws.PageSetup().PrintArea(), Variant(false));
}
