// The seven generators on a project made from the project template: three marked assets in
// non-adjacent rows give three stacked forms, each laid out, filled and computed as its own.
#include "sheets_world.h"

#include "sheets/generators.h"
#include "templates/calc_forms.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace sheetstest;

constexpr const char* kBuildingNote = "本计算表蓝色字体表示有公式,用户可以根据实际情况对公式进行修正。";
constexpr const char* kMachineNote = "计算表中凡是蓝色字体，均设定了公式。用户可以根据实际情况进行修改。";
constexpr const char* kPrintTail =
    "\n\n注意：在打印本计算表时推荐用户预览后在进行打印。如果分页不正确可以拉动页边距线进行"
    "上下拖动。\n\n将其调整正确分页后在进行打印。";

const std::vector<long> kMarked = {8, 10, 13};

// Three assets of the detail sheet, each with its own values in every column a form reads.
void addAssets(SheetsWorld& s, const std::string& sheet)
{
    for (int k = 0; k < 3; ++k) {
        const long row = kMarked[static_cast<std::size_t>(k)];
        const std::string n = std::to_string(k + 1);
        if (sheet == "房屋建筑物")
            s.asset(sheet, row,
                    {{"A", Variant(k + 1.0)},
                     {"B", Variant("0012" + n)},
                     {"C", Variant("办公楼" + n)},
                     {"D", Variant("框架")},
                     {"E", Variant::date(36678 + 400.0 * k)},
                     {"G", Variant(1000 + 100.0 * k)},
                     {"I", Variant(500000 + 1000.0 * k)}});
        else if (sheet == "机器设备")
            s.asset(sheet, row,
                    {{"C", Variant("车床" + n)},
                     {"D", Variant("0012" + n)},
                     {"E", Variant("沈阳机床厂")},
                     {"G", Variant(k + 1.0)},
                     {"H", Variant::date(40000 + 300.0 * k)},
                     {"I", Variant::date(40030 + 300.0 * k)},
                     {"J", Variant(100000 + 10000.0 * k)},
                     {"K", Variant(60000 + 1000.0 * k)}});
        else
            s.asset(sheet, row,
                    {{"A", Variant(k + 1.0)},
                     {"B", Variant("0012" + n)},
                     {"C", Variant("轿车" + n)},
                     {"D", Variant("一汽")},
                     {"F", Variant(1.0)},
                     {"G", Variant::date(42000 + 300.0 * k)},
                     {"I", Variant(50000 + 10000.0 * k)},
                     {"J", Variant(200000 + 10000.0 * k)},
                     {"K", Variant(80000 + 1000.0 * k)}});
    }
}

std::string cellAt(const std::string& a1, long offset)
{
    const auto p = office::calc::parseA1(a1).value().topLeft();
    return office::calc::formatA1(office::calc::Range::cell({p.row + static_cast<int>(offset), p.col}));
}

struct Case
{
    const char* name;
    void (*generate)(shell::Context&);
    const sheets::Member& (*member)();
    const char* nameCell;   // receives column C, the asset's name
    const char* nameStem;   // the names are this and 1, 2, 3
    const char* codeCell;   // receives a code ("00121"), kept as text
    const char* resultCell; // a formula that computes from an input
    const char* newWorkbook;
    const char* countText; // the count message up to the print advice
};

TEST(Generators, EachMemberStacksThreeFormsOnAProject)
{
    const std::string building = std::string("3份！\n\n") + kBuildingNote;
    const std::string machine = std::string("3份！\n\n") + kMachineNote;
    const Case cases[] = {
        {"building estimate", sheets::GenerateBuildingEstimateSheets, sheets::buildingEstimateMember, "C5",
         "办公楼", "C7", "J16", "勘察计算1", ""},
        {"building replacement cost", sheets::GenerateBuildingReplacementCostSheets,
         sheets::buildingReplacementCostMember, "E5", "办公楼", "C6", "G8", "勘察计算1", ""},
        {"real-estate income", sheets::GenerateRealEstateIncomeSheets, sheets::realEstateIncomeMember, "C5",
         "办公楼", nullptr, "I10", "勘察计算1", ""},
        {"machinery cost", sheets::GenerateMachineryCostSheets, sheets::machineryCostMember, "C4", "车床",
         "C5", "I10", "勘察计算1", ""},
        {"machinery market", sheets::GenerateMachineryMarketSheets, sheets::machineryMarketMember, "B6",
         "车床", "B7", "B19", "勘察计算1", ""},
        {"vehicle cost", sheets::GenerateVehicleCostSheets, sheets::vehicleCostMember, "B5", "轿车", "B4",
         "I10", "勘察计算1", ""},
        {"real-estate cost", sheets::GenerateRealEstateCostSheets, sheets::realEstateCostMember, "E4",
         "办公楼", nullptr, "J9", "房地产成本法计算表1", ""},
    };
    const std::string counts[] = {
        "根据指令房屋成本评估测算表共生成" + building,     "根据指令房屋成本评估测算表共生成" + building,
        "根据指令房地产收益法评估测算表共生成" + building, "根据指令设备评估测算表共生成" + machine,
        "根据指令设备评估测算表共生成" + machine,          "根据指令车辆评估测算表共生成" + machine,
        "根据指令房屋成本评估测算表共生成" + building};

    for (std::size_t ci = 0; ci < std::size(cases); ++ci) {
        const auto& c = cases[ci];
        const auto& m = c.member();
        SCOPED_TRACE(c.name);
        SheetsWorld s;
        const std::string detail(m.detailSheet);
        addAssets(s, detail);
        s.mark(detail, kMarked);
        s.ready(m);
        if (!m.attaches) s.w.cx.attachExcel(); // the dialog attached it
        const std::string before = s.fingerprint();
        const long books = s.workbookCount();
        s.w.okTo();

        c.generate(s.w.cx);

        ASSERT_EQ(s.workbookCount(), books + 1);
        auto made = s.active();
        EXPECT_EQ(made.Name(), c.newWorkbook);
        EXPECT_FALSE(made.Saved());
        auto out = s.w.app.ActiveSheet();
        EXPECT_EQ(out.Name(), m.outputSheet);
        auto& sheet = s.model(out);
        const int h = m.formRows();

        // Where the forms lie, and what each holds.
        EXPECT_EQ(sheet.rowBreaks(), (std::vector<int>{1 + h, 1 + 2 * h, 1 + 3 * h}));
        std::set<double> results;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("form " + std::to_string(k + 1));
            const long p = 1 + static_cast<long>(k) * h;
            auto at = [&](const std::string& a1) { return out.Range(cellAt(a1, p - 1)); };
            EXPECT_EQ(vb::CStr(at(c.nameCell).Value()), c.nameStem + std::to_string(k + 1));
            EXPECT_EQ(vb::CStr(at(std::string(m.inputs[0].cell)).Value()),
                      std::string("被评估单位：") + kEntity);
            EXPECT_EQ(vb::CStr(at(std::string(m.inputs[1].cell)).Value()),
                      "评估基准日：" + vb::CStr(Variant::date(kBaseDate)));
            if (c.codeCell) {
                EXPECT_EQ(at(c.codeCell).Value().string(), "0012" + std::to_string(k + 1));
            }
            results.insert(std::hash<std::string>{}(at(c.resultCell).Value().debugString()));
            for (const auto& [offset, height] : m.formHeights)
                EXPECT_DOUBLE_EQ(sheet.rowHeight(static_cast<int>(p) + offset), height)
                    << "form row " << offset + 1;
        }
        EXPECT_EQ(results.size(), 3u) << "each form computes from its own inputs";
        // Rows that no form sets keep the uniform height, down to the end of the sheet.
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

        // Page setup and view.
        const auto& ps = sheet.pageSetup();
        const double margins[] = {ps.leftMargin,   ps.rightMargin,  ps.topMargin,
                                  ps.bottomMargin, ps.headerMargin, ps.footerMargin};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(margins[i], m.marginsCm[i] / 2.54 * 72, 1e-9) << "margin " << i;
        const bool estimate = m.templateSheet == "新概算表";
        EXPECT_EQ(ps.zoom, estimate ? 84 : templates::findCalcForm(m.templateSheet)->zoom);
        EXPECT_EQ(ps.blackAndWhite, estimate);
        EXPECT_TRUE(ps.centerHorizontally && ps.centerVertically);
        EXPECT_EQ(ps.orientation, office::calc::Orientation::Portrait);
        EXPECT_FALSE(sheet.view().displayGridlines);
        EXPECT_EQ(s.w.app.ActiveCell().Address(), m.homeCell == "C4" ? "$C$4" : "$A$4");

        // The count, the sheets, the template left with the last asset, ExcelApp.
        EXPECT_TRUE(out.Range("IV1").Value().isNumber());
        EXPECT_EQ(vb::CDbl(out.Range("IV1").Value()), 3);
        EXPECT_TRUE(sheet.columnHidden(256));
        EXPECT_TRUE(sheet.visible());
        if (!m.hiddenSheet.empty()) {
            EXPECT_FALSE(s.model(made.Worksheets(std::string(m.hiddenSheet))).visible());
        }
        EXPECT_EQ(vb::CStr(made.Worksheets(std::string(m.templateSheet)).Range(c.nameCell).Value()),
                  c.nameStem + std::string("3"));
        EXPECT_EQ(s.w.cx.hasExcelApp(), !m.releases);
        EXPECT_FALSE(vb::isTrue(s.w.app.CutCopyMode())) << "no marquee left";
        EXPECT_FALSE(vb::isTrue(s.w.app.StatusBar())) << "the status bar is the office's own";
        ASSERT_FALSE(s.w.ui.messages().empty());
        EXPECT_EQ(s.w.ui.messages().back(), counts[ci] + kPrintTail);
        EXPECT_EQ(s.w.ui.shown().back().style, forms::vbInformation);
        EXPECT_EQ(s.w.ui.shown().back().title, "提示");
        const std::string after = s.fingerprint();
        EXPECT_TRUE(after == before) << "the project is only read\n" << firstDifference(before, after);
    }
}

// A book value arrives in its form as the amount it is, with grouping and two decimals like the
// sums computed from it, never as the bare number beside them, and a mileage as the whole number
// it is, grouped like the economic mileage beside it; the market-comparison form brings
// no comparable of its own, and so no value, until the appraiser enters the prices.
TEST(Generators, BookValuesShowAsAmountsAndTheFormsHoldNoSampleValues)
{
    struct AmountCase
    {
        void (*generate)(shell::Context&);
        const sheets::Member& (*member)();
        std::vector<std::pair<const char*, const char*>> cells; // of the first form
    };
    const AmountCase cases[] = {
        {sheets::GenerateMachineryCostSheets,
         sheets::machineryCostMember,
         {{"J6", "100,000.00"}, {"J7", "60,000.00"}}},
        {sheets::GenerateVehicleCostSheets,
         sheets::vehicleCostMember,
         {{"F5", "200,000.00"}, {"F6", "80,000.00"}, {"F7", "50,000"}}},
        {sheets::GenerateRealEstateIncomeSheets, sheets::realEstateIncomeMember, {{"F17", "500,000.00"}}},
        {sheets::GenerateMachineryMarketSheets,
         sheets::machineryMarketMember,
         {{"C11", ""}, {"D11", ""}, {"E11", ""}, {"C28", ""}, {"B30", ""}, {"B31", ""}}},
    };
    for (const auto& c : cases) {
        const auto& m = c.member();
        SCOPED_TRACE(std::string(m.outputSheet));
        SheetsWorld s;
        const std::string detail(m.detailSheet);
        addAssets(s, detail);
        s.mark(detail, kMarked);
        s.ready(m);
        if (!m.attaches) s.w.cx.attachExcel();
        s.w.okTo();
        c.generate(s.w.cx);
        auto out = s.w.app.ActiveSheet();
        for (const auto& [cell, text] : c.cells)
            EXPECT_EQ(vb::CStr(out.Range(cell).Text()), text) << cell;
    }
}

} // namespace
