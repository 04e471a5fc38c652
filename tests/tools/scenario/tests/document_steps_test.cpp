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
    }
    ~DocumentStepsTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    scenario::ScenarioResult runSteps(const std::string& text, std::string* transcript = nullptr,
                                      bool programTemplates = false)
    {
        scenario::HarnessOptions options;
        options.programFolder = dir.string();
        options.baseDir = dir.string();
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
    };
    for (const auto& c : cases) {
        const auto result = runSteps(c.steps);
        EXPECT_FALSE(result.passed) << c.steps;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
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
