#include "sheets/generators.h"

namespace sheets {

namespace {

constexpr std::string_view kBuildingBatch =
    "份房屋计算表吗？一次性生成这么多计算表，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。"
    "建议您分几批来完成较为妥当。确定生成吗？";
constexpr std::string_view kMachineBatch =
    "份成本法计算表吗？一次性生成这么多计算表，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。"
    "建议您分几批来完成较为妥当。确定生成吗？";
constexpr std::string_view kVehicleBatch =
    "份计算表吗？一次性生成这么多计算表，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。"
    "建议您分几批来完成较为妥当。确定生成吗？";
constexpr std::string_view kBuildingAction = "点“确定”生成评估测算表，点“取消”返回修改后在生成。 ";
constexpr std::string_view kOtherAction = "点“确定”生成计算表，点“取消”返回修改后在生成。 ";
constexpr std::string_view kBuildingCount = "根据指令房屋成本评估测算表共生成";
constexpr std::string_view kBuildingNote = "本计算表蓝色字体表示有公式,用户可以根据实际情况对公式进行修正。";
constexpr std::string_view kMachineNote =
    "计算表中凡是蓝色字体，均设定了公式。用户可以根据实际情况进行修改。";

Member buildingMember()
{
    Member m;
    m.detailSheet = kBuildings;
    m.hiddenSheet = kSurveySheet;
    m.batchText = kBuildingBatch;
    m.batchAction = kBuildingAction;
    m.countOpening = kBuildingCount;
    m.formulaNote = kBuildingNote;
    m.homeCell = "C4";
    return m;
}

Member machineMember()
{
    Member m;
    m.detailSheet = kMachines;
    m.hiddenSheet = kSurveySheet;
    m.batchText = kMachineBatch;
    m.batchAction = kOtherAction;
    m.countOpening = "根据指令设备评估测算表共生成";
    m.formulaNote = kMachineNote;
    m.homeCell = "A4";
    m.rowBound = RowBound::EndWhenUnreadable;
    m.upperPaste = PasteKind::IntoSelection;
    m.releases = false;
    return m;
}

} // namespace

const Member& buildingEstimateMember()
{
    static const Member m = [] {
        Member m = buildingMember();
        m.templateSheet = "新概算表";
        m.outputSheet = "房屋建筑物新概算表";
        m.lastColumn = "R";
        m.upperRows = m.upperAdvance = 80;
        m.lowerRows = m.lowerAdvance = 70;
        m.rowHeight = 12.75;
        m.widths = {4.38, 7.63, 9.63, 4.38, 9.88, 1.75, 3.38, 3.38, 2.5,
                    4.63, 7.13, 7.13, 2.88, 6.63, 3.25, 2.13, 2.5,  6.13};
        m.marginsCm = {1.6, 1.2, 1.4, 0.7, 0.4, 0.4};
        m.zoom = 84;
        m.blackAndWhite = true;
        m.inputs = {entity("A3"),      baseDate("A2"),           column("C5", "C"), column("F6", "G"),
                    column("K6", "E"), {"O6", Source::BaseDate}, column("C7", "B"), column("C11", "D")};
        return m;
    }();
    return m;
}

const Member& buildingReplacementCostMember()
{
    static const Member m = [] {
        Member m = buildingMember();
        m.templateSheet = "建筑物测算表";
        m.outputSheet = "房屋建筑物重置成本测算表";
        m.lastColumn = "G";
        m.upperRows = m.upperAdvance = 20;
        m.lowerRows = m.lowerAdvance = 25;
        m.rowHeight = 16;
        m.formHeights = {{1, 22.5}, {6, 23.25}};
        m.widths = {4.25, 7.38, 18.5, 7.25, 17.5, 12.25, 12.5};
        m.marginsCm = {1.6, 1.2, 2.8, 2.1, 1.1, 0.9};
        m.inputs = {entity("A4"),      baseDate("F4"),    column("C5", "A"), column("C6", "B"),
                    column("E5", "C"), column("E6", "E"), column("G5", "D"), column("G6", "G")};
        return m;
    }();
    return m;
}

const Member& realEstateIncomeMember()
{
    static const Member m = [] {
        Member m = buildingMember();
        m.templateSheet = "收益法测算表";
        m.outputSheet = "房地产收益法评估测算表";
        m.lastColumn = "J";
        m.upperRows = m.upperAdvance = 13;
        m.lowerRows = m.lowerAdvance = 22;
        m.rowHeight = 21;
        m.formHeights = {{1, 23.25}, {4, 21}, {5, 2}};
        m.widths = {4.13, 3.63, 11, 6.5, 6.63, 6.63, 6.63, 9.75, 10.25, 8.38};
        m.marginsCm = {1.8, 1.4, 2.5, 2.4, 1.1, 0.9};
        m.upperPaste = PasteKind::IntoSelection;
        m.countOpening = "根据指令房地产收益法评估测算表共生成";
        m.inputs = {entity("A4"),      baseDate("A3"),    column("C5", "C"),
                    column("H5", "A"), column("I8", "G"), column("F17", "I")};
        return m;
    }();
    return m;
}

const Member& machineryCostMember()
{
    static const Member m = [] {
        Member m = machineMember();
        m.templateSheet = "设备评估测算表";
        m.outputSheet = "国产或进口机器设备评估测算表";
        m.lastColumn = "J";
        m.upperRows = m.upperAdvance = 9;
        m.lowerRows = m.lowerAdvance = 29;
        m.rowHeight = 19;
        m.formHeights = {{1, 30}, {22, 24}};
        m.widths = {3.25, 5.25, 5.13, 15.25, 7.63, 7, 10, 3.63, 8.38, 8.38};
        m.marginsCm = {1.2, 1.2, 2.5, 2.3, 1.3, 1.3};
        m.lowerPaste = PasteKind::AtDestination;
        m.attaches = false; // works with ExcelApp as its dialog left it
        m.inputs = {entity("A3"),      baseDate("A2"),    column("C4", "C"), column("F4", "G"),
                    column("C5", "D"), column("G5", "H"), column("G7", "I"), column("D7", "E"),
                    column("J6", "J"), column("J7", "K")};
        return m;
    }();
    return m;
}

const Member& machineryMarketMember()
{
    static const Member m = [] {
        Member m = machineMember();
        m.templateSheet = "设备市场比较法";
        m.outputSheet = "机器设备市场比较法计算表";
        m.lastColumn = "E";
        m.upperRows = m.upperAdvance = 11;
        m.lowerRows = m.lowerAdvance = 24;
        m.rowHeight = 19;
        m.formHeights = {{1, 27.75}, {4, 27},  {10, 43.5}, {19, 22.5}, {22, 24},
                         {23, 24},   {24, 24}, {25, 24},   {26, 24},   {27, 24}};
        m.widths = {14.38, 16, 16, 16, 16};
        m.marginsCm = {1.6, 1.0, 2.3, 2.3, 1.3, 1.1};
        m.inputs = {entity("A4"),      baseDate("A3"),    column("B6", "C"),
                    column("B7", "D"), column("B8", "E"), column("B9", "H")};
        return m;
    }();
    return m;
}

const Member& vehicleCostMember()
{
    static const Member m = [] {
        Member m = machineMember();
        m.detailSheet = kVehicles;
        m.templateSheet = "交通";
        m.outputSheet = "交通运输工具评估测算表";
        m.lastColumn = "K";
        m.upperRows = m.upperAdvance = 8;
        m.lowerRows = m.lowerAdvance = 25;
        m.rowHeight = 21;
        m.formHeights = {{0, 33}, {1, 16.5}, {31, 43.5}};
        m.widths = {11.13, 6.75, 6.75, 6.75, 6.75, 6.75, 4.38, 8.38, 2.75, 5.75, 8.88};
        m.marginsCm = {1.8, 1.4, 2.5, 2.5, 1.6, 1.7};
        m.batchText = kVehicleBatch;
        m.countOpening = "根据指令车辆评估测算表共生成";
        m.inputs = {entity("A3"),      baseDate("A2"),    column("B4", "B"), column("B5", "C"),
                    column("B6", "F"), column("F4", "D"), column("F5", "J"), column("F6", "K"),
                    column("F7", "I"), column("J4", "G")};
        return m;
    }();
    return m;
}

const Member& realEstateCostMember()
{
    static const Member m = [] {
        Member m = buildingMember();
        m.opener = Opener::RealEstateCost;
        m.templateSheet = "房地产成本法";
        m.outputSheet = "房地产成本法计算表";
        m.hiddenSheet = {};
        m.lastColumn = "K";
        // The 19-row lower block advances 18 rows: the next form covers its last row.
        m.upperRows = m.upperAdvance = 35;
        m.lowerRows = 19;
        m.lowerAdvance = 18;
        m.rowHeight = 13;
        m.formHeights = {{0, 18.75}, {41, 16.5}, {42, 16.5}};
        m.widths = {3, 8.38, 4.13, 4.75, 6.63, 6.75, 7.5, 8.38, 8.38, 8.75, 11.63};
        m.marginsCm = {1.5, 1.0, 2.0, 2.3, 1.3, 1.8};
        m.inputs = {entity("A3"), baseDate("F2"), column("E4", "C"), column("E6", "G"), column("I6", "D")};
        return m;
    }();
    return m;
}

} // namespace sheets
