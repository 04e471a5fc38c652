// The tool's start: the office and the active workbook it needs, and the item list it reads from
// sheet "bg".
#include "tool_world.h"

namespace {

using fieldtest::folder;
using fieldtest::ToolWorld;

TEST(FieldToolStart, WithoutASpreadsheetApplicationTheDialogIsNeverShown)
{
    ToolWorld w(folder());
    w.run(R"(office stop
answer msgbox ok
run 范稿
expect message "Excel没有启动，请启动Excel并打开项目表之后在使用本功能。" title 提示 buttons vbOKOnly icon vbInformation
expect form Form1 closed
expect no-more-messages
)");
    EXPECT_FALSE(w.formWasShown());
}

TEST(FieldToolStart, ANonProjectWorkbookOrNoneEndsTheTool)
{
    struct Case
    {
        const char* what;
        std::function<void(ToolWorld&)> setUp;
    };
    const Case cases[] = {
        {"no workbook", [](ToolWorld&) {}},
        {"a plain workbook", [](ToolWorld& w) { w.excel().Workbooks().Add(); }},
        {"a project without its marker",
         [](ToolWorld& w) {
             w.run("new 评估项目表.xlt");
             w.poke("cs", "D1", "苇舟");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorld w(folder());
        c.setUp(w);
        w.run(R"(answer msgbox ok
run 范稿
expect message "当前表不是标准的项目表，请打开标准的项目表之后才能使用本功能。" title 提示 buttons vbOKOnly icon vbInformation
expect form Form1 closed
expect no-more-messages
)");
        EXPECT_FALSE(w.formWasShown());
    }
}

TEST(FieldToolStart, ALettersWorkbookGivesAnEmptyItemBoxAndNothingToInsert)
{
    ToolWorld w(folder());
    w.run(R"(new 往来询证函.xlt
word start
doc new BG.dot
doc cursor start
run 范稿
expect form Form1 open
expect form Form1 list Combo1
expect form Form1 text Combo1 Combo1
expect form Form1 selected Combo1
expect form Form1 text Combo2 账面原值
expect form Form1 selected Combo2
form Form1 click Command1
expect form Form1 open
expect no-more-messages
)");
    EXPECT_TRUE(w.formWasShown());
    const long before = w.word().ActiveDocument().Fields().Count();
    w.run("form Form1 click Command1");
    EXPECT_EQ(w.word().ActiveDocument().Fields().Count(), before);
}

TEST(FieldToolStart, TheProjectTemplateListsItsNinetyTwoItemsWithTheFirstChosen)
{
    ToolWorld w(folder());
    w.run(R"(new 评估项目表.xlt
run 范稿
expect form Form1 open
expect form Form1 selected Combo1 流动资产合计
expect form Form1 selected Combo2 账面原值
expect no-more-messages
)");
    auto* f = w.form();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Combo1.listCount(), 92);
    for (int i = 0; i < 92; ++i)
        EXPECT_EQ(f->Combo1.list(i), w.cellText("bg", "I" + std::to_string(i + 2))) << "entry " << i;
}

TEST(FieldToolStart, TheListEndsAtTheFirstEmptyCellOrRow93AndTakesNumbersAsText)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, office::Variant>> cells;
        int count;
        int probe;            // an entry to look at
        const char* expected; // its text
    };
    const Case cases[] = {
        {"I10 empty", {{"I10", office::Variant("")}}, 8, 7, nullptr},
        {"a name in I94", {{"I94", office::Variant("多余科目")}}, 92, 91, nullptr},
        {"a number as a name", {{"I3", office::Variant(1234.5)}}, 92, 1, "1234.5"},
        {"I2 empty", {{"I2", office::Variant()}}, 0, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorld w(folder());
        w.run("new 评估项目表.xlt");
        for (const auto& [cell, value] : c.cells)
            w.poke("bg", cell, value);
        w.run("run 范稿\nexpect form Form1 open");
        auto* f = w.form();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Combo1.listCount(), c.count);
        for (const auto& item : f->Combo1.items())
            EXPECT_NE(item, "多余科目");
        if (c.probe >= 0) {
            EXPECT_EQ(f->Combo1.list(c.probe), c.expected
                                                   ? std::string(c.expected)
                                                   : w.cellText("bg", "I" + std::to_string(c.probe + 2)));
        }
        // Nothing chosen in either box when the list is empty.
        EXPECT_EQ(f->Combo1.listIndex(), c.count ? 0 : -1);
        EXPECT_EQ(f->Combo2.listIndex(), c.count ? 0 : -1);
    }
}

} // namespace
