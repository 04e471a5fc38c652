// Consolidation of branch projects saved on disk: the path helpers, which columns a run clears and
// hides, the full list, a folder and file name holding an apostrophe, and the saved summary read by
// openpyxl.
#include "app/commands.h"
#include "exchange/consolidation.h"
#include "program_templates.h"
#include "runner.h"
#include "script.h"
#include "support/outside_tools.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace xl = office::xl;
using office::Variant;

struct PathCase
{
    const char* path;
    const char* file;
    const char* folder;
    const char* base;
};

TEST(ConsolidationPaths, FileFolderAndBaseName)
{
    const PathCase cases[] = {
        {"/data/分公司/2024.xls", "2024.xls", "/data/分公司", "2024"},
        {"/data/a.b.xls", "a.b.xls", "/data", "a.b"},
        {"/root.xls", "root.xls", "/", "root"},
        {"/data/noext", "noext", "/data", "noext"},
        {"/data/张三's files/李四's.xls", "李四's.xls", "/data/张三's files", "李四's"},
        {"/data/folder/", "folder", "/data", "folder"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exchange::GetFileName(c.path), c.file) << c.path;
        EXPECT_EQ(exchange::GetParentFolderName(c.path), c.folder) << c.path;
        EXPECT_EQ(exchange::GetBaseName(c.path), c.base) << c.path;
    }
}

std::string columnLetters(int column)
{
    std::string s;
    for (; column > 0; column = (column - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (column - 1) % 26));
    return s;
}

class Consolidation : public ::testing::Test
{
  protected:
    Consolidation() : harness(commands()) { scenario::addProgramTemplates(harness); }

    static const shell::CommandTable& commands()
    {
        static const shell::CommandTable table = [] {
            shell::CommandTable t;
            app::registerSubsystemCommands(t);
            return t;
        }();
        return table;
    }

    void run(const std::string& steps)
    {
        std::ostringstream transcript;
        const auto result = harness.run(scenario::parseScript(steps, "steps"), transcript);
        ASSERT_TRUE(result.passed) << result.summary("steps") << "\n" << transcript.str();
    }

    // A branch project whose 现金 holds book value `book` and appraised value `appraised`.
    void saveBranch(const std::string& path, const std::string& book, const std::string& appraised)
    {
        const std::string replace = fs::exists(path) ? "answer replace yes\n" : "";
        run("new 评估项目表.xlt\nselect 现金 F8\ntype F8 " + book + "\nselect 现金 G8\ntype G8 " + appraised +
            "\n" + replace + "save \"" + path + "\"\nclose \"" + fs::path(path).filename().string() + "\"\n");
    }

    xl::Application app() { return harness.context().attachExcel(); }
    xl::Worksheet sheet(const std::string& name) { return app().ActiveWorkbook().Worksheets(name); }

    // Lists `path` as sources 1 to n and empties the rest of the list.
    void listSources(int n, const std::string& path)
    {
        auto params = sheet("参数");
        workbook::unprotectSheet(params);
        for (int k = 1; k <= 100; ++k) {
            const auto r = std::to_string(99 + k);
            if (k > n) {
                params.Range("C" + r + ":O" + r).ClearContents();
                continue;
            }
            params.Range("H" + r).setValue("'" + path);
            params.Range("N" + r).setValue("'" + fs::path(path).parent_path().string());
            params.Range("O" + r).setValue("'" + fs::path(path).filename().string());
        }
        workbook::protectSheetPasswordOnly(params);
    }

    // The run as 确定 starts it, on "参数"; returns the message it showed.
    std::string consolidate()
    {
        sheet("参数").Select();
        harness.ui().answerMsgBox(forms::vbOK);
        harness.ui().dispatch([&] { exchange::ConsolidateProjects(harness.context()); });
        const auto& shown = harness.ui().shown();
        return shown.empty() ? std::string() : shown.back().text;
    }

    scenario::Harness harness;
};

// Runs with different numbers of sources, one after the other: the columns of listed sources hold
// the branch's figure and are shown; the others are empty, and hidden from the first column to
// hide on (L with up to five sources, then the column after the last source).
TEST_F(Consolidation, ColumnsOfTheSourcesNotListedAreClearedAndHidden)
{
    const std::string branch = harness.scratch() + "/分公司.xls";
    saveBranch(branch, "7", "8");
    run("new 汇总项目表.xlt\n");

    for (int n : {100, 0, 3, 6, 7, 8, 5}) {
        listSources(n, branch);
        ASSERT_EQ(consolidate(), "恭喜！项目已经成功汇总。") << n;
        const int firstHidden = n == 100 ? 104 : n + 1 < 7 ? 12 : n + 4;
        for (const char* name : {"分类汇总-账面", "分类汇总-评估"})
            for (int k = 1; k <= 100; ++k) {
                const std::string col = columnLetters(k + 3);
                const auto ws = sheet(name);
                const Variant top = ws.Range(col + "8").Value();
                const Variant bottom = ws.Range(col + "61").Value();
                if (k <= n) {
                    EXPECT_EQ(top.number(), name == std::string("分类汇总-账面") ? 7 : 8)
                        << n << " " << name << col;
                    EXPECT_TRUE(bottom.isNumber()) << n << " " << name << col;
                } else {
                    EXPECT_TRUE(workbook::isBlank(top) && workbook::isBlank(bottom))
                        << n << " " << name << col;
                }
                EXPECT_EQ(ws.Columns(col).Hidden().boolean(), k + 3 >= firstHidden)
                    << n << " " << name << col;
            }
        EXPECT_EQ(sheet("分类汇总-账面").Range("C8").Value().number(), 7.0 * n) << n;
    }
}

// With all 100 rows in use 添加 says so and writes nothing; the dialog stays open.
TEST_F(Consolidation, AddingToAFullListIsRefused)
{
    const std::string branch = harness.scratch() + "/分公司.xls";
    saveBranch(branch, "7", "8");
    run("new 汇总项目表.xlt\n");
    listSources(100, branch);
    run("answer msgbox ok\nrun StartConsolidation\nform Form6 click Command1\n"
        "expect message 汇总数据源已满（最多100个），无法继续添加。 title 提示 buttons vbOKOnly icon "
        "vbInformation\n"
        "expect form Form6 open\nexpect value 参数!O199 分公司.xls\nexpect no-more-messages\n");
}

// 添加's open dialog starts on a filter that lists the workbooks the office saves, .xlsx (its
// default) and .xls, and still offers the .xls-only entry; a document beside them is not listed.
TEST_F(Consolidation, TheOpenDialogListsSavedWorkbooks)
{
    saveBranch(harness.scratch() + "/分公司.xlsx", "7", "8");
    saveBranch(harness.scratch() + "/旧分公司.xls", "1", "2");
    std::ofstream(harness.scratch() + "/说明.docx") << "x";
    run("new 汇总项目表.xlt\nrun StartConsolidation\nanswer open $SCRATCH/分公司.xlsx\nform Form6 click "
        "Command1\n"
        "expect value 参数!O100 分公司.xlsx\nexpect no-more-messages\n");
    std::string filter;
    for (const auto& shown : harness.ui().shown())
        if (shown.kind == forms::ShownKind::OpenFile) filter = shown.detail;
    const auto entries = office::parseFileFilter(filter);
    ASSERT_EQ(entries.size(), 2u) << filter;
    EXPECT_EQ(entries[1], (office::FileFilter{"工作表 (*.xls)", "*.xls"}));
    std::set<std::string> listed;
    for (const auto& file : fs::directory_iterator(harness.scratch())) {
        const std::string name = file.path().filename().string();
        std::istringstream patterns(entries[0].patterns);
        for (std::string pattern; std::getline(patterns, pattern, ';');)
            if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) listed.insert(name);
    }
    EXPECT_EQ(listed, (std::set<std::string>{"分公司.xlsx", "旧分公司.xls"}));
}

// A folder and a file name with an apostrophe and Chinese characters pass the check and
// consolidate.
TEST_F(Consolidation, ApostrophesInFolderAndFileName)
{
    const fs::path folder = fs::path(harness.scratch()) / "张三's 项目";
    fs::create_directories(folder);
    const std::string branch = (folder / "李四's 分公司.xls").string();
    saveBranch(branch, "12", "15");
    run("new 汇总项目表.xlt\nrun StartConsolidation\nanswer open \"" + branch +
        "\"\nform Form6 click Command1\n"
        "expect value 参数!N100 \"" +
        folder.string() +
        "\"\nexpect value 参数!P99 empty\n"
        "answer msgbox ok\nform Form6 click Command3\nexpect message 恭喜！项目已经成功汇总。\n"
        "expect value 分类汇总-账面!D8 12\nexpect value 分类汇总-评估!D8 15\nexpect no-more-messages\n");
}

// A file whose name cannot stand in an external reference is refused after a good source as it
// is as the first one: the check must not pass on the good source's formula.
TEST_F(Consolidation, AnUnreferenceableSourceIsRefusedAfterAGoodOne)
{
    saveBranch(harness.scratch() + "/甲.xls", "1", "2");
    saveBranch(harness.scratch() + "/乙[1].xls", "3", "4");
    run("new 汇总项目表.xlt\nrun StartConsolidation\nanswer open $SCRATCH/甲.xls\nform Form6 click Command1\n"
        "expect no-more-messages\nanswer open \"$SCRATCH/乙[1].xls\"\nanswer msgbox ok\nform Form6 click "
        "Command1\n"
        "expect message \"对不起，您刚才指定的文件非标准项目格式！并请重新指定标准项目表。 \"\n"
        "expect value 参数!O100 甲.xls\nexpect value 参数!O101 empty\nexpect value 参数!P99 empty\n"
        "expect no-more-messages\n");
}

// 删除 moves the later sources up by pasting their values: names that look like a year or a model
// stay the names they were.
TEST_F(Consolidation, DeletingASourceKeepsTheNamesOfThoseMovedUp)
{
    for (const char* name : {"甲", "2024", "1-2"})
        saveBranch(harness.scratch() + "/" + name + ".xls", "1", "2");
    run("new 汇总项目表.xlt\nrun StartConsolidation\n"
        "answer open $SCRATCH/甲.xls\nform Form6 click Command1\n"
        "answer open $SCRATCH/2024.xls\nform Form6 click Command1\n"
        "answer open $SCRATCH/1-2.xls\nform Form6 click Command1\n"
        "form Form6 select List1 0\nform Form6 click Command2\n"
        "expect value 参数!C100 \"2024\"\nexpect value 参数!O100 \"2024.xls\"\n"
        "expect value 参数!C101 \"1-2\"\nexpect value 参数!O101 \"1-2.xls\"\n"
        "expect value 参数!C102 empty\nexpect no-more-messages\n");
}

// Without a running office the dialog's buttons end silently.
TEST_F(Consolidation, ButtonsWithoutAnOfficeEndSilently)
{
    run("new 汇总项目表.xlt\nrun StartConsolidation\noffice stop\n"
        "form Form6 click Command1\nform Form6 click Command3\nform Form6 click Command2\n"
        "expect no-more-messages\n");
}

// The summary saved after a run and opened again: the figures saved with it while the user keeps
// its links, the branch's file as it is now once the user updates them.
TEST_F(Consolidation, SavedSummaryReopenedWithBothLinkAnswers)
{
    saveBranch(harness.scratch() + "/分公司1.xls", "1250.5", "1300");
    saveBranch(harness.scratch() + "/分公司2.xls", "100", "110");
    run("new 汇总项目表.xlt\nrun StartConsolidation\n"
        "answer open $SCRATCH/分公司1.xls\nform Form6 click Command1\n"
        "answer open $SCRATCH/分公司2.xls\nform Form6 click Command1\n"
        "answer msgbox ok\nform Form6 click Command3\nsave $SCRATCH/汇总.xls\nclose 汇总.xls\n");
    saveBranch(harness.scratch() + "/分公司1.xls", "2000", "2100");
    run("answer links no\nopen $SCRATCH/汇总.xls\nexpect value 分类汇总-账面!D8 1250.5\n"
        "expect value \"'汇 总'!C8\" 1350.5\nclose 汇总.xls\n"
        "answer links yes\nopen $SCRATCH/汇总.xls\nexpect value 分类汇总-账面!D8 2000\n"
        "expect value 分类汇总-评估!D8 2100\nexpect value \"'汇 总'!C8\" 2100\nexpect value \"'汇 总'!D8\" "
        "2210\n");
}

// The summary saved after a run with two branches, read by openpyxl: the figures our engine
// cached, and external links naming the two branch files.
TEST_F(Consolidation, SavedSummaryReadByOpenpyxl)
{
    const std::string scratch = harness.scratch();
    saveBranch(scratch + "/分公司1.xls", "1250.5", "1300");
    saveBranch(scratch + "/分公司2.xls", "100", "110");
    run("new 汇总项目表.xlt\nrun StartConsolidation\n"
        "answer open $SCRATCH/分公司1.xls\nform Form6 click Command1\n"
        "answer open $SCRATCH/分公司2.xls\nform Form6 click Command1\n"
        "answer msgbox ok\nform Form6 click Command3\nsave $SCRATCH/汇总.xls\n");
    fs::copy_file(scratch + "/汇总.xls", scratch + "/汇总.xlsx");

    const std::string script = "import openpyxl\n"
                               "wb = openpyxl.load_workbook('" +
                               scratch +
                               "/汇总.xlsx', data_only=True)\n"
                               "b = wb['分类汇总-账面']; v = wb['分类汇总-评估']; t = wb['汇 总']\n"
                               "print(b['D8'].value, b['E8'].value, b['C8'].value, v['D8'].value, "
                               "v['E8'].value, t['C8'].value, t['D8'].value)\n"
                               "print(sorted(l.file_link.Target.replace('file:///', '/').split('/')[-1] for "
                               "l in wb._external_links))\n";
    const std::string out =
        testsupport::commandOutput("/usr/bin/python3 -c \"$(cat <<'PY'\n" + script + "PY\n)\" 2>&1");
    EXPECT_EQ(out, "1250.5 100 1350.5 1300 110 1350.5 1410\n['分公司1.xls', '分公司2.xls']\n");
}

} // namespace
