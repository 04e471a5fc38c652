#include "program_templates.h"
#include "runner.h"
#include "support/docx_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace docx_test;

struct DocumentStepsTest : ::testing::Test
{
    std::filesystem::path dir;
    shell::CommandTable commands;

    DocumentStepsTest()
    {
        std::random_device r;
        dir = std::filesystem::temp_directory_path() / ("wz-docsteps-" + std::to_string(r()));
        std::filesystem::create_directories(dir);
        // A command in the manner of the report-template tool: a TITLE field at the author's cursor.
        commands.add("InsertTitle", [](shell::Context& cx) {
            auto sel = cx.attachWord().ActiveDocument().ActiveWindow().Selection();
            sel.Fields().Add(sel.Range(), "TITLE [PH]");
        });
        const std::string body =
            para(bookmark("index_1", "1", run("报告 ") + run("[PH]", "<w:b/>"))) + para(run("正文")) +
            "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/></w:sectPr>";
        std::ofstream(dir / "BG.dot", std::ios::binary) << docxBytes(body, {para(run("旧页眉"))}, true);
        // A program's own instance, as a refresh starts one: WordApp set, a text in the status bar.
        commands.add("StartWord", [](shell::Context& cx) {
            auto word = cx.startWord();
            word.setVisible(true);
            word.setStatusBar("正在刷新");
        });
        const std::string row1 = "<w:tr>" + cell(para(run("甲"))) + cell(para(run("乙"))) + "</w:tr>";
        const std::string row2 = "<w:tr>" + cell(para(run("1"))) + cell(para(run("1,234.50"))) + "</w:tr>";
        std::ofstream(dir / "表.docx", std::ios::binary)
            << docxBytes("<w:tbl>" + row1 + row2 + "</w:tbl>" + para(run("表后")));
    }
    ~DocumentStepsTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    scenario::ScenarioResult runSteps(const std::string& text, std::string* transcript = nullptr,
                                      bool programTemplates = false, bool remote = false)
    {
        scenario::HarnessOptions options;
        options.programFolder = dir.string();
        options.baseDir = dir.string();
        if (remote) options.remoteOfficeProgram = WZ_SCENARIO_TOOL;
        scenario::Harness h(commands, options);
        if (programTemplates) scenario::addProgramTemplates(h);
        std::ostringstream out;
        auto result = h.run(scenario::parseScript(text, "docs"), out);
        if (transcript) *transcript = out.str();
        return result;
    }
};

TEST_F(DocumentStepsTest, MakeTypeInsertSaveAndReopen)
{
    std::string transcript;
    const auto result = runSteps(R"(
expect word-instances 0
word start
doc new BG.dot
expect active-document 文档1
expect doc-text "报告 [PH]\n正文"
expect bookmark index_1 "报告 [PH]"
expect header 1 旧页眉
doc cursor after 正文
doc type "。"
doc cursor bookmark index_1
expect selection "报告 [PH]"
doc select [PH]
run InsertTitle
expect field 1 code "TITLE [PH]"
expect field 1 result [PH]
doc cursor end
doc type 尾
expect doc-text "报告 [PH]\n正文。尾"
doc save out.docx
expect active-document out.docx
doc open BG.dot
expect documents 2
expect active-document BG.dot
word close
expect word-instances 0
)",
                                 &transcript);
    EXPECT_TRUE(result.passed) << result.summary("docs") << "\n" << transcript;
}

TEST_F(DocumentStepsTest, UnmetExpectationsNameWhatWasFound)
{
    struct Case
    {
        std::string steps, message;
    };
    const std::vector<Case> cases = {
        {"doc new BG.dot", "no word processor runs"},
        {"word start\ndoc new BG.dot\nexpect doc-text x",
         "the document's text is \"报告 [PH]\\n正文\", expected \"x\""},
        {"word start\ndoc new BG.dot\nexpect header 1 x",
         "the header of section 1 is \"旧页眉\", expected \"x\""},
        {"word start\ndoc new BG.dot\ndoc select nothing", "the document holds no \"nothing\""},
        {"word start\ndoc new BG.dot\nexpect doc-lacks 正文", "the document's text holds \"正文\""},
        {"word start\ndoc new BG.dot\nexpect doc-saved yes", "文档1 has unsaved changes"},
        {"word start\ndoc new BG.dot\nexpect cursor bookmark index_1",
         "the selection is 0–0, bookmark index_1 0–11"},
        {"word start\ndoc open 表.docx\nexpect table-row 1 1 甲", "row 1 of table 1 has more than 1 cells"},
        {"word start\ndoc open 表.docx\nexpect table-cell 1 2 2 1234.5",
         "table 1 (2, 2) is \"1,234.50\", expected \"1234.5\""},
        {"word start\nword use 2\nexpect documents 0", "no word-processor instance 2 runs (1 do)"},
        {"word start\ndoc new BG.dot\nexpect document-names", "the documents are \"文档1\", expected none"},
        {"word start\nexpect word-visible no", "the word processor is visible"},
        {"expect reference WordApp set", "WordApp is empty"},
    };
    for (const auto& c : cases) {
        const auto result = runSteps(c.steps);
        EXPECT_FALSE(result.passed) << c.steps;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
}

// Two instances, the program's own beside the user's: each addressed in turn, the same transcript
// in-process and through the socket.
TEST_F(DocumentStepsTest, InstancesAndTheirDocumentsInProcessAndRemote)
{
    const std::string steps = R"(
expect word-instances 0
expect documents 0
word start
doc new BG.dot
doc type 留
expect doc-saved no
run StartWord
expect word-instances 2
expect reference WordApp set
expect reference ExcelApp empty
expect document-names 文档1
word use 2
expect word-visible yes
expect word-status-bar 正在刷新
expect document-names
doc open 表.docx
expect doc-saved yes
doc new BG.dot
expect document-names 表.docx 文档1
expect doc-lacks 留
doc cursor after 正文
doc cursor bookmark index_1
expect cursor bookmark index_1
doc activate 表.docx
expect table-row 1 1 甲 乙
expect table-cell 1 2 2 1,234.50
word use attached
expect doc-text "留报告 [PH]\n正文"
word close 2
expect word-instances 1
word close
expect word-instances 0
)";
    std::string inProcess, remote;
    const auto here = runSteps(steps, &inProcess);
    EXPECT_TRUE(here.passed) << here.summary("docs") << "\n" << inProcess;
    const auto there = runSteps(steps, &remote, false, true);
    EXPECT_TRUE(there.passed) << there.summary("docs") << "\n" << remote;
    EXPECT_EQ(inProcess, remote);
}

TEST_F(DocumentStepsTest, ProgramTemplatesAreBuiltOnlyWhenTheFolderLacksThem)
{
    // This folder's own BG.dot wins; SM.dot, missing here, is built in code.
    const auto result = runSteps(R"(
word start
doc new BG.dot
expect doc-text "报告 [PH]\n正文"
doc new SM.dot
expect doc-contains 评估说明
expect bookmark index_4 ""
)",
                                 nullptr, true);
    EXPECT_TRUE(result.passed) << result.summary("docs");
}

} // namespace
