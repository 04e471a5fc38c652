// Assembles each template from the sheet builders: the sheets in tab order, then visibility,
// the active sheet and the workbook's structure protection.
#include "templates/calc_forms.h"
#include "templates/detail_table.h"
#include "templates/other_sheets.h"
#include "templates/sheet_writer.h"
#include "templates/templates.h"

#include <stdexcept>
#include <string>

namespace templates {

// Defined with the sheets they build.
void buildFixedSheet(calc::Workbook& wb, calc::Sheet& sheet, const TableEntry& e, bool partyLines);
void buildSummaryProjectSheets(calc::Workbook& wb, const TableList& list);
void buildLetterSheets(calc::Workbook& wb);
void buildChecklistSheet(calc::Workbook& wb, calc::Sheet& sheet);

namespace {

constexpr TemplateInfo kTemplates[] = {
    {"评估项目表.xlt", TemplateKind::Project, {.A1 = "国有评估"}, true, &projectTables},
    {"收益法.xlt", TemplateKind::Income, {.F1 = "收益法"}, true, &incomeTables},
    {"市场法.xlt", TemplateKind::Market, {.F1 = "市场法"}, true, &marketTables},
    {"汇总项目表.xlt", TemplateKind::SummaryProject, {.A1 = "汇总"}, true, &summaryProjectTables},
    {"往来询证函.xlt", TemplateKind::Letters, {.B1 = "询证函"}, true, nullptr},
    {"苇舟申报表.xlt", TemplateKind::Declaration, {.A1 = "国有评估", .B1 = "申报表"}, true, &projectTables},
    {"资料清单.xlt", TemplateKind::Checklist, {}, false, nullptr},
    {kSurveyCalcFile, TemplateKind::SurveyCalc, {}, false, nullptr},
    {kRealEstateCostFile, TemplateKind::RealEstateCost, {}, false, nullptr},
};

constexpr std::string_view kAssetTables[] = {"房屋建筑物", "机器设备", "车辆"};

bool isAssetTable(std::string_view tab)
{
    for (auto t : kAssetTables)
        if (t == tab) return true;
    return false;
}

calc::Sheet& add(calc::Workbook& wb, std::string_view name)
{
    return wb.addSheet(-1, name);
}

// A sheet of the list: its builder by kind and name.
// `ownLines`: the program writes no headers in this kind (income and market approach), so its
// tables print the entity, the base date and the unit themselves.
void buildListedSheet(calc::Workbook& wb, calc::Sheet& sheet, const TableList& list, const TableEntry& e,
                      int row, bool ownLines)
{
    if (e.paged()) {
        buildDetailTable(wb, sheet, e, {.assetMarks = isAssetTable(e.tab), .partyLines = ownLines});
        return;
    }
    if (e.kind == TableKind::Fixed) {
        buildFixedSheet(wb, sheet, e, ownLines);
        return;
    }
    const bool partyLines = row <= 6;
    if (e.tab == "汇总表")
        buildSummarySheet(wb, sheet, list, e, overviewLines(),
                          {.inTenThousands = true, .partyLines = partyLines});
    else if (e.tab == "分类汇总1")
        buildSummarySheet(wb, sheet, list, e, assetLines(), {.partyLines = partyLines, .sourceMarker = true});
    else if (e.tab == "分类汇总2")
        buildSummarySheet(wb, sheet, list, e, liabilityLines(), {.partyLines = partyLines});
    else if (e.tab == "流动资产汇总")
        buildSummarySheet(wb, sheet, list, e, currentAssetLines(), {});
    else if (e.tab == "非流动资产汇总")
        buildSummarySheet(wb, sheet, list, e, nonCurrentLines(), {});
    else if (e.tab == "资产减值准备")
        buildProvisionSheet(wb, sheet, e);
    else if (e.tab == "评估分析")
        buildAgingSheet(wb, sheet);
    else if (e.tab == "目录")
        buildContentsSheet(wb, sheet, e.title);
    else
        throw std::invalid_argument("no builder for the sheet " + std::string(e.tab));
}

// 参数, 目录 first, the rest of the list in its order, then bg and cs.
void buildListWorkbook(calc::Workbook& wb, const TemplateInfo& info, const TableList& list)
{
    auto& params = add(wb, kParameterSheet);
    const auto* contents = list.find("目录");
    if (contents) add(wb, contents->tab);
    for (const auto& e : list.entries)
        if (&e != contents && e.tab != "资产减值准备" && e.tab != "评估分析") add(wb, e.tab);
    for (const char* tail : {"资产减值准备", "评估分析"})
        if (list.find(tail)) add(wb, tail);
    const bool report = info.kind != TemplateKind::SummaryProject;
    if (report) add(wb, "bg");
    auto& cs = add(wb, kSettingsSheet);

    buildParameterSheet(wb, params, list);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const auto& e = list.entries[i];
        if (info.kind == TemplateKind::SummaryProject) continue; // its three sheets are built together below
        buildListedSheet(wb, *wb.findSheet(e.tab), list, e, list.rowOf(i),
                         info.kind == TemplateKind::Income || info.kind == TemplateKind::Market);
    }
    if (info.kind == TemplateKind::SummaryProject) buildSummaryProjectSheets(wb, list);
    if (report) buildReportValues(wb, *wb.findSheet("bg"), list);
    buildSettingsSheet(wb, cs, list, info.cells);

    wb.activate(params.id());
    for (const auto& e : list.entries)
        if (!e.inUse) wb.setVisibility(wb.findSheet(e.tab)->id(), calc::Visibility::Hidden);
    if (report) wb.setVisibility(wb.findSheet("bg")->id(), calc::Visibility::Hidden);
    wb.setVisibility(cs.id(), calc::Visibility::Hidden);
}

} // namespace

std::span<const TemplateInfo> allTemplates()
{
    return kTemplates;
}

const TemplateInfo* findTemplate(std::string_view fileName)
{
    for (const auto& t : kTemplates)
        if (t.fileName == fileName) return &t;
    return nullptr;
}

std::unique_ptr<calc::Workbook> buildTemplate(const TemplateInfo& info,
                                              std::shared_ptr<calc::FormulaHooks> hooks)
{
    auto wb = std::make_unique<calc::Workbook>(std::move(hooks));
    switch (info.kind) {
    case TemplateKind::Project:
    case TemplateKind::Declaration:
    case TemplateKind::Income:
    case TemplateKind::Market:
    case TemplateKind::SummaryProject:
        buildListWorkbook(*wb, info, info.tables());
        break;
    case TemplateKind::Letters: {
        auto& params = add(*wb, kParameterSheet);
        auto& cs = add(*wb, kSettingsSheet);
        buildLetterSheets(*wb);
        buildSettingsSheet(*wb, cs, TableList{}, info.cells);
        wb->activate(params.id());
        wb->setVisibility(cs.id(), calc::Visibility::Hidden);
        break;
    }
    case TemplateKind::Checklist:
        buildChecklistSheet(*wb, add(*wb, "资料清单"));
        return wb; // not a project workbook: no settings, no structure protection
    case TemplateKind::SurveyCalc:
        buildSurveyCalcWorkbook(*wb);
        return wb; // the generators write into it: nothing protected
    case TemplateKind::RealEstateCost:
        buildRealEstateCostWorkbook(*wb);
        return wb;
    }
    wb->protection().protect(kWorkbookPassword);
    return wb;
}

} // namespace templates
