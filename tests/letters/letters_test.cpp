#include "support/project_world.h"

#include "letters/counterparties.h"
#include "letters/letters.h"
#include "workbook/protection.h"

#include <vector>

namespace {

using office::Variant;
using projtest::World;

constexpr const char* kLetters = "往来询证函.xlt";
constexpr const char* kNoLetter =
    "对不起！您没有录入企业往来信息或者没有选定函证，请完善信息并且选定函证的对象后，才能生成询证函！";

std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

// A counterparty row as the user types it: name, mark, and optionally the table row D to H.
void counterparty(World& w, long row, const std::string& name, bool marked, std::vector<Variant> tableRow = {})
{
    w.poke("函证信息", at("C", row), name);
    w.poke("函证信息", at("B", row), marked ? Variant("√") : Variant());
    const char* columns[] = {"D", "E", "F", "G", "H"};
    for (std::size_t i = 0; i < tableRow.size(); ++i)
        w.poke("函证信息", at(columns[i], row), tableRow[i]);
}

// `count` marked counterparties from row 4, written in one block.
void manyCounterparties(World& w, long count)
{
    auto info = w.sheet("函证信息");
    workbook::unprotectSheet(info);
    office::Array rows(count, 2);
    for (long i = 1; i <= count; ++i) {
        rows(i, 1) = Variant("√");
        rows(i, 2) = Variant("单位" + std::to_string(i));
    }
    info.Range("B4:C" + std::to_string(3 + count)).setValue(Variant(std::move(rows)));
    workbook::protectSheet(info);
}

Variant info(World& w, const char* column, long row)
{
    return w.value("函证信息", at(column, row));
}

long breaks(World& w)
{
    return w.sheet("往来询证函").HPageBreaks().Count();
}

TEST(Counterparties, MarkingAllNumbersEveryNamedRowFromTheStartNumber)
{
    struct Case
    {
        const char* answer;
        double first;
    };
    for (const Case c : {Case{"5", 5}, Case{"1,000", 1000}, Case{" 12 ", 12}, Case{"", 1}, Case{"abc", 1}}) {
        World w;
        w.open(kLetters);
        counterparty(w, 4, "甲", false);
        counterparty(w, 5, "乙", false);
        w.poke("函证信息", "A6", 99); // a row without a name loses its number
        counterparty(w, 7, "丙", false);
        counterparty(w, 58, "远", false); // 50 empty rows after row 7: still reached
        counterparty(w, 110, "更远", false); // 51 empty rows after row 58: not reached
        w.ui.answerInputBox(c.answer);
        letters::SelectAllCounterparties(w.cx);
        EXPECT_EQ(info(w, "A", 4), Variant(c.first)) << c.answer;
        EXPECT_EQ(info(w, "A", 5), Variant(c.first + 1)) << c.answer;
        EXPECT_EQ(info(w, "A", 6), Variant()) << c.answer;
        EXPECT_EQ(info(w, "A", 7), Variant(c.first + 2)) << c.answer;
        EXPECT_EQ(info(w, "B", 7), Variant("√")) << c.answer;
        EXPECT_EQ(info(w, "A", 58), Variant(c.first + 3)) << c.answer;
        EXPECT_EQ(info(w, "B", 110), Variant()) << c.answer;
        EXPECT_EQ(w.app.ActiveCell().Address(), "$B$4") << c.answer;
        ASSERT_EQ(w.ui.shown().size(), 1u);
        EXPECT_EQ(w.ui.shown()[0].title, "函证编号");
        EXPECT_EQ(w.ui.shown()[0].text, "请输入函证编序的起始号。点击取消默认值为1。");
    }
}

TEST(Counterparties, NumberingCountsTheMarkedRowsOnly)
{
    World w;
    w.open(kLetters);
    counterparty(w, 4, "甲", true);
    counterparty(w, 5, "乙", false);
    w.poke("函证信息", "A5", 7);
    counterparty(w, 6, "丙", true);
    counterparty(w, 17, "近", true);  // ten empty rows after row 6: reached
    counterparty(w, 29, "远", true);  // eleven empty rows after row 17: not reached
    w.poke("函证信息", "A29", 42);
    w.poke("函证信息", "A3", Variant()); // an empty start counts from 1
    letters::NumberMarkedCounterparties(w.cx);
    EXPECT_EQ(info(w, "A", 4), Variant(1.0));
    EXPECT_EQ(info(w, "A", 5), Variant());
    EXPECT_EQ(info(w, "A", 6), Variant(2.0));
    EXPECT_EQ(info(w, "A", 17), Variant(3.0));
    EXPECT_EQ(info(w, "A", 29), Variant(42.0));
    EXPECT_EQ(w.app.ActiveCell().Address(), "$B$5");

    w.poke("cs", "H1", "1");
    w.poke("函证信息", "A4", 100);
    letters::NumberMarkedCounterparties(w.cx);
    EXPECT_EQ(info(w, "A", 4), Variant(100.0)) << "a declaration-format workbook is not numbered";
}

TEST(Letters, ThreeLettersFillFiftyFourRowsWithABreakAfterEach)
{
    World w;
    w.open(kLetters);
    counterparty(w, 4, "甲公司", true, {"2024-12-31", 100, Variant(), "货款", "无误"});
    counterparty(w, 5, "乙公司", false);
    counterparty(w, 6, "丙公司", true, {"2024-12-31", Variant(), 50});
    counterparty(w, 7, "丁公司", true);
    w.poke("函证信息", "I4", "请于十日内回函");
    w.poke("函证信息", "A3", 9);
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);

    const auto boxes = w.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "    恭喜！本系统已根据您的指令生成了3份企业往来询证函！\n\n"
                             "    为了防止误操作，我们已将本页进行了保护。您可以根据需要取消对本页的保护后进行修改。");
    auto out = [&](const char* column, long row) { return w.value("往来询证函", at(column, row)); };
    EXPECT_EQ(out("A", 4), Variant("致甲公司："));
    EXPECT_EQ(out("E", 1), Variant("  发函编号：0009"));
    EXPECT_EQ(out("E", 19), Variant("  发函编号：0010"));
    EXPECT_EQ(out("A", 22), Variant("致丙公司："));
    EXPECT_EQ(out("B", 11), Variant(100.0));
    EXPECT_EQ(out("C", 11), Variant("无"));
    EXPECT_EQ(out("E", 11), Variant("无误"));
    EXPECT_EQ(out("A", 13), Variant("请于十日内回函"));
    EXPECT_EQ(out("A", 31), Variant()) << "an empty line 13 stays empty";
    EXPECT_EQ(out("E", 37), Variant("  发函编号：0011"));
    EXPECT_EQ(out("A", 55), Variant());
    EXPECT_EQ(breaks(w), 3);
    EXPECT_EQ(w.sheet("往来询证函").HPageBreaks().Item(3).Location().Row(), 55);
    EXPECT_EQ(w.sheet("往来询证函").Rows(5).RowHeight(), Variant(81.0));
    EXPECT_EQ(w.sheet("往来询证函").Rows(35).RowHeight(), Variant(150.0));
    EXPECT_EQ(office::vb::CLng(w.sheet("询证").Visible()), 0);
    EXPECT_EQ(projtest::guardOf(w.protection("往来询证函")), projtest::Guard::Options);
}

// The counterparty's line arrives in the letter as typed in 函证信息: texts that look like numbers or
// dates stay texts, numbers and dates stay what they are.
TEST(Letters, TheCounterpartysLineArrivesAsItWas)
{
    World w;
    w.open(kLetters);
    counterparty(w, 4, "甲公司", true, {"'2024-12", "'001", 12.5, "'1-2", "'6222021234567890123"});
    w.poke("函证信息", "I4", "'3/4");
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);
    auto out = [&](const char* column, long row) { return w.value("往来询证函", at(column, row)); };
    EXPECT_EQ(out("A", 11), Variant("2024-12"));
    EXPECT_EQ(out("B", 11), Variant("001"));
    EXPECT_EQ(out("C", 11), Variant(12.5));
    EXPECT_EQ(out("D", 11), Variant("1-2"));
    EXPECT_EQ(out("E", 11), Variant("6222021234567890123"));
    EXPECT_EQ(out("A", 13), Variant("3/4"));
}

TEST(Letters, NumbersTakeZerosBySize)
{
    World w;
    w.open(kLetters);
    const std::vector<std::pair<double, std::string>> cases{
        {9, "0009"}, {10, "0010"}, {99, "0099"}, {100, "0100"}, {1000, "01000"}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        counterparty(w, 4 + static_cast<long>(i), "单位", true);
    w.poke("cs", "H1", "1"); // numbers kept as typed
    for (std::size_t i = 0; i < cases.size(); ++i)
        w.poke("函证信息", at("A", 4 + static_cast<long>(i)), cases[i].first);
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(w.value("往来询证函", at("E", 1 + 18 * static_cast<long>(i))), Variant("  发函编号：" + cases[i].second));
}

TEST(Letters, RefusesWithNoMarkedCounterpartyAndAsksAbove600)
{
    {
        World w;
        w.open(kLetters);
        counterparty(w, 4, "甲", false);
        w.ui.answerMsgBox(forms::vbOK);
        letters::GenerateConfirmationLetters(w.cx);
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_EQ(w.messages()[0].text, kNoLetter);
    }
    {
        World w;
        w.open(kLetters);
        counterparty(w, 4, "甲", true); // a single letter is a letter
        w.ui.answerMsgBox(forms::vbOK);
        letters::GenerateConfirmationLetters(w.cx);
        EXPECT_EQ(w.value("往来询证函", "A4"), Variant("致甲："));
    }
    {
        World w;
        w.open(kLetters);
        manyCounterparties(w, 601);
        w.ui.answerMsgBox(forms::vbCancel);
        letters::GenerateConfirmationLetters(w.cx);
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_EQ(w.messages()[0].style, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2);
        EXPECT_EQ(w.messages()[0].text.substr(0, 40), std::string("    系统检测到拟生成601份询证函").substr(0, 40));
        EXPECT_EQ(w.value("往来询证函", "A2"), Variant());
    }
    {
        World w;
        w.open(kLetters);
        manyCounterparties(w, 600); // exactly 600: no question
        w.ui.answerMsgBox(forms::vbOK);
        letters::GenerateConfirmationLetters(w.cx);
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_NE(w.messages()[0].text.find("生成了600份"), std::string::npos) << w.messages()[0].text;
        EXPECT_EQ(breaks(w), 600);
    }
}

// Marked rows that all lie beyond the scan's stop make no letter: the closing step still runs once
// and says no letter was made.
TEST(Letters, MarksOnlyBeyondTheStopMakeNoLetterAndSaySo)
{
    World w;
    w.open(kLetters);
    counterparty(w, 16, "乙", true); // rows 4 to 15 empty
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, kNoLetter);
    EXPECT_EQ(w.value("往来询证函", "A2"), Variant());
    EXPECT_EQ(office::vb::CLng(w.sheet("询证").Visible()), 0) << "the model is hidden again";
    EXPECT_TRUE(w.sheet("往来询证函").ProtectContents());
}

// The scan stops where the numbering stops, so no letter carries a number from an earlier run,
// and the message counts the letters made.
TEST(Letters, AMarkedRowBeyondTheNumberingsStopGetsNoLetter)
{
    World w;
    w.open(kLetters);
    counterparty(w, 4, "甲", true);
    counterparty(w, 16, "乙", true); // eleven empty rows between
    w.poke("函证信息", "A16", 77);
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);
    EXPECT_EQ(w.value("往来询证函", "A22"), Variant());
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_NE(w.messages()[0].text.find("生成了1份"), std::string::npos) << w.messages()[0].text;
}

// More than 55 letters reach past row 1000; a new run and the clearing remove every old letter and
// its page break.
TEST(Letters, ANewRunAndTheClearingRemoveEveryOldLetter)
{
    World w;
    w.open(kLetters);
    manyCounterparties(w, 60);
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);
    ASSERT_EQ(breaks(w), 60);
    ASSERT_EQ(w.value("往来询证函", at("A", 18 * 59 + 4)), Variant("致单位60："));

    for (long r = 6; r <= 63; ++r)
        w.poke("函证信息", at("B", r), Variant());
    w.ui.answerMsgBox(forms::vbOK);
    letters::GenerateConfirmationLetters(w.cx);
    EXPECT_EQ(breaks(w), 2);
    EXPECT_EQ(w.value("往来询证函", "A40"), Variant());
    EXPECT_EQ(w.value("往来询证函", at("A", 18 * 59 + 4)), Variant());

    w.ui.answerMsgBox(forms::vbOK);
    w.ui.answerMsgBox(forms::vbOK);
    letters::ClearConfirmationLetters(w.cx);
    EXPECT_EQ(breaks(w), 0);
    EXPECT_EQ(w.value("往来询证函", "A4"), Variant());
    EXPECT_EQ(info(w, "C", 4), Variant());
    EXPECT_EQ(info(w, "G", 3), Variant(0.0)) << "row 3 stays, its count follows";
    EXPECT_EQ(w.messages().back().text, "根据指令已全部清空所有的往来信息！您可以录入并重新生成询证函......");
    EXPECT_EQ(w.app.ActiveCell().Address(), "$C$5");
}

TEST(Letters, ClearingCancelledChangesNothing)
{
    World w;
    w.open(kLetters);
    counterparty(w, 4, "甲", true);
    w.ui.answerMsgBox(forms::vbCancel);
    letters::ClearConfirmationLetters(w.cx);
    EXPECT_EQ(info(w, "C", 4), Variant("甲"));
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].title, "清空函证");
}

TEST(Letters, OtherWorkbooksAreLeftAloneSilently)
{
    struct Case
    {
        const char* what;
        const char* templ;
        bool dropModel;
    };
    for (const Case c : {Case{"a project (B1 empty)", "评估项目表.xlt", false},
                         Case{"a letters workbook without 询证", kLetters, true}}) {
        World w;
        w.open(c.templ);
        if (c.dropModel) {
            workbook::unprotectWorkbook(w.app.ActiveWorkbook());
            w.sheet("询证").Delete();
        }
        letters::GenerateConfirmationLetters(w.cx);
        letters::ClearConfirmationLetters(w.cx);
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
    }
}

} // namespace
