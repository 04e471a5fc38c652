// The three site-survey forms, filled in by hand in the field: the building site survey
// (房屋现勘表), the machinery condition survey (设备调查表) and the vehicle condition survey
// (车辆调查表). Each starts with the asset's data from the detail table; the rest is ruled space for
// what the surveyor finds, and the signatures.
#include "templates/calc_form_writer.h"
#include "templates/calc_sheets.h"

namespace templates {

// 54 rows at 13.5 pt (rows 1 21, 2 and 10 21.75, 54 20); block 1 A1:K20, block 2 A21:L54. Every
// merge lies inside its block: a copy of a block cannot carry a merge that reaches out of it.
void buildBuildingSurveyForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.titleLines(1, "K", "房屋建筑物现场勘察表", 16);
    // The certificate number takes C4:D4 (shrunk to fit, as every input in a number or text format): the name and
    // the sequence number show their labels in their own cells, so that no label cell stands
    // between the cells the generator writes (C4, E4, H4).
    f.field("A4:B4", "权证编号", "C4:D4", InputFormat::Text);
    f.labelledInput("E4:G4", "名称：");
    f.labelledInput("H4:K4", "序号：");
    f.field("A5:B5", "结构", "C5");
    f.field("D5", "建成年月", "E5:F5");
    f.blankField("G5", "层数", "H5:K5");
    f.field("A6:B6", "建筑面积(㎡)", "C6", InputFormat::General, calc::HAlign::Right);
    f.blankField("D6", "坐落位置", "E6:K6");
    f.blankField("A7:B7", "用途", "C7:D7");
    f.blankField("E7", "权属状况", "F7:K7");
    f.blankField("A8:B8", "层高(m)", "C8:D8");
    f.blankField("E8", "勘察日期", "F8:K8");
    f.blankField("A9:B9", "维修保养", "C9:K9");
    f.box("A4:K9");

    f.headings(10, {{"A", "类别"}, {"B", "项目"}, {"C:G", "现场勘察状况"}, {"H:J", "评分"}, {"K", "备注"}});
    auto item = [&](int r, const char* name) {
        f.label(at("B", r), name);
        f.blank(at("C:G", r));
        f.blank(at("H:J", r));
        f.blank(at("K", r));
    };
    f.heading("A11:A15", "结构");
    const char* structure[] = {"基础", "承重构件", "非承重墙", "屋面", "楼地面"};
    for (int k = 0; k < 5; ++k)
        item(11 + k, structure[k]);
    f.heading("A16:A19", "装修");
    const char* finishes[] = {"门窗", "外装修", "内装修", "顶棚"};
    for (int k = 0; k < 4; ++k)
        item(16 + k, finishes[k]);
    f.label("A20:G20", "结构及装修小计", calc::HAlign::Center);
    f.blank("H20:J20");
    f.blank("K20");
    f.box("A10:K20");

    // Block 2, from row 21.
    f.heading("A21:A24", "设备");
    const char* services[] = {"水卫", "电照", "暖通", "消防"};
    for (int k = 0; k < 4; ++k)
        item(21 + k, services[k]);
    f.label("A25:G25", "设备小计", calc::HAlign::Center);
    f.blank("H25:J25");
    f.blank("K25");
    f.blankField("A26:B26", "综合评分", "C26:K26");
    f.blankField("A27:B27", "勘察成新率", "C27:K27");
    f.box("A21:K27");
    f.heading("A29:K29", "现场勘察记录");
    for (int r = 30; r <= 51; ++r)
        f.blank(at("A:K", r));
    f.box("A29:K51");
    // Column L, which block 2 reaches, stays a narrow empty margin.
    f.blankField("A54:B54", "勘察人员：", "C54:D54");
    f.label("E54:G54", "产权单位陪同人员：");
    f.label("H54:K54", "日期：    年  月  日");

    setFormGeometry(f, {.uniformHeight = 13.5,
                        .widths = {4.5, 9.38, 9.63, 12.88, 10, 1.5, 10, 1.5, 2, 7.25, 8, 4},
                        .rows = 54,
                        .heights = {{1, 21}, {2, 21.75}, {10, 21.75}, {54, 20}}});
}

// 25 rows at 30 pt; block 1 A1:K9, block 2 A10:K25.
void buildMachinerySurveyForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 10);
    f.titleLines(1, "K", "机器设备状况调查表", 16);
    f.field("A4:B4", "设备名称", "C4:E4");
    f.field("F4", "规格型号", "G4:K4", InputFormat::Text);
    f.field("A5:B5", "生产厂家", "C5:H5");
    f.field("I5", "购置日期", "J5:K5");
    f.field("A6:B6", "启用日期", "C6:E6");
    f.blankField("F6:G6", "安装地点", "H6:K6");
    f.blankField("A7:B7", "设备编号", "C7:E7");
    f.blankField("F7:G7", "使用部门", "H7:K7");
    f.label("A8:B8", "工作状态");
    f.label("C8:K8", "□正常使用    □闲置    □停用    □待报废");
    f.blankField("A9:B9", "工作环境", "C9:K9");
    f.box("A4:K9");

    // Block 2, from row 10.
    f.blankField("A10:B10", "维护保养", "C10:K10");
    f.blankField("A11:B11", "大修记录", "C11:K11");
    f.blankField("A12:B12", "改造情况", "C12:K12");
    f.heading("A13:K13", "主要技术参数");
    for (int r = 14; r <= 16; ++r)
        f.blank(at("A:K", r));
    f.blankField("A17:B17", "精度及性能", "C17:K17");
    f.blankField("A18:B18", "外观及锈蚀", "C18:K18");
    f.blankField("A19:B19", "存在问题", "C19:K19");
    f.blankField("A20:B21", "勘察结论", "C20:K21");
    f.blankField("A22:B22", "估计成新率", "C22:E22");
    f.blankField("F22:H22", "尚可使用年限", "I22:K22");
    f.blankField("A23:B23", "备注", "C23:K23");
    f.box("A10:K23");
    f.blankField("A25:B25", "勘察人员：", "C25:D25");
    f.blankField("E25:G25", "陪同人员：", "H25");
    f.blankField("I25", "日期：", "J25:K25");

    setFormGeometry(f, {.uniformHeight = 30,
                        .widths = {4.75, 11.25, 5.5, 11.88, 3.38, 6.75, 2.88, 7.88, 8, 8.75, 4},
                        .rows = 25,
                        .heights = {}});
}

// 26 rows at 28.5 pt; block 1 A1:J9, block 2 A10:J26.
void buildVehicleSurveyForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 10);
    f.title("A1:J1", "运输车辆状况调查表", 16);
    f.input("A3:G3");                                            // the appraised entity
    f.input("H3:J3", InputFormat::General, calc::HAlign::Right); // the base date
    f.field("A4:C4", "序号", "D4");
    f.field("E4", "车辆牌号", "F4", InputFormat::Text);
    f.field("G4:H4", "名称及规格型号", "I4:J4");
    f.field("A5:C5", "生产厂家", "D5:E5");
    f.field("F5", "已行驶里程", "G5:I5", InputFormat::Whole, calc::HAlign::Right);
    f.label("J5", "公里");
    f.field("A6:C6", "购置日期", "D6");
    f.field("E6", "启用日期", "F6:G6");
    f.blankField("H6", "登记日期", "I6:J6");
    f.blankField("A7:C7", "发动机号", "D7:E7");
    f.blankField("F7", "车架号", "G7:J7");
    f.blankField("A8:C8", "年检日期", "D8:E8");
    f.blankField("F8", "燃料种类", "G8:J8");
    f.blankField("A9:C9", "核定载质量", "D9:E9");
    f.blankField("F9", "使用性质", "G9:J9");
    f.box("A4:J9");

    // Block 2, from row 10.
    f.headings(10, {{"A:C", "检查项目"}, {"D:H", "现场勘察状况"}, {"I:J", "评分"}});
    const char* parts[] = {"车身及外观", "发动机", "底盘及传动", "制动及转向", "电气设备", "轮胎"};
    for (int k = 0; k < 6; ++k) {
        const int r = 11 + k;
        f.label(at("A:C", r), parts[k]);
        f.blank(at("D:H", r));
        f.blank(at("I:J", r));
    }
    f.blankField("A17:C17", "事故记录", "D17:J17");
    f.blankField("A18:C18", "维修记录", "D18:J18");
    f.label("A19:C19", "使用状况");
    f.label("D19:J19", "□正常使用    □停用    □待报废");
    f.blankField("A20:C21", "勘察结论", "D20:J21");
    f.blankField("A22:C22", "估计成新率", "D22:E22");
    f.blankField("F22:G22", "尚可行驶里程", "H22:J22");
    f.blankField("A23:C24", "备注", "D23:J24");
    f.box("A10:J24");
    f.blankField("A26:C26", "勘察人员：", "D26");
    f.blankField("E26", "陪同人员：", "F26:G26");
    f.blankField("H26", "日期：", "I26:J26");

    setFormGeometry(f, {.uniformHeight = 28.5,
                        .widths = {3, 3.25, 10.5, 10.5, 10.25, 8.5, 7.63, 9.25, 9.13, 6.75},
                        .rows = 26,
                        .heights = {}});
}

} // namespace templates
