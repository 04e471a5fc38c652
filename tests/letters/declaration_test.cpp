#include "declaration_fixture.h"
#include "support/project_world.h"

#include "letters/declaration.h"
#include "tables/pages.h"
#include "workbook/protection.h"

#include <set>
#include <vector>

namespace {

using lettertest::projectWithValues;
using office::Variant;
using projtest::World;

constexpr const char* kWizardTitle = "申报格式转换向导";
constexpr const char* kSaved = "    恭喜！已成功转化为申报表格式。\n\n"
                               "    但注意：本表不能视为申报系统而递交客户进行数据申报，该功能仅为了方便评估\n\n"
                               "项目归档时更规范。如果递交客户作申报数据用，请使用系统新建评估申报表。";

// Files kept in memory: the templates as the world serves them, saves recorded, one path that
// cannot be written.
class MemoryFiles : public projtest::TemplateFiles
{
  public:
    std::set<std::string> saved{"/data/已有申报表.xls"};
    std::string unwritable = "/readonly/某公司申报表.xls";

    void save(const office::calc::Workbook&, const std::string& path, bool) override
    {
        if (path == unwritable) throw office::Error(1004, "Cannot access '" + path + "'.");
        saved.insert(path);
    }
    bool exists(const std::string& path) override { return saved.contains(path) || TemplateFiles::exists(path); }
};

std::shared_ptr<MemoryFiles> memoryFiles(World& w)
{
    auto files = std::make_shared<MemoryFiles>();
    lettertest::useFiles(w, files);
    return files;
}

TEST(ConvertProjectToDeclaration, EmptiesTheAppraisedColumnsMarksAndSavesUnderANewName)
{
    World w;
    auto files = memoryFiles(w);
    projectWithValues(w);
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.answerSaveAs("/data/已有申报表.xls"); // taken: asked again
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.answerSaveAs("/data/某公司申报表1.xls");
    w.ui.answerMsgBox(forms::vbOK);
    letters::ConvertProjectToDeclaration(w.cx);

    const auto boxes = w.messages();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].title, kWizardTitle);
    EXPECT_EQ(boxes[0].style, forms::vbYesNoCancel | forms::vbDefaultButton1);
    EXPECT_EQ(boxes[1].title, "指定路径！");
    EXPECT_EQ(boxes[2].text, "文件“/data/已有申报表.xls”已经存在，不能重名。请重新保存并确定新的文件名！或者先删除原文件后再保存。");
    EXPECT_EQ(boxes[2].title, "请重新保存并起用新名");
    EXPECT_EQ(boxes[3].text, kSaved);
    std::vector<std::string> proposals;
    for (const auto& s : w.ui.shown())
        if (s.kind == forms::ShownKind::SaveAsFile) proposals.push_back(s.text);
    EXPECT_EQ(proposals, (std::vector<std::string>{"某公司申报表.xls", "某公司申报表1.xls"}));

    EXPECT_TRUE(files->saved.contains("/data/某公司申报表1.xls"));
    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "某公司申报表1.xls");
    EXPECT_EQ(w.value("cs", "H1"), Variant(1.0));
    EXPECT_EQ(w.value("银行存款", "G8"), Variant(100.0)) << "book values stay";
    EXPECT_EQ(w.value("银行存款", "H8"), Variant());
    EXPECT_EQ(w.value("银行存款", "H9"), Variant());
    EXPECT_EQ(w.value("原材料", "G8"), Variant(50.0));
    EXPECT_EQ(w.value("原材料", "H8"), Variant());
    EXPECT_EQ(w.value("原材料", "I8"), Variant());
}

// Without a new file the project must stay as it was: the next save would otherwise overwrite the
// project's own file without its appraised values.
TEST(ConvertProjectToDeclaration, WithoutANewFileTheProjectIsPutBack)
{
    struct Case
    {
        const char* what;
        bool cancel;
        const char* message; // after the save attempt, or none
    };
    const std::vector<Case> cases{
        {"Cancel in the save dialog", true, nullptr},
        {"a file that cannot be written", false,
         "文件“/readonly/某公司申报表.xls”保存失败，本项目表未作改动。请检查保存路径后重试。"},
    };
    for (const auto& c : cases) {
        World w;
        memoryFiles(w);
        projectWithValues(w);
        w.poke("银行存款", "H10", "'1,000.50"); // kept as text by the user
        w.ui.answerMsgBox(forms::vbNo);
        w.ui.answerMsgBox(forms::vbOK);
        if (c.cancel) {
            w.ui.cancelSaveAs();
        } else {
            w.ui.answerSaveAs("/readonly/某公司申报表.xls");
            w.ui.answerMsgBox(forms::vbOK);
        }
        letters::ConvertProjectToDeclaration(w.cx);
        const auto boxes = w.messages();
        ASSERT_EQ(boxes.size(), c.message ? 3u : 2u) << c.what;
        if (c.message) {
            EXPECT_EQ(boxes[2].text, c.message) << c.what;
        }
        EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表1") << c.what;
        EXPECT_EQ(w.value("cs", "H1"), Variant()) << c.what;
        EXPECT_EQ(w.value("银行存款", "H8"), Variant(110.0)) << c.what;
        EXPECT_EQ(w.sheet("银行存款").Range("H9").Formula(), Variant("=1+2")) << c.what;
        EXPECT_EQ(w.value("银行存款", "H10"), Variant("1,000.50")) << c.what << ": a text comes back as text";
        EXPECT_EQ(w.value("原材料", "I8"), Variant(55.0)) << c.what;
    }
}

TEST(ConvertProjectToDeclaration, AProjectAlreadyInTheDeclarationFormatIsRefused)
{
    for (const Variant& h1 : {Variant(1.0), Variant("1")}) {
        World w;
        w.open();
        w.poke("cs", "H1", h1);
        w.ui.answerMsgBox(forms::vbOK);
        letters::ConvertProjectToDeclaration(w.cx);
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_EQ(w.messages()[0].text, "本文件已是申报表格式，无法继续！");
        EXPECT_EQ(w.messages()[0].title, "通知");
    }
    World w;
    w.open();
    w.ui.answerMsgBox(forms::vbCancel);
    letters::ConvertProjectToDeclaration(w.cx);
    EXPECT_EQ(w.messages().size(), 1u) << "Cancel in the wizard ends it";
    EXPECT_EQ(w.value("cs", "H1"), Variant());
}

TEST(ConvertDeclarationToProject, CarriesTheDeclarationIntoANewProject)
{
    World w;
    w.open("苇舟申报表.xlt");
    const std::string declaration = w.app.ActiveWorkbook().Name();
    w.poke("参数", "H5", "客户公司");
    w.poke("银行存款", "B8", "工行");
    w.poke("资产减值准备", "C8", 3.0);
    w.ui.answerMsgBox(forms::vbYes);
    w.ui.answerMsgBox(forms::vbOK);
    letters::ConfirmConvertToProject(w.cx);
    const auto boxes = w.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "本操作将对当前申报表转换为标准的项目表。继续吗？  ");
    EXPECT_EQ(boxes[1].text, "申报数据已成功的转换为标准项目表！建议用户进行一次核实，以免遗漏。");
    EXPECT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表1");
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(w.value("参数", "H5"), Variant("客户公司"));
    EXPECT_EQ(w.value("银行存款", "B8"), Variant("工行"));
    EXPECT_EQ(w.value("资产减值准备", "C8"), Variant(3.0));
    EXPECT_EQ(w.app.Workbooks().Count(), 2) << declaration << " stays open";
}

TEST(ConvertDeclarationToProject, RefusesAnythingButADeclarationAfterTheQuestion)
{
    World w;
    w.open();
    w.ui.answerMsgBox(forms::vbYes);
    w.ui.answerMsgBox(forms::vbOK);
    letters::ConfirmConvertToProject(w.cx);
    ASSERT_EQ(w.messages().size(), 2u);
    EXPECT_EQ(w.messages()[1].text, "拟转换的表非标准苇舟申报表格式！请在申报表打开状态下在进行本操作。 ");
    EXPECT_EQ(w.app.Workbooks().Count(), 1);
}

} // namespace
