#include "shell/menu.h"

#include "forms/constants.h"

#include <array>

namespace shell {

namespace {

constexpr MenuItem sep(int level)
{
    return {level, "-", {}, {}, false, false};
}
constexpr MenuItem sub(int level, std::string_view caption)
{
    return {level, caption, {}, {}, false, false};
}
constexpr MenuItem cmd(int level, std::string_view caption, std::string_view command,
                       bool visibleFirst = false, bool attachFirst = false, std::string_view shortcut = {})
{
    return {level, caption, command, shortcut, visibleFirst, attachFirst};
}

// Items whose handler attaches ExcelApp again first also make the application visible, except
// 建立评估表目录, which shares its handler with 更新页眉页脚.
constexpr auto kMenu = std::to_array<MenuItem>({
    sub(0, "项目"),
    sub(1, "新建"),
    cmd(2, "标准项目", "NewProjectWorkbook"),
    cmd(2, "市场法", "NewMarketApproachWorkbook"),
    cmd(2, "收益法", "NewIncomeApproachWorkbook"),
    cmd(2, "申报表", "NewDeclarationWorkbook"),
    sep(2),
    cmd(2, "评估报告", "NewReportDocument"),
    cmd(2, "评估说明", "NewDescriptionDocument"),
    sep(1),
    cmd(1, "关于进行资产评估的说明", "NewAppraisalMattersDocument"),
    cmd(1, "资料清单", "NewChecklistWorkbook"),
    sep(1),
    cmd(1, "转换为项目表", "ConfirmConvertToProject", true, true),
    cmd(1, "导入数据", "ShowImportDialog", true, true),
    sep(1),
    cmd(1, "导出数据(分工协作)", "ShowExportDialog", true, true),
    sep(1),
    cmd(1, "汇总(合并分支机构)", "StartConsolidation"),
    sep(1),
    sub(1, "批量函证"),
    cmd(2, "新建询证函", "NewLetterWorkbook"),
    sep(2),
    cmd(2, "智能编号", "NumberMarkedCounterparties"),
    cmd(2, "全部选中", "SelectAllCounterparties"),
    sep(2),
    cmd(2, "生成询证函", "GenerateConfirmationLetters"),
    sep(2),
    cmd(2, "清空询证函", "ClearConfirmationLetters"),
    sep(1),
    cmd(1, "项目备份", "BackupProject", true, true),
    cmd(1, "转换为申报表", "ConvertProjectToDeclaration"),
    sep(1),
    cmd(1, "选择明细表", "ChooseDetailTables"),
    sep(1),
    cmd(1, "检测EXCEL版本", "FixHeaderFooterForExcelVersion"),
    sep(0),
    sub(0, "编辑"),
    cmd(1, "增加页数", "AddPages"),
    cmd(1, "删除页数", "DeletePages"),
    sep(1),
    cmd(1, "插入一行", "InsertTableRow", false, false, "Ctrl+E"),
    cmd(1, "删除一行", "DeleteTableRow", false, false, "Ctrl+R"),
    sep(1),
    cmd(1, "全部小计", "AddAllPageSubtotals"),
    cmd(1, "全删小计", "RemoveAllPageSubtotals"),
    sep(1),
    cmd(1, "填充序号", "ShowNumberingDialog"),
    sep(1),
    cmd(1, "插入列", "InsertTableColumn"),
    cmd(1, "删除列", "DeleteTableColumn"),
    sep(1),
    cmd(1, "生成账龄", "WriteAgingFormulas"),
    sep(1),
    cmd(1, "默认格式", "ApplyDefaultFormat"),
    sep(1),
    cmd(1, "自定义评估表", "ShowCustomTableDialog"),
    sep(0),
    sub(0, "计算调查分析"),
    cmd(1, "快速评估", "StartQuickAppraisal"),
    sep(1),
    sub(1, "生成计算表"),
    cmd(2, "房屋-成本法(框架)", "StartBuildingEstimate"),
    cmd(2, "房屋-成本法1", "StartBuildingReplacementCost"),
    cmd(2, "房屋-成本法2", "StartRealEstateCost"),
    cmd(2, "房屋-收益法", "StartRealEstateIncome"),
    sep(2),
    cmd(2, "设备-成本法", "StartMachineryCost"),
    cmd(2, "设备-市场法", "StartMachineryMarket"),
    sep(2),
    cmd(2, "车辆-成本法", "StartVehicleCost"),
    sub(1, "导出勘查表"),
    cmd(2, "房屋现场勘察表", "StartBuildingSurvey"),
    cmd(2, "设备现场勘察表", "StartMachinerySurvey"),
    cmd(2, "车辆现场勘察表", "StartVehicleSurvey"),
    sep(1),
    cmd(1, "年限成新率", "WriteNewnessRateFormulas"),
    cmd(1, "账龄分析", "StartAgingAnalysis"),
    sep(1),
    cmd(1, "会计重分类", "StartReclassification"),
    sep(0),
    sub(0, "参数刷新"),
    cmd(1, "更新页眉页脚", "UpdateHeadersFooters", true, true),
    cmd(1, "建立评估表目录", "BuildContentsSheet", false, true),
    sep(0),
    sub(0, "撰写评估报告"),
    cmd(1, "刷新报告", "ShowReportRefreshWizard"),
    cmd(1, "刷新说明", "ShowDescriptionRefreshWizard"),
    sep(1),
    cmd(1, "房屋报告", "RefreshBuildingReport"),
    sep(1),
    cmd(1, "管理范稿", kOpenReportTemplateTool),
    sep(0),
    sub(0, "撤销系统保护"),
    cmd(1, "工作表", "RunSheetProtectionWizard"),
    cmd(1, "工作簿", "RunWorkbookProtectionWizard"),
    sep(0),
    cmd(0, "打印", "RunPrintWizard"),
    sep(0),
    cmd(0, "帮助", kOpenHelpFile, false, false, "Ctrl+B"),
    sep(0),
    cmd(0, "关于......", kShowAbout),
    sep(0),
    cmd(0, "退出", kCloseToolbarWindow),
});

constexpr auto kToolbar = std::to_array<ToolbarButton>({
    {"xj", "新建", "NewProjectWorkbook", true},
    {"dk", "打开", "OpenExistingWorkbook", false},
    {"zjys", "增加页数", "AddPages", true},
    {"scys", "删除页数", "DeletePages", true},
    {"zjxj1", "增加小计", "AddPageSubtotals", true},
    {"Cut", "撤销小计", "RemovePageSubtotals", true},
    {{}, {}, {}, false},
    {"sdlk", "调整列宽", "ShowColumnWidthDialog", true},
    {"tcxh", "自动序号", "FillSerialNumbers", true},
    {{}, {}, {}, false},
    {kMainMenuButton, "主菜单(单击打开)", {}, false},
    {"tz", "快速跳转", "SwitchTable", false},
});

} // namespace

std::span<const MenuItem> menuItems()
{
    return kMenu;
}

bool opensSubmenu(std::size_t i)
{
    return i + 1 < kMenu.size() && kMenu[i + 1].level > kMenu[i].level;
}

std::span<const ToolbarButton> toolbarButtons()
{
    return kToolbar;
}

CommandRun runMenuItem(const MenuItem& item, const CommandTable& table, Context& cx)
{
    if (item.command.empty()) return {};
    if (!table.contains(item.command)) return {CommandRun::Outcome::Unknown, std::string(item.command)};
    CommandRun prepared = runAtBoundary([&] {
        if (item.attachFirst) cx.attachExcel();
        if (item.visibleFirst) cx.excelApp().setVisible(true);
    });
    if (!prepared.completed()) return prepared;
    return table.run(item.command, cx);
}

CommandRun runToolbarButton(std::string_view key, const CommandTable& table, Context& cx)
{
    const ToolbarButton* button = nullptr;
    for (const auto& b : kToolbar)
        if (!b.separator() && b.key == key) {
            button = &b;
            break;
        }
    if (!button || button->command.empty()) return {};
    runAtBoundary([&] { cx.attachExcel(); });
    if (button->visibleFirst) runAtBoundary([&] { cx.excelApp().setVisible(true); });
    return table.run(button->command, cx);
}

bool confirmExit(Context& cx)
{
    runAtBoundary([&] { cx.attachExcel(); });
    int answer = forms::vbNo;
    const auto asked = runAtBoundary([&] {
        answer = cx.ui().msgBox("是否退出苇舟资产评估系统？", forms::vbYesNo | forms::vbQuestion, "退出");
    });
    if (!asked.completed() || answer != forms::vbYes) return false;
    cx.releaseExcel();
    return true;
}

} // namespace shell
