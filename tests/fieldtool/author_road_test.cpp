// The author's road: 范稿 opens the report template of the program folder, the author puts a field
// where the cursor stands and saves the template; a report made from it later shows the value, and
// shows the new value once the open report is refreshed after a change of the project.
#include "office/writer/document.h"
#include "tool_world.h"

namespace {

using fieldtest::ProgramFolder;
using fieldtest::ToolWorld;
namespace wd = office::wd;

TEST(FieldToolAuthorRoad, AFieldPutIntoBGdotIsFilledByTheReportRefresh)
{
    const ProgramFolder folder; // its own: saving rewrites the template
    ToolWorld w(folder);
    w.run(R"(new 评估项目表.xlt
select 房屋建筑物 K8
type K8 1234567
type L8 80
word start
run 范稿
form Form1 click Command3
expect active-document BG.dot
doc cursor end
doc type "房屋评估净值："
form Form1 select Combo1 房屋建筑物
form Form1 select Combo2 评估净值
form Form1 click Command1
expect doc-contains "房屋评估净值：【房屋建筑物评估净值】"
expect no-more-messages
)");
    auto* f = w.form();
    ASSERT_NE(f, nullptr);
    const std::string row = std::to_string(f->Combo1.listIndex() + 2);
    const std::string value =
        office::vb::Format(w.excel().ActiveWorkbook().Worksheets("bg").Range("M" + row).Value(), "##,##0.00");
    EXPECT_EQ(value, "987,654.00");

    auto bg = w.word().ActiveDocument();
    bg.Save();
    bg.Close();
    EXPECT_TRUE(office::writer::Document::load((folder.path / "BG.dot").string())->isTemplate());

    // The author closes the word processor; later a report is made from the template.
    w.run(R"(word close
answer msgbox ok
run RefreshNewReport
expect message 评估报告刷新完毕！请及时进行保存。
expect word-instances 1
)");
    auto report = w.word().ActiveDocument();
    EXPECT_EQ(report.Name(), "文档1");
    const std::string text = report.Content().Text();
    EXPECT_NE(text.find("房屋评估净值：" + value), std::string::npos) << text;

    // The buildings table changes; the open report is refreshed in place.
    w.run(R"(select 房屋建筑物 K8
type K8 2000000
answer msgbox ok
run shuxinhuodongwendang
expect message 评估报告刷新完毕！请及时进行保存。
expect no-more-messages
)");
    const std::string changed =
        office::vb::Format(w.excel().ActiveWorkbook().Worksheets("bg").Range("M" + row).Value(), "##,##0.00");
    EXPECT_EQ(changed, "1,600,000.00");
    const std::string refreshed = w.word().ActiveDocument().Content().Text();
    EXPECT_NE(refreshed.find("房屋评估净值：" + changed), std::string::npos) << refreshed;
}

} // namespace
