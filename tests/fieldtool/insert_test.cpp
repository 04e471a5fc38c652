// 确定: the placeholder of the chosen item and measure as a TITLE field at the author's cursor, read
// from the workbook active at the click; and what it does when something it needs is missing.
#include "tool_world.h"

namespace {

using fieldtest::folder;
using fieldtest::ToolWorld;

// A project, a document with the author's text and the tool open on the project.
constexpr const char* kReady = R"(new 评估项目表.xlt
word start
doc new BG.dot
doc cursor end
doc type "甲乙丙丁"
run 范稿
expect form Form1 open
)";

std::string fieldCodes(ToolWorld& w)
{
    std::string codes;
    auto fields = w.word().ActiveDocument().Fields();
    for (long i = 1; i <= fields.Count(); ++i)
        codes += fields(i).Code().Text() + "|";
    return codes;
}

TEST(FieldToolInsert, TheChosenPlaceholderGoesAtTheCursorAsATitleField)
{
    ToolWorld w(folder());
    w.run(kReady);
    const long before = w.word().ActiveDocument().Fields().Count();
    // The first item with 账面原值 at the cursor after 乙; the third with 增值率 over a selection.
    w.run(R"(doc cursor after 甲乙
form Form1 click Command1
expect doc-contains "甲乙【流动资产合计账面原值】丙丁"
doc select 丙丁
form Form1 select Combo1 2
form Form1 select Combo2 增值率
form Form1 click Command1
expect doc-contains "甲乙【流动资产合计账面原值】【交易性金融资产增值率】"
expect form Form1 open
expect no-more-messages
)");
    auto doc = w.word().ActiveDocument();
    ASSERT_EQ(doc.Fields().Count(), before + 2);
    EXPECT_EQ(w.cellText("bg", "O4"), "【交易性金融资产增值率】");
    // The fields lie in document order: the author's two are the last ones.
    const auto first = doc.Fields()(before + 1), second = doc.Fields()(before + 2);
    EXPECT_EQ(first.Code().Text(), "TITLE 【流动资产合计账面原值】");
    EXPECT_EQ(first.Result().Text(), "【流动资产合计账面原值】");
    EXPECT_EQ(second.Code().Text(), "TITLE 【交易性金融资产增值率】");
    EXPECT_EQ(second.Result().Text(), "【交易性金融资产增值率】");
    EXPECT_EQ(doc.Content().Text().find("丙丁"), std::string::npos); // the selection was replaced
}

TEST(FieldToolInsert, APlaceholderCellHoldingANumberIsInsertedAsItsText)
{
    ToolWorld w(folder());
    w.run(kReady);
    w.poke("bg", "E2", 42.5);
    w.run(R"(form Form1 select Combo2 账面净值
form Form1 click Command1
expect doc-contains "甲乙丙丁42.5"
)");
    EXPECT_NE(fieldCodes(w).find("|TITLE 42.5|"), std::string::npos) << fieldCodes(w);
}

// Every case leaves the document as it was; some say why.
TEST(FieldToolInsert, NothingIsInsertedWithoutEverythingItNeeds)
{
    struct Case
    {
        const char* what;
        std::string steps; // after kReady
        std::function<void(ToolWorld&)> setUp;
        const char* message; // nullptr: nothing said
        const char* title;
    };
    const char* notAProject = "当前表不是标准的项目表，请打开标准的项目表之后才能使用本功能。";
    const Case cases[] = {
        {"no spreadsheet application", "office stop\n", nullptr,
         "Excel没有启动，请启动Excel并打开项目表之后在使用本功能。", "提示"},
        {"no word processor", "word stop\n", nullptr, "WORD没有启动，请先启动WORD文档系统才能插入域！",
         "提示！"},
        {"a plain workbook active", "", [](ToolWorld& w) { w.excel().Workbooks().Add(); }, notAProject,
         "提示"},
        {"no workbook", "close\n", nullptr, notAProject, "提示"},
        {"the marker gone", "", [](ToolWorld& w) { w.poke("cs", "D1", ""); }, notAProject, "提示"},
        {"an empty placeholder cell", "", [](ToolWorld& w) { w.poke("bg", "D2", ""); }, nullptr, nullptr},
        {"a typed-over measure", "form Form1 type Combo2 账面原值\n", nullptr, nullptr, nullptr},
        {"a typed-over item", "form Form1 type Combo1 流动资产合计\n", nullptr, nullptr, nullptr},
        {"no sheet bg", "",
         [](ToolWorld& w) {
             auto book = w.excel().ActiveWorkbook();
             workbook::unprotectWorkbook(book);
             book.Worksheets("bg").setName("bg2");
         },
         "当前项目表中的科目与列表不一致，无法插入！请关闭范稿后重新打开。", "提示"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorld w(folder());
        w.run(kReady);
        const std::string codes = fieldCodes(w);
        if (c.setUp) c.setUp(w);
        std::string steps = c.steps;
        if (c.message) steps += "answer msgbox ok\n";
        steps += "form Form1 click Command1\nexpect form Form1 open\n";
        if (c.message)
            steps += std::string("expect message \"") + c.message + "\" title " + c.title +
                     " buttons vbOKOnly icon vbInformation\n";
        steps += "expect no-more-messages\n";
        w.run(steps);
        if (w.harness->connection().isWordRunning()) {
            EXPECT_EQ(fieldCodes(w), codes);
        }
    }
}

TEST(FieldToolInsert, AWordProcessorWithoutADocumentGetsNothingAndSaysNothing)
{
    ToolWorld w(folder());
    w.run(R"(new 评估项目表.xlt
word start
run 范稿
form Form1 click Command1
expect form Form1 open
expect documents 0
expect no-more-messages
)");
}

TEST(FieldToolInsert, AnotherProjectActiveAtTheClickGivesItsOwnPlaceholders)
{
    ToolWorld w(folder());
    w.run(kReady);
    // A second project from the same template, its first placeholder changed: the insertion reads
    // the workbook active at the click.
    w.run("new 评估项目表.xlt\nexpect active workbook 评估项目表2");
    w.poke("bg", "D2", "【第二个项目】");
    w.run(R"(form Form1 click Command1
expect doc-contains "甲乙丙丁【第二个项目】"
expect no-more-messages
)");
}

TEST(FieldToolInsert, AProjectListingOtherItemsInThoseRowsIsRefused)
{
    ToolWorld w(folder());
    w.run(kReady);
    const std::string codes = fieldCodes(w);
    w.run("new 评估项目表.xlt");
    w.poke("bg", "I4", "其他科目");
    w.run(R"(form Form1 select Combo1 2
answer msgbox ok
form Form1 click Command1
expect message "当前项目表中的科目与列表不一致，无法插入！请关闭范稿后重新打开。" title 提示 buttons vbOKOnly icon vbInformation
expect form Form1 open
form Form1 select Combo1 0
form Form1 click Command1
expect no-more-messages
)");
    // Row 2 still lists the same item: that insertion went ahead.
    EXPECT_EQ(fieldCodes(w), codes + "TITLE 【流动资产合计账面原值】|");
}

} // namespace
