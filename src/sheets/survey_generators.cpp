#include "sheets/survey_generators.h"

namespace sheets {

namespace {

constexpr std::string_view kCountClosing = "份！没有任何遗漏。用户可以打印出来拿到现场进行勘察或用于归档。";
constexpr std::string_view kSurveyNote = "本调查表表没有加密,用户可以根据实际情况进行个别的修正。";
constexpr std::string_view kSurveyAdvice =
    "注意：在打印本调查表时推荐用户预览后在进行打印。如果分页不正确可以拉动页边距线进行上下拖动。";

// What the three survey members share: both blocks pasted into the selection, ExcelApp attached
// and kept, one manual page break, the count message that promises nothing was left out.
Member surveyMember()
{
    Member m;
    m.upperPaste = m.lowerPaste = PasteKind::IntoSelection;
    m.releases = false;
    m.rowBound = RowBound::ZeroWhenUnreadable;
    m.countClosing = kCountClosing;
    m.countRequired = true;
    m.formulaNote = kSurveyNote;
    m.printAdvice = kSurveyAdvice;
    m.templateWord = "勘察表";
    m.formsWord = "现场勘察表";
    return m;
}

} // namespace

const Member& buildingSurveyMember()
{
    static const Member m = [] {
        Member m = surveyMember();
        m.detailSheet = kBuildings;
        m.templateSheet = "房屋现勘表";
        m.outputSheet = kSurveySheet; // visible in the template: no sheet is shown or hidden
        m.lastColumn = "K";
        // Block 2 reaches column L, one column more than block 1.
        m.upperRows = m.upperAdvance = 20;
        m.lowerRows = m.lowerAdvance = 34;
        m.lowerColumn = "L";
        m.rowHeight = 13.5;
        m.formHeights = {{0, 21}, {1, 21.75}, {9, 21.75}, {53, 20}};
        m.widths = {4.5, 9.38, 9.63, 12.88, 10, 1.5, 10, 1.5, 2, 7.25, 8};
        m.marginsCm = {1.3, 1.1, 1.8, 2.0, 1.1, 0.9};
        m.breakRow = 55;
        m.homeCell = "C4";
        m.inputs = {entity("A3"),      baseDate("A2"),    column("C4", "B"), column("C5", "D"),
                    column("C6", "G"), column("E4", "C"), column("E5", "E"), column("H4", "A")};
        m.batchText = "份房屋调查表吗？一次性生成这么多房屋调查表，将占有大量内存，如果您的电脑内存较少的话，"
                      "可能会在中途死机。建议您分几批来完成较为妥当。确定生成吗？";
        m.batchAction = "点“确定”生成房屋调查表，点“取消”返回修改后在生成。 ";
        m.countOpening = "根据指令房屋建筑物勘察表共生成";
        m.formulaNote = "本勘察表没有加密,用户可以根据实际情况进行个别的修正。";
        m.printAdvice =
            "注意：在打印本勘察表时推荐用户预览后在进行打印。如果分页不正确可以拉动页边距线进行上下拖动。";
        return m;
    }();
    return m;
}

const Member& machinerySurveyMember()
{
    static const Member m = [] {
        Member m = surveyMember();
        m.detailSheet = kMachines;
        m.templateSheet = "设备调查表";
        m.outputSheet = "机器设备状况调查表";
        m.hiddenSheet = kSurveySheet;
        m.needsHiddenSheet = true;
        m.lastColumn = "K";
        m.upperRows = m.upperAdvance = 9;
        m.lowerRows = m.lowerAdvance = 16;
        m.rowHeight = 30;
        m.widths = {4.75, 11.25, 5.5, 11.88, 3.38, 6.75, 2.88, 7.88, 8, 8.75, 4};
        m.marginsCm = {1.6, 1.0, 2.1, 2.1, 1.3, 1.1};
        m.breakRow = 26;
        m.homeCell = "A4";
        m.inputs = {entity("A3"),      baseDate("A2"),    column("C4", "C"), column("G4", "D"),
                    column("C5", "E"), column("C6", "I"), column("J5", "H")};
        m.batchText = "份设备调查表吗？一次性生成这么多设备调查表，将占有大量内存，如果您的电脑内存较少的话，"
                      "可能会在中途死机。建议您分几批来完成较为妥当。确定生成吗？";
        m.batchAction = "点“确定”生成设备调查表，点“取消”返回修改后在生成。 ";
        m.countOpening = "根据指令设备调查表共生成";
        return m;
    }();
    return m;
}

const Member& vehicleSurveyMember()
{
    static const Member m = [] {
        Member m = surveyMember();
        m.detailSheet = kVehicles;
        m.templateSheet = "车辆调查表";
        m.outputSheet = "运输车辆状况调查表";
        m.hiddenSheet = kSurveySheet;
        m.needsHiddenSheet = true;
        m.lastColumn = "J";
        m.upperRows = m.upperAdvance = 9;
        m.lowerRows = m.lowerAdvance = 17;
        m.rowHeight = 28.5;
        m.widths = {3, 3.25, 10.5, 10.5, 10.25, 8.5, 7.63, 9.25, 9.13, 6.75};
        m.marginsCm = {1.1, 0.7, 2.2, 2.2, 1.3, 0.9};
        m.setsOrientation = false; // the template's
        m.breakRow = 27;
        m.homeCell = "B4";
        m.inputs = {entity("A3"),      baseDate("H3"),    column("D4", "A"),
                    column("D5", "D"), column("D6", "G"), column("F4", "B"),
                    column("G5", "I"), column("F6", "H"), column("I4", "C")};
        // "设备调查表" in the vehicles' question is how the users have always seen it.
        m.batchText = "份设备调查表吗？一次性生成这么多调查表，将占有大量内存，如果您的电脑内存较少的话，"
                      "可能会在中途死机。建议您分几批来完成较为妥当。确定生成吗？";
        m.batchAction = "点“确定”生成调查表，点“取消”返回修改后在生成。 ";
        m.countOpening = "根据指令车辆调查表共生成";
        return m;
    }();
    return m;
}

} // namespace sheets
