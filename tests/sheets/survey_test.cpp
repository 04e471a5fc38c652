// The site-survey sheets: the three generators on a project made from the project template, their
// edges (large and too large batches, a template that is missing or lacks a sheet, sources that
// cannot be written), and the chooser's own step: sheets named like assets shown or hidden.
#include "sheets_world.h"

#include "office/automation/utf16.h"
#include "office/calc/pagination.h"
#include "office/excel/application.h"
#include "sheets/selection_dialog.h"
#include "sheets/stacking.h"
#include "sheets/survey_commands.h"
#include "sheets/survey_generators.h"

#include <gtest/gtest.h>

namespace {

using namespace sheetstest;

const std::vector<long> kMarked = {9, 15, 40};

constexpr const char* kClosing = "份！没有任何遗漏。用户可以打印出来拿到现场进行勘察或用于归档。\n\n";
constexpr const char* kSurveyNote = "本调查表表没有加密,用户可以根据实际情况进行个别的修正。";
constexpr const char* kSurveyAdvice =
    "\n\n注意：在打印本调查表时推荐用户预览后在进行打印。如果分页不正确可以拉动页边距线进行上下拖动。"
    "\n\n将其调整正确分页后在进行打印。";

struct Case
{
    void (*generate)(shell::Context&);
    const sheets::Member& (*member)();
    const char* nameCell; // receives column C
    const char* codeCell; // receives a code kept as text
    const char* codeColumn;
    int breakRow;
    const char* count;
};

const Case kCases[] = {
    {sheets::GenerateBuildingSurveySheets, sheets::buildingSurveyMember, "E4", "C4", "B", 55,
     "根据指令房屋建筑物勘察表共生成3份！没有任何遗漏。用户可以打印出来拿到现场进行勘察或用于归档。\n\n"
     "本勘察表没有加密,用户可以根据实际情况进行个别的修正。\n\n"
     "注意：在打印本勘察表时推荐用户预览后在进行打印。如果分页不正确可以拉动页边距线进行上下拖动。"
     "\n\n将其调整正确分页后在进行打印。"},
    {sheets::GenerateMachinerySurveySheets, sheets::machinerySurveyMember, "C4", "G4", "D", 26, nullptr},
    {sheets::GenerateVehicleSurveySheets, sheets::vehicleSurveyMember, "I4", "F4", "B", 27, nullptr},
};

std::string countMessage(const sheets::Member& m, const std::string& count)
{
    return std::string(m.countOpening) + count + kClosing + kSurveyNote + kSurveyAdvice;
}

std::string cellAt(const std::string& a1, long offset)
{
    const auto p = office::calc::parseA1(a1).value().topLeft();
    return office::calc::formatA1(office::calc::Range::cell({p.row + static_cast<int>(offset), p.col}));
}

// Assets in every column a survey form reads, their names 资产1.. and their codes 0012k.
void addAssets(SheetsWorld& s, const std::string& sheet, const char* codeColumn)
{
    for (std::size_t k = 0; k < kMarked.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        std::vector<std::pair<std::string, Variant>> cells = {
            {"A", Variant(k + 1.0)},          {"C", Variant("资产" + n)},
            {"D", Variant("甲" + n)},         {"E", Variant::date(36678 + k)},
            {"G", Variant(1000 + 100.0 * k)}, {"H", Variant::date(40000 + k)},
            {"I", Variant(50000 + 1.0 * k)}};
        cells.push_back({codeColumn, Variant("0012" + n)});
        s.asset(sheet, kMarked[k], cells);
    }
}

TEST(SurveyGenerators, EachMemberStacksThreeFormsWithOneManualBreak)
{
    for (const auto& c : kCases) {
        const auto& m = c.member();
        SCOPED_TRACE(std::string(m.templateSheet));
        SheetsWorld s;
        const std::string detail(m.detailSheet);
        addAssets(s, detail, c.codeColumn);
        s.mark(detail, kMarked);
        s.ready(m);
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        s.w.okTo();

        c.generate(s.w.cx);

        ASSERT_EQ(s.workbookCount(), books + 1);
        auto made = s.active();
        auto out = s.w.app.ActiveSheet();
        EXPECT_EQ(out.Name(), m.outputSheet);
        auto& sheet = s.model(out);
        auto templ = made.Worksheets(std::string(m.templateSheet));
        const int h = m.formRows();
        EXPECT_EQ(h, m.templateSheet == "房屋现勘表" ? 54 : m.templateSheet == "设备调查表" ? 25 : 26);

        // One manual break, after the first form, whatever the number of forms.
        EXPECT_EQ(sheet.rowBreaks(), (std::vector<int>{c.breakRow}));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("form " + std::to_string(k + 1));
            const long p = 1 + static_cast<long>(k) * h;
            auto at = [&](const std::string& a1) { return out.Range(cellAt(a1, p - 1)); };
            EXPECT_EQ(vb::CStr(at("A1").Value()), vb::CStr(templ.Range("A1").Value())) << "the title";
            // The title keeps its merge across the form, so it prints centred.
            const auto title = sheet.mergeAt({static_cast<int>(p), 1});
            ASSERT_TRUE(title.has_value());
            EXPECT_EQ(title->col2, s.model(templ).mergeAt({1, 1})->col2);
            // Block 2 lands right under block 1.
            const std::string lowerFirst = "A" + std::to_string(m.upperRows + 1);
            EXPECT_EQ(vb::CStr(at(lowerFirst).Value()), vb::CStr(templ.Range(lowerFirst).Value()));
            EXPECT_FALSE(vb::CStr(at(lowerFirst).Value()).empty());
            EXPECT_EQ(vb::CStr(at(c.nameCell).Value()), "资产" + std::to_string(k + 1));
            EXPECT_EQ(at(c.codeCell).Value().string(), "0012" + std::to_string(k + 1));
            EXPECT_EQ(vb::CStr(at(std::string(m.inputs[0].cell)).Value()),
                      std::string("被评估单位：") + kEntity);
            EXPECT_EQ(vb::CStr(at(std::string(m.inputs[1].cell)).Value()),
                      "评估基准日：" + vb::CStr(Variant::date(kBaseDate)));
            for (const auto& [offset, height] : m.formHeights)
                EXPECT_DOUBLE_EQ(sheet.rowHeight(static_cast<int>(p) + offset), height) << offset + 1;
        }
        std::set<int> tall;
        for (const auto& fh : m.formHeights)
            tall.insert(fh.first);
        for (int off = 0; off < h; ++off)
            if (!tall.count(off)) {
                EXPECT_DOUBLE_EQ(sheet.rowHeight(1 + h + off), m.rowHeight) << off;
            }
        EXPECT_DOUBLE_EQ(sheet.rowHeight(60000), m.rowHeight);
        for (std::size_t col = 0; col < m.widths.size(); ++col)
            EXPECT_NEAR(sheet.columnWidth(static_cast<int>(col) + 1), m.widths[col], 0.005) << col;
        if (!m.lowerColumn.empty()) {
            EXPECT_EQ(vb::CStr(out.Range("A29").Value()), "现场勘察记录");
            EXPECT_DOUBLE_EQ(sheet.columnWidth(12), s.model(templ).columnWidth(12))
                << "L as the template has it";
        }

        const auto& ps = sheet.pageSetup();
        const double margins[] = {ps.leftMargin,   ps.rightMargin,  ps.topMargin,
                                  ps.bottomMargin, ps.headerMargin, ps.footerMargin};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(margins[i], m.marginsCm[i] / 2.54 * 72, 1e-9) << "margin " << i;
        EXPECT_TRUE(ps.centerHorizontally && ps.centerVertically);
        EXPECT_EQ(ps.orientation, office::calc::Orientation::Portrait);
        EXPECT_EQ(ps.zoom, 95) << "the template's";
        EXPECT_FALSE(sheet.view().displayGridlines);
        EXPECT_EQ(s.w.app.ActiveCell().Address(),
                  "$" + std::string(m.homeCell.substr(0, 1)) + "$" + std::string(m.homeCell.substr(1)));

        EXPECT_EQ(vb::CDbl(out.Range("IV1").Value()), 3);
        EXPECT_TRUE(sheet.columnHidden(256));
        EXPECT_TRUE(sheet.visible());
        EXPECT_EQ(s.model(made.Worksheets("房屋建筑物现勘表")).visible(), m.hiddenSheet.empty());
        EXPECT_EQ(vb::CStr(templ.Range(c.nameCell).Value()), "资产3") << "the last asset";
        EXPECT_TRUE(s.w.cx.hasExcelApp());
        EXPECT_FALSE(vb::isTrue(s.w.app.CutCopyMode()));
        ASSERT_FALSE(s.w.ui.messages().empty());
        EXPECT_EQ(s.w.ui.messages().back(), c.count ? std::string(c.count) : countMessage(m, "3"));
        EXPECT_EQ(s.w.ui.shown().back().style, forms::vbInformation);
        EXPECT_EQ(s.w.ui.shown().back().title, "提示");
        s.project.Activate();
        const std::string after = s.fingerprint();
        EXPECT_TRUE(after == before) << "the project is only read\n" << firstDifference(before, after);
    }
}

TEST(SurveyGenerators, LargeBatchesAskOrAreRefused)
{
    struct Batch
    {
        const sheets::Member& (*member)();
        long marks;
        int answer;
        const char* question; // the text after the count, up to the two line feeds
        const char* refusal;  // capacity, when refused
    };
    const Batch batches[] = {
        {sheets::buildingSurveyMember, 500, 0, nullptr, nullptr},
        {sheets::buildingSurveyMember, 501, forms::vbCancel, "份房屋调查表吗？一次性生成这么多房屋调查表，",
         nullptr},
        {sheets::vehicleSurveyMember, 501, forms::vbCancel, "份设备调查表吗？一次性生成这么多调查表，",
         nullptr},
        {sheets::buildingSurveyMember, 1214, forms::vbOK, nullptr, "1213"},
        {sheets::machinerySurveyMember, 2622, forms::vbOK, nullptr, "2621"},
        {sheets::vehicleSurveyMember, 2521, forms::vbOK, nullptr, "2520"},
    };
    for (const auto& b : batches) {
        const auto& m = b.member();
        SCOPED_TRACE(std::string(m.templateSheet) + " " + std::to_string(b.marks));
        SheetsWorld s;
        s.markRange(std::string(m.detailSheet), 8, 7 + b.marks);
        s.ready(m);
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        if (b.answer) s.w.ui.answerMsgBox(b.answer);
        if (b.answer != forms::vbCancel) s.w.okTo();

        sheets::StackForms(s.w.cx, m);

        const auto& shown = s.w.ui.shown();
        ASSERT_FALSE(shown.empty());
        if (b.question) {
            EXPECT_EQ(shown.front().text.find("您确定生成501" + std::string(b.question)), 0u)
                << shown.front().text;
            EXPECT_EQ(shown.front().style, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2);
        }
        if (b.refusal) {
            EXPECT_EQ(shown.back().text, "您选择了" + std::to_string(b.marks) +
                                             "份，现场勘察表一次最多只能生成" + b.refusal +
                                             "份！\n\n请减少选择，分几批来生成。");
            EXPECT_EQ(std::to_string(m.capacity()), b.refusal);
            EXPECT_EQ(shown.back().style, forms::vbInformation);
        }
        const bool made = !b.refusal && b.answer != forms::vbCancel;
        EXPECT_EQ(s.workbookCount(), made ? books + 1 : books);
        if (!made) {
            const std::string after = s.fingerprint();
            EXPECT_TRUE(after == before) << "the marks stay\n" << firstDifference(before, after);
        }
    }
}

// A source that cannot be written leaves its input cell empty, never the previous asset's value.
TEST(SurveyGenerators, AnUnwritableSourceLeavesItsCellEmpty)
{
    SheetsWorld s;
    s.asset("机器设备", 8, {{"C", Variant("车床")}, {"D", Variant("C6140")}, {"E", Variant("沈阳机床厂")}});
    s.asset("机器设备", 9, {{"C", Variant("铣床")}, {"E", Variant("'=SUM(")}});
    {
        auto ws = s.w.sheet("机器设备");
        workbook::unprotectSheet(ws);
        ws.Range("D9").setNumberFormat("General"); // the model column is Text, which keeps formulas as text
        ws.Range("D9").setFormula("=1/0");         // an error value has no text
        workbook::protectSheet(ws);
    }
    s.mark("机器设备", {8, 9});
    s.ready(sheets::machinerySurveyMember());
    s.w.okTo();
    sheets::GenerateMachinerySurveySheets(s.w.cx);

    auto out = s.w.app.ActiveSheet();
    EXPECT_EQ(vb::CStr(out.Range("C29").Value()), "铣床");
    for (const char* a1 : {"G29", "C30"})
        EXPECT_TRUE(out.Range(a1).Value().isEmpty())
            << a1 << " holds " << out.Range(a1).Value().debugString();
}

// The opener fails, or makes a workbook without one of the sheets a member needs.
class TemplatesWithout : public projtest::TemplateFiles
{
  public:
    explicit TemplatesWithout(std::string sheet) : sheet_(std::move(sheet)) {}
    office::excel::LoadedWorkbook load(const std::string& path,
                                       std::shared_ptr<calc::FormulaHooks> hooks) override
    {
        if (path != "/broken/勘察计算.xlt") return TemplateFiles::load(path, std::move(hooks));
        auto loaded =
            TemplateFiles::load(std::string(projtest::kProgramFolder) + "/勘察计算.xlt", std::move(hooks));
        auto& wb = *loaded.book;
        if (sheet_ == "landscape") {
            wb.findSheet("运输车辆状况调查表")->pageSetup().orientation = calc::Orientation::Landscape;
            return loaded;
        }
        wb.setVisibility(wb.findSheet("设备评估测算表")->id(), calc::Visibility::Visible);
        if (sheet_ == "房屋建筑物现勘表") wb.activate(wb.findSheet("设备评估测算表")->id());
        wb.deleteSheet(wb.findSheet(sheet_)->id());
        return loaded;
    }

  private:
    std::string sheet_;
};

void useTemplates(SheetsWorld& s, std::shared_ptr<projtest::TemplateFiles> files)
{
    s.w.office.services().files = files;
    dynamic_cast<office::excel::Application&>(*s.w.app.object()).services().files = files;
}

TEST(SurveyGenerators, MissingTemplateOrSheetStopsWithAMessage)
{
    struct Broken
    {
        const sheets::Member& (*member)();
        const char* folder;
        const char* without;
        bool workbookMade;
    };
    const Broken cases[] = {
        {sheets::buildingSurveyMember, "/nowhere", "", false},
        {sheets::buildingSurveyMember, "/broken", "房屋现勘表", true},
        {sheets::machinerySurveyMember, "/broken", "机器设备状况调查表", true},
        {sheets::vehicleSurveyMember, "/broken", "房屋建筑物现勘表", true},
    };
    for (const auto& c : cases) {
        const auto& m = c.member();
        SCOPED_TRACE(std::string(m.templateSheet) + " without " + c.without);
        SheetsWorld s;
        useTemplates(s, std::make_shared<TemplatesWithout>(c.without));
        shell::Context cx(s.w.connection, s.w.ui, s.w.ui, c.folder, s.w.clock);
        s.mark(std::string(m.detailSheet), {8, 9});
        s.ready(m);
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        s.w.okTo();

        sheets::StackForms(cx, m);

        EXPECT_EQ(s.workbookCount(), c.workbookMade ? books + 1 : books);
        ASSERT_EQ(s.w.ui.shown().size(), 1u) << s.w.ui.shown().back().text;
        EXPECT_EQ(s.w.ui.shown()[0].text,
                  "对不起！勘察表模板“勘察计算.xlt”可能已被删除或者名称被更改。\n\n现场勘察表无法生成！");
        EXPECT_EQ(s.w.ui.shown()[0].style, forms::vbExclamation);
        EXPECT_EQ(s.w.ui.shown()[0].title, "提示");
        s.project.Activate();
        const std::string after = s.fingerprint();
        EXPECT_TRUE(after == before) << firstDifference(before, after);
    }
}

TEST(SurveyGenerators, TheVehiclesKeepTheTemplatesOrientation)
{
    SheetsWorld s;
    useTemplates(s, std::make_shared<TemplatesWithout>("landscape"));
    shell::Context cx(s.w.connection, s.w.ui, s.w.ui, "/broken", s.w.clock);
    s.mark("车辆", {8});
    s.ready(sheets::vehicleSurveyMember());
    s.w.okTo();
    sheets::GenerateVehicleSurveySheets(cx);
    auto out = s.w.app.ActiveSheet();
    ASSERT_EQ(out.Name(), "运输车辆状况调查表");
    EXPECT_EQ(s.model(out).pageSetup().orientation, calc::Orientation::Landscape);
}

// A certificate number as the registry writes it fits its field in the building survey (shrinking
// a little at most), beside the name and the sequence number, which show their own labels.
TEST(SurveyGenerators, TheBuildingSurveyHasRoomForACertificateNumber)
{
    SheetsWorld s;
    const std::string number = "京(2019)朝阳区不动产权第0012345号";
    s.asset("房屋建筑物", 8, {{"A", Variant(1.0)}, {"B", Variant(number)}, {"C", Variant("办公楼")}});
    s.mark("房屋建筑物", {8});
    s.ready(sheets::buildingSurveyMember());
    s.w.okTo();
    sheets::GenerateBuildingSurveySheets(s.w.cx);
    auto out = s.w.app.ActiveSheet();
    ASSERT_EQ(out.Name(), "房屋建筑物现勘表");
    const auto& sheet = s.model(out);
    const auto c4 = calc::parseA1("C4").value().topLeft();
    const auto field = sheet.mergeAt(c4).value_or(calc::Range::cell(c4));
    double room = 0;
    for (int col = field.col1; col <= field.col2; ++col)
        room += calc::columnPoints(sheet, col);
    const auto& style = s.model(s.active()).styles().get(sheet.styleAt(c4));
    // A CJK character is as wide as the font is high, the others half that.
    double need = 0;
    for (const char16_t c : office::toUtf16(number))
        need += (c >= 0x2E80 ? 1.0 : 0.5) * style.font.size;
    EXPECT_GE(room, 0.9 * need) << "room " << room << " pt for " << need << " pt";
    EXPECT_TRUE(style.alignment.shrinkToFit);
    EXPECT_EQ(vb::CStr(out.Range("C4").Text()), number);
    EXPECT_EQ(vb::CStr(out.Range("E4").Text()), "名称：办公楼");
    EXPECT_EQ(vb::CStr(out.Range("H4").Text()), "序号：1");
}

// 确定 shows a sheet named like a chosen asset and hides one named like an asset not chosen; the
// table itself and the sheets every project needs are never touched. Then the table's forms.
TEST(SurveyChooser, ShowsSheetsNamedLikeChosenAssetsThenMakesTheTablesForms)
{
    SheetsWorld s;
    workbook::unprotectWorkbook(s.project);
    s.project.Worksheets().Add();
    s.w.app.ActiveSheet().setName("一号楼");
    s.project.Worksheets().Add();
    s.w.app.ActiveSheet().setName("二号楼");
    s.w.sheet("二号楼").setVisible(false);
    const char* names[] = {"一号楼", "二号楼", "房屋建筑物", "参数", "cs", "bg", "三号楼"};
    for (int k = 0; k < 7; ++k)
        s.w.poke("房屋建筑物", "C" + std::to_string(8 + k), names[k]);
    s.w.select("房屋建筑物");
    sheets::StartBuildingSurvey(s.w.cx);
    auto& d = dynamic_cast<sheets::SelectionDialog&>(s.w.ui.form("Form13"));
    EXPECT_EQ(d.caption(), "现场勘察表");
    ASSERT_EQ(d.List1.listCount(), 7);
    s.w.ui.select(d.List1, 1); // 二号楼 chosen, 一号楼 not; the table and 参数 not chosen either
    s.w.ui.select(d.List1, 6);
    const long books = s.workbookCount();
    s.w.okTo();
    s.w.ui.click(d.Command1);

    ASSERT_EQ(s.workbookCount(), books + 1);
    EXPECT_EQ(s.w.app.ActiveSheet().Name(), "房屋建筑物现勘表");
    EXPECT_EQ(s.w.ui.messages().back().find("根据指令房屋建筑物勘察表共生成2份！"), 0u);
    s.project.Activate();
    auto visible = [&](const char* name) { return s.model(s.w.sheet(name)).visible(); };
    EXPECT_FALSE(visible("一号楼"));
    EXPECT_TRUE(visible("二号楼"));
    for (const char* kept : {"房屋建筑物", "参数"})
        EXPECT_TRUE(visible(kept)) << kept;
    EXPECT_EQ(vb::CStr(s.w.value("房屋建筑物", "IV9")), "√");
    EXPECT_EQ(vb::CStr(s.w.value("房屋建筑物", "IV14")), "√");
}

// Under structure protection the visibility change fails and is skipped; the marks are written.
TEST(SurveyChooser, StructureProtectionLeavesVisibilityAlone)
{
    SheetsWorld s;
    workbook::unprotectWorkbook(s.project);
    s.project.Worksheets().Add();
    s.w.app.ActiveSheet().setName("甲车");
    workbook::protectWorkbook(s.project);
    s.w.poke("车辆", "C8", "甲车");
    s.w.select("车辆");
    sheets::StartVehicleSurvey(s.w.cx);
    auto& d = dynamic_cast<sheets::SelectionDialog&>(s.w.ui.form("Form13"));
    s.w.okTo();
    s.w.ui.click(d.Command1); // nothing chosen: the message, the table left open
    EXPECT_EQ(s.w.ui.messages().back(),
              "对不起！您没有在列表框中进行任何的选择或者本表根本就不存在数据。计算表无法生成！\n\n"
              "如果本表中确实存在数据，请在列表框内进行相应的选择。然后在重新执行本操作。");
    EXPECT_EQ(s.w.ui.shown().back().style, forms::vbOKOnly);
    EXPECT_EQ(s.w.ui.shown().back().title, "通知");
    EXPECT_TRUE(s.model(s.w.sheet("甲车")).visible());
    EXPECT_FALSE(s.w.sheet("车辆").ProtectContents());
}

// The chooser is one window: a survey command for another table brings the open chooser to the
// front with the list it has, and its 确定 is refused there, since the lines name the other table.
TEST(SurveyChooser, ShownAgainForAnotherTableKeepsItsListAndRefusesOk)
{
    SheetsWorld s;
    s.w.poke("车辆", "C8", "轿车");
    s.w.poke("机器设备", "C8", "车床");
    s.w.poke("机器设备", "C9", "铣床");
    s.w.select("车辆");
    sheets::StartVehicleSurvey(s.w.cx);
    auto& d = dynamic_cast<sheets::SelectionDialog&>(s.w.ui.form("Form13"));
    s.w.select("机器设备");
    sheets::StartMachinerySurvey(s.w.cx);
    EXPECT_EQ(&s.w.ui.form("Form13"), &d);
    ASSERT_EQ(d.List1.listCount(), 1);
    EXPECT_EQ(d.List1.list(0), "轿车");
    s.w.ui.select(d.List1, 0);
    const std::string before = s.fingerprint();
    const long books = s.workbookCount();
    s.w.okTo();
    s.w.ui.click(d.Command1);
    EXPECT_EQ(s.w.ui.messages().back(),
              "对不起！列表框中的内容与当前表不一致。计算表无法生成！\n\n请重新执行本操作。");
    EXPECT_EQ(s.w.ui.findByName("Form13"), nullptr);
    EXPECT_EQ(s.workbookCount(), books);
    const std::string after = s.fingerprint();
    EXPECT_TRUE(after == before) << firstDifference(before, after);
}

} // namespace
