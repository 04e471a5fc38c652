// The icon buttons: the report templates of the program folder opened themselves for editing, the
// help file handed to the desktop, and 取消 and the close box ending the tool.
#include "tool_world.h"

namespace {

using fieldtest::folder;
using fieldtest::ProgramFolder;
using fieldtest::ToolWorld;

struct Opener
{
    const char* button;
    const char* file;
    const char* wordNotRunning;
};
const Opener kOpeners[] = {
    {"Command3", "BG.dot", "WORD没有启动，请先启动WORD文档系统才能打开范稿！"},
    {"Command4", "SM.dot", "WORD没有启动，请先启动WORD文档系统才能打开说明模板！"},
    {"Command6", "FWBG.dot", "WORD没有启动，请先启动WORD文档系统才能打开房屋范稿！"},
};

TEST(FieldToolOpeners, EachButtonOpensItsTemplateItselfAndShowsTheInstance)
{
    for (const auto& o : kOpeners) {
        SCOPED_TRACE(o.button);
        ToolWorld w(folder());
        w.run("new 评估项目表.xlt\nrun 范稿");
        auto word = w.harness->connection().createWord(); // hidden, no document
        ASSERT_FALSE(word.Visible());
        w.run(std::string("form Form1 click ") + o.button +
              "\nexpect form Form1 open\nexpect no-more-messages");
        EXPECT_TRUE(word.Visible());
        ASSERT_EQ(word.Documents().Count(), 1);
        auto doc = word.ActiveDocument();
        EXPECT_EQ(doc.Name(), o.file);
        EXPECT_EQ(doc.FullName(), (folder().path / o.file).string());
    }
}

TEST(FieldToolOpeners, WithoutAWordProcessorEachButtonSaysSo)
{
    for (const auto& o : kOpeners) {
        SCOPED_TRACE(o.button);
        ToolWorld w(folder());
        w.run(std::string("new 评估项目表.xlt\nrun 范稿\nanswer msgbox ok\nform Form1 click ") + o.button +
              "\nexpect message \"" + o.wordNotRunning +
              "\" title 提示！ buttons vbOKOnly icon vbInformation\nexpect form Form1 open\n"
              "expect documents 0\nexpect no-more-messages");
    }
}

TEST(FieldToolOpeners, AMissingTemplateOpensNothingButTheInstanceIsShown)
{
    const ProgramFolder empty(false);
    for (const auto& o : kOpeners) {
        SCOPED_TRACE(o.button);
        ToolWorld w(empty, false, ToolWorld::Templates::TestProjectOnly);
        w.run("new 测试模板.xlt\nrun 范稿\nexpect form Form1 open");
        auto word = w.harness->connection().createWord();
        w.run(std::string("form Form1 click ") + o.button +
              "\nexpect form Form1 open\nexpect no-more-messages");
        EXPECT_TRUE(word.Visible());
        EXPECT_EQ(word.Documents().Count(), 0);
    }
}

TEST(FieldToolOpeners, HelpGoesToTheDesktopAndCancelOrTheCloseBoxEndTheTool)
{
    ToolWorld w(folder());
    w.run("new 评估项目表.xlt\nrun 范稿\nform Form1 click Command2\nexpect form Form1 open");
    EXPECT_EQ(w.opened, std::vector<std::string>{(folder().path / "help.chm").string()});
    w.run("form Form1 click Command5\nexpect form Form1 closed\nrun 范稿\nform Form1 close\nexpect form "
          "Form1 closed\n"
          "expect no-more-messages");
}

} // namespace
