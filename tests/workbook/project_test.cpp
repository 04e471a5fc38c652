#include "support/project_world.h"

#include "office/automation/failure.h"

#include <vector>

namespace {

using office::Variant;
using projtest::World;
using workbook::WorkbookKind;

TEST(WorkbookKind, EachTemplateCarriesTheCellsOfItsKind)
{
    struct Case
    {
        const char* templateName;
        WorkbookKind kind;
    };
    const std::vector<Case> cases{
        {"评估项目表.xlt", WorkbookKind::Standard},   {"汇总项目表.xlt", WorkbookKind::Summary},
        {"往来询证函.xlt", WorkbookKind::Letter},     {"苇舟申报表.xlt", WorkbookKind::Declaration},
        {"收益法.xlt", WorkbookKind::IncomeApproach}, {"市场法.xlt", WorkbookKind::MarketApproach},
    };
    const std::vector<WorkbookKind> all{WorkbookKind::Standard,         WorkbookKind::Summary,
                                        WorkbookKind::Letter,           WorkbookKind::Declaration,
                                        WorkbookKind::IncomeApproach,   WorkbookKind::MarketApproach,
                                        WorkbookKind::DeclarationFormat};
    for (const auto& c : cases) {
        World w;
        w.open(c.templateName);
        EXPECT_TRUE(workbook::isProjectWorkbook(w.app)) << c.templateName;
        EXPECT_TRUE(workbook::hasKind(w.app, c.kind)) << c.templateName;
        for (auto other : all) {
            // A1 of every list template is the standard or the summary mark, so those two are not
            // exclusive of the others.
            if (other != c.kind && other != WorkbookKind::Standard && other != WorkbookKind::Summary) {
                EXPECT_FALSE(workbook::hasKind(w.app, other)) << c.templateName << " kind " << int(other);
            }
        }
    }
}

TEST(WorkbookKind, MarkerMustMatchWholly)
{
    struct Case
    {
        const char* what;
        Variant d1;
        bool project;
    };
    const std::vector<Case> cases{
        {"the marker", "苇舟评估", true},
        {"a trailing blank", "苇舟评估 ", false},
        {"a leading blank", " 苇舟评估", false},
        {"empty", Variant(), false},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.poke("cs", "D1", c.d1);
        EXPECT_EQ(workbook::isProjectWorkbook(w.app), c.project) << c.what;
    }
}

TEST(WorkbookKind, DeclarationFormatMarkIsTextOrNumberOne)
{
    World w;
    w.open();
    EXPECT_FALSE(workbook::hasKind(w.app, WorkbookKind::DeclarationFormat));
    w.poke("cs", "H1", "1");
    EXPECT_TRUE(workbook::hasKind(w.app, WorkbookKind::DeclarationFormat));
    w.poke("cs", "H1", 1);
    EXPECT_TRUE(workbook::hasKind(w.app, WorkbookKind::DeclarationFormat));
    EXPECT_TRUE(workbook::hasKind(w.app, WorkbookKind::Standard)); // the kind underneath stays
}

TEST(WorkbookKind, WorkbookWithoutSettingsSheetTakesTheRefusingBranch)
{
    World w;
    w.app.Workbooks().Add();
    EXPECT_THROW(workbook::isProjectWorkbook(w.app), office::Error);
    EXPECT_TRUE(office::holds([&] { return !workbook::isProjectWorkbook(w.app); }));
}

TEST(ShowNonStandardProjectMsg, ExclamationWithTitle)
{
    World w;
    w.okTo();
    workbook::ShowNonStandardProjectMsg(w.cx);
    ASSERT_EQ(w.ui.shown().size(), 1u);
    const auto& m = w.ui.shown().front();
    EXPECT_EQ(m.text, " 非标准项目表！  ");
    EXPECT_EQ(m.title, "提示");
    EXPECT_EQ(m.style, forms::vbOKOnly | forms::vbExclamation);
}

} // namespace
