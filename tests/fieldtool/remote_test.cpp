// The tool's library over the socket: a private office process holds the project and the document,
// and the tool lists and inserts as it does in-process.
#include "tool_world.h"

namespace {

using fieldtest::ProgramFolder;
using fieldtest::ToolWorld;
namespace wd = office::wd;

TEST(FieldToolRemote, ListsAndInsertsThroughThePrivateOffice)
{
    const ProgramFolder folder;
    ToolWorld w(folder, true);
    // The document lives in the private office too (the runner's document steps are in-process).
    auto word = w.harness->connection().createWord();
    word.setVisible(true);
    auto doc = word.Documents().Add((folder.path / "BG.dot").string());
    word.Selection().EndKey();
    word.Selection().TypeText("甲乙丙丁");
    // The cursor after 甲乙, as the author clicks there.
    auto selection = word.Selection();
    selection.HomeKey();
    selection.Find().setText("甲乙");
    ASSERT_TRUE(selection.Find().Execute());
    selection.SetRange(selection.End(), selection.End());
    const long before = doc.Fields().Count();

    w.run(R"(new 评估项目表.xlt
run 范稿
expect form Form1 selected Combo1 流动资产合计
expect form Form1 selected Combo2 账面原值
form Form1 select Combo1 2
form Form1 select Combo2 增值率
form Form1 click Command1
expect form Form1 open
expect no-more-messages
)");
    auto* f = w.form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Combo1.listCount(), 92);
    ASSERT_EQ(doc.Fields().Count(), before + 1);
    auto field = doc.Fields()(before + 1);
    EXPECT_EQ(field.Code().Text(), "TITLE 【交易性金融资产增值率】");
    EXPECT_NE(doc.Content().Text().find("甲乙【交易性金融资产增值率】丙丁"), std::string::npos);
}

} // namespace
