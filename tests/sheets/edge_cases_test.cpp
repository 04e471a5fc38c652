// What the generators do at the edges: large batches, batches larger than the output sheet,
// unreadable sources and row bounds, and a template that is missing or lacks its sheets.
#include "sheets_world.h"

#include "office/excel/application.h"
#include "sheets/generators.h"
#include "sheets/stacking.h"

#include <gtest/gtest.h>

namespace {

using namespace sheetstest;

constexpr const char* kCommonBatch =
    "一次性生成这么多计算表，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。"
    "建议您分几批来完成较为妥当。确定生成吗？\n\n";

TEST(GeneratorEdges, LargeBatchAsksAboveFiveHundredAndCancelMakesNothing)
{
    struct Case
    {
        const char* name;
        const sheets::Member& (*member)();
        long marks;
        int answer; // to the question, when one comes
        const char* question;
    };
    const Case cases[] = {
        {"500 vehicles: no question", sheets::vehicleCostMember, 500, 0, nullptr},
        {"501 vehicles, Cancel", sheets::vehicleCostMember, 501, forms::vbCancel,
         "份计算表吗？%s点“确定”生成计算表，点“取消”返回修改后在生成。 \n"},
        {"501 machines, OK", sheets::machineryMarketMember, 501, forms::vbOK,
         "份成本法计算表吗？%s点“确定”生成计算表，点“取消”返回修改后在生成。 \n"},
        {"501 buildings, Cancel", sheets::realEstateIncomeMember, 501, forms::vbCancel,
         "份房屋计算表吗？%s点“确定”生成评估测算表，点“取消”返回修改后在生成。 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& m = c.member();
        SheetsWorld s;
        s.markRange(std::string(m.detailSheet), 8, 7 + c.marks);
        s.ready(m);
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        if (c.answer) s.w.ui.answerMsgBox(c.answer);
        if (c.answer != forms::vbCancel) s.w.okTo(); // the count message

        sheets::StackForms(s.w.cx, m);

        const auto& shown = s.w.ui.shown();
        ASSERT_FALSE(shown.empty());
        if (c.question) {
            std::string text = c.question;
            text.replace(text.find("%s"), 2, kCommonBatch);
            EXPECT_EQ(shown.front().text, "您确定生成501" + text);
            EXPECT_EQ(shown.front().style, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2);
            EXPECT_EQ(shown.front().title, "提示");
        } else {
            EXPECT_EQ(shown.front().style, forms::vbInformation) << "straight to the count message";
        }
        const bool cancelled = c.answer == forms::vbCancel;
        EXPECT_EQ(s.workbookCount(), cancelled ? books : books + 1);
        EXPECT_EQ(shown.size(), c.question && !cancelled ? 2u : 1u);
        if (cancelled) {
            const std::string after = s.fingerprint();
            EXPECT_TRUE(after == before) << firstDifference(before, after);
        }
    }
}

TEST(GeneratorEdges, BatchLargerThanTheOutputSheetIsRefusedWithTheMarksKept)
{
    const std::pair<const sheets::Member& (*)(), int> members[] = {
        {sheets::buildingEstimateMember, 436},  {sheets::buildingReplacementCostMember, 1456},
        {sheets::realEstateIncomeMember, 1872}, {sheets::machineryCostMember, 1724},
        {sheets::machineryMarketMember, 1872},  {sheets::vehicleCostMember, 1985},
        {sheets::realEstateCostMember, 1236}};
    for (const auto& [member, capacity] : members) {
        const auto& m = member();
        SCOPED_TRACE(std::string(m.templateSheet));
        EXPECT_EQ(m.capacity(), capacity);
        SheetsWorld s;
        const std::string detail(m.detailSheet);
        s.markRange(detail, 8, 8 + capacity); // one mark too many
        s.ready(m);
        s.w.cx.attachExcel();
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        if (capacity + 1 > 500) s.w.ui.answerMsgBox(forms::vbOK);
        s.w.okTo();

        sheets::StackForms(s.w.cx, m);

        EXPECT_EQ(s.w.ui.messages().back(), "您选择了" + std::to_string(capacity + 1) +
                                                "份，计算表一次最多只能生成" + std::to_string(capacity) +
                                                "份！\n\n请减少选择，分几批来生成。");
        EXPECT_EQ(s.w.ui.shown().back().style, forms::vbInformation);
        EXPECT_EQ(s.workbookCount(), books);
        const std::string after = s.fingerprint();
        EXPECT_TRUE(after == before) << firstDifference(before, after);
    }
}

// A source that cannot be read or written leaves its input cell empty; a number and a date arrive
// as such, a text with "=" as a formula. The first building fills every cell, so that anything it
// left behind would show in the second building's form.
TEST(GeneratorEdges, EachFormHoldsOnlyItsOwnAssetsValues)
{
    const auto& m = sheets::buildingReplacementCostMember();
    SheetsWorld s;
    s.asset("房屋建筑物", 8,
            {{"A", Variant(1.0)},
             {"B", Variant("房权证001")},
             {"C", Variant("办公楼")},
             {"D", Variant("框架")},
             {"E", Variant::date(36678)},
             {"G", Variant(1200.0)}});
    s.asset("房屋建筑物", 9,
            {{"A", Variant("'=1+1")}, {"E", Variant::date(37000)}, {"G", Variant("'=SUM(")}});
    {
        auto ws = s.w.sheet("房屋建筑物");
        workbook::unprotectSheet(ws);
        ws.Range("D9").setFormula("=1/0"); // an error value has no text
        workbook::protectSheet(ws);
    }
    s.mark("房屋建筑物", {8, 41}); // row 41 lies below the rows examined (A1 = 33: rows 8 to 40)
    {
        auto ws = s.w.sheet("房屋建筑物");
        workbook::unprotectSheet(ws);
        ws.Range("IV9").setValue("x"); // any mark counts, not only "√"
        workbook::protectSheet(ws);
    }
    s.ready(m);
    s.w.okTo();
    sheets::GenerateBuildingReplacementCostSheets(s.w.cx);

    auto out = s.w.app.ActiveSheet();
    EXPECT_EQ(s.model(out).rowBreaks(), (std::vector<int>{46, 91}));
    // Form 1 at row 1: the number and the date as such.
    EXPECT_TRUE(out.Range("G6").Value().isNumber());
    EXPECT_EQ(vb::CDbl(out.Range("G6").Value()), 1200);
    EXPECT_TRUE(out.Range("E6").Value().isDate());
    // Form 2 at row 46.
    EXPECT_TRUE(vb::isTrue(out.Range("C50").HasFormula()));
    EXPECT_EQ(vb::CDbl(out.Range("C50").Value()), 2);
    for (const char* a1 : {"C51", "E50", "G50", "G51"})
        EXPECT_TRUE(out.Range(a1).Value().isEmpty())
            << a1 << " holds " << out.Range(a1).Value().debugString();
    EXPECT_TRUE(out.Range("E51").Value().isDate());
    EXPECT_EQ(out.Range("E51").Value().number(), 37000);
}

TEST(GeneratorEdges, RowBoundEmptyOrNotANumber)
{
    struct Case
    {
        const char* name;
        const sheets::Member& (*member)();
        Variant a1;
        bool runs;
    };
    const Case cases[] = {
        {"empty, buildings", sheets::buildingEstimateMember, Variant(), true},
        {"empty, vehicles", sheets::vehicleCostMember, Variant(), true},
        {"a text, buildings: n = 0", sheets::realEstateCostMember, Variant("合计行"), true},
        {"a text, machinery cost", sheets::machineryCostMember, Variant("合计行"), false},
        {"a text, machinery market", sheets::machineryMarketMember, Variant("合计行"), false},
        {"a text, vehicles", sheets::vehicleCostMember, Variant("合计行"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& m = c.member();
        SheetsWorld s;
        const std::string detail(m.detailSheet);
        s.mark(detail, {8, 9});
        s.w.poke(detail, "A1", c.a1);
        s.ready(m);
        s.w.cx.attachExcel();
        const long books = s.workbookCount();
        if (c.runs) s.w.okTo();

        sheets::StackForms(s.w.cx, m);

        if (!c.runs) {
            EXPECT_EQ(s.workbookCount(), books);
            EXPECT_TRUE(s.w.ui.shown().empty());
            continue;
        }
        ASSERT_EQ(s.workbookCount(), books + 1);
        auto out = s.w.app.ActiveSheet();
        EXPECT_EQ(out.Name(), m.outputSheet);
        EXPECT_TRUE(s.model(out).rowBreaks().empty()) << "no form placed";
        EXPECT_DOUBLE_EQ(s.model(out).pageSetup().leftMargin, m.marginsCm[0] / 2.54 * 72);
        EXPECT_EQ(s.w.ui.messages().back().find(std::string(m.countOpening) + "2份！"), 0u);
    }
}

// Without the detail sheet (renamed) no mark can be read, and a row whose mark cannot be read
// counts as marked: the rows examined become forms.
TEST(GeneratorEdges, AMarkThatCannotBeReadCountsAsMarked)
{
    const auto& m = sheets::buildingReplacementCostMember();
    SheetsWorld s;
    s.ready(m);
    s.w.rename(std::string(m.detailSheet), "房屋");
    s.w.poke("房屋", "A1", 2.0);
    s.w.select("房屋");
    s.w.ui.answerMsgBox(forms::vbOK); // an unreadable count asks the large-batch question too
    s.w.okTo();
    sheets::StackForms(s.w.cx, m);
    auto out = s.w.app.ActiveSheet();
    EXPECT_EQ(out.Name(), m.outputSheet);
    EXPECT_EQ(s.model(out).rowBreaks(), (std::vector<int>{46, 91}));
}

TEST(GeneratorEdges, RealEstateCostFormsOverlapByOneRow)
{
    const auto& m = sheets::realEstateCostMember();
    SheetsWorld s;
    s.mark("房屋建筑物", {9, 12, 30});
    s.ready(m);
    s.w.okTo();
    sheets::GenerateRealEstateCostSheets(s.w.cx);
    auto out = s.w.app.ActiveSheet();
    for (const char* a1 : {"A1", "A54", "A107"})
        EXPECT_EQ(vb::CStr(out.Range(a1).Value()), "房地产成本法计算表") << a1;
    EXPECT_EQ(s.model(out).rowBreaks(), (std::vector<int>{54, 107, 160}));
    EXPECT_FALSE(s.model(out).usedRange().value().row2 > 160);
}

// The opener fails, or makes a workbook without the member's sheets: nothing of the project
// changes, no count message, and the user is told the template is missing.
class BrokenTemplates : public projtest::TemplateFiles
{
  public:
    office::excel::LoadedWorkbook load(const std::string& path,
                                       std::shared_ptr<calc::FormulaHooks> hooks) override
    {
        if (path != "/broken/勘察计算.xlt") return TemplateFiles::load(path, std::move(hooks));
        auto loaded =
            TemplateFiles::load(std::string(projtest::kProgramFolder) + "/勘察计算.xlt", std::move(hooks));
        loaded.book->deleteSheet(loaded.book->findSheet("房屋建筑物重置成本测算表")->id());
        return loaded;
    }
};

TEST(GeneratorEdges, MissingTemplateOrSheetStopsWithAMessage)
{
    struct Case
    {
        const char* name;
        const sheets::Member& (*member)();
        const char* folder;
        bool workbookMade;
        const char* file;
    };
    const Case cases[] = {
        {"survey template missing", sheets::buildingReplacementCostMember, "/nowhere", false, "勘察计算.xlt"},
        {"cost template missing", sheets::realEstateCostMember, "/nowhere", false, "房地产成本法计算表.xlt"},
        {"output sheet missing", sheets::buildingReplacementCostMember, "/broken", true, "勘察计算.xlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& m = c.member();
        SheetsWorld s;
        auto files = std::make_shared<BrokenTemplates>();
        s.w.office.services().files = files;
        dynamic_cast<office::excel::Application&>(*s.w.app.object()).services().files = files;
        shell::Context cx(s.w.connection, s.w.ui, s.w.ui, c.folder, s.w.clock);
        s.mark("房屋建筑物", {8, 9});
        s.ready(m);
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        s.w.okTo();

        sheets::StackForms(cx, m);

        EXPECT_EQ(s.workbookCount(), c.workbookMade ? books + 1 : books);
        ASSERT_EQ(s.w.ui.shown().size(), 1u);
        EXPECT_EQ(s.w.ui.shown()[0].text, std::string("对不起！计算表模板“") + c.file +
                                              "”可能已被删除或者名称被更改。\n\n计算表无法生成！");
        EXPECT_EQ(s.w.ui.shown()[0].style, forms::vbExclamation);
        EXPECT_EQ(s.w.ui.shown()[0].title, "提示");
        const std::string after = s.fingerprint();
        EXPECT_TRUE(after == before) << firstDifference(before, after);
        if (c.workbookMade) {
            EXPECT_EQ(s.active().ActiveSheet().Name(), "房屋建筑物现勘表") << "left as made";
        }
    }
}

} // namespace
