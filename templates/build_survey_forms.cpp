// The three site-survey forms, filled in by hand in the field: the building site survey
// (房屋现勘表), the machinery condition survey (设备调查表) and the vehicle condition survey
// (车辆调查表). Each starts with the asset's data from the detail table; the rest is ruled space for
// what the surveyor finds, and the signatures.
#include "templates/calc_form_writer.h"
#include "templates/calc_sheets.h"

#include <string>

namespace templates {

namespace {

std::string at(const char* col, int row)
{
    return col + std::to_string(row);
}

std::string span(const char* from, const char* to, int row)
{
    return at(from, row) + ":" + at(to, row);
}

std::string span(const char* from, int firstRow, const char* to, int lastRow)
{
    return at(from, firstRow) + ":" + at(to, lastRow);
}

// Ruled space to fill in by hand.
void blank(FormWriter& f, const std::string& area)
{
    f.label(area, "");
}

} // namespace

// 54 rows at 13.5 pt (rows 1 21, 2 and 10 21.75, 54 20); block 1 A1:K20, block 2 A21:L54. Every
// merge lies inside its block: a copy of a block cannot carry a merge that reaches out of it.
void buildBuildingSurveyForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.title("A1:K1", "房屋建筑物现场勘察表", 16);
    f.input("A2:K2", InputFormat::General, calc::HAlign::Center);
    f.input("A3:K3");
    f.label("A4:B4", "权证编号");
    f.input("C4", InputFormat::Text);
    f.label("D4", "建筑物名称");
    f.input("E4:F4");
    f.label("G4", "序号");
    f.input("H4:K4");
    f.label("A5:B5", "结构");
    f.input("C5");
    f.label("D5", "建成年月");
    f.input("E5:F5");
    f.label("G5", "层数");
    blank(f, "H5:K5");
    f.label("A6:B6", "建筑面积(㎡)");
    f.input("C6", InputFormat::General, calc::HAlign::Right);
    f.label("D6", "坐落位置");
    blank(f, "E6:K6");
    f.label("A7:B7", "用途");
    blank(f, "C7:D7");
    f.label("E7", "权属状况");
    blank(f, "F7:K7");
    f.label("A8:B8", "层高(m)");
    blank(f, "C8:D8");
    f.label("E8", "勘察日期");
    blank(f, "F8:K8");
    f.label("A9:B9", "维修保养");
    blank(f, "C9:K9");
    f.box("A4:K9");

    f.heading("A10", "类别");
    f.heading("B10", "项目");
    f.heading("C10:G10", "现场勘察状况");
    f.heading("H10:J10", "评分");
    f.heading("K10", "备注");
    auto item = [&](int r, const char* name) {
        f.label(at("B", r), name);
        blank(f, span("C", "G", r));
        blank(f, span("H", "J", r));
        blank(f, at("K", r));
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
    blank(f, "H20:J20");
    blank(f, "K20");
    f.box("A10:K20");

    // Block 2, from row 21.
    f.heading("A21:A24", "设备");
    const char* services[] = {"水卫", "电照", "暖通", "消防"};
    for (int k = 0; k < 4; ++k)
        item(21 + k, services[k]);
    f.label("A25:G25", "设备小计", calc::HAlign::Center);
    blank(f, "H25:J25");
    blank(f, "K25");
    f.label("A26:B26", "综合评分");
    blank(f, "C26:K26");
    f.label("A27:B27", "勘察成新率");
    blank(f, "C27:K27");
    f.box("A21:K27");
    f.heading("A29:K29", "现场勘察记录");
    for (int r = 30; r <= 51; ++r)
        blank(f, span("A", "K", r));
    f.box("A29:K51");
    // Column L, which block 2 reaches, stays a narrow empty margin.
    f.label("A54:B54", "勘察人员：");
    blank(f, "C54:D54");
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
    f.title("A1:K1", "机器设备状况调查表", 16);
    f.input("A2:K2", InputFormat::General, calc::HAlign::Center);
    f.input("A3:K3");
    f.label("A4:B4", "设备名称");
    f.input("C4:E4");
    f.label("F4", "规格型号");
    f.input("G4:K4", InputFormat::Text);
    f.label("A5:B5", "生产厂家");
    f.input("C5:H5");
    f.label("I5", "购置日期");
    f.input("J5:K5");
    f.label("A6:B6", "启用日期");
    f.input("C6:E6");
    f.label("F6:G6", "安装地点");
    blank(f, "H6:K6");
    f.label("A7:B7", "设备编号");
    blank(f, "C7:E7");
    f.label("F7:G7", "使用部门");
    blank(f, "H7:K7");
    f.label("A8:B8", "工作状态");
    f.label("C8:K8", "□正常使用    □闲置    □停用    □待报废");
    f.label("A9:B9", "工作环境");
    blank(f, "C9:K9");
    f.box("A4:K9");

    // Block 2, from row 10.
    f.label("A10:B10", "维护保养");
    blank(f, "C10:K10");
    f.label("A11:B11", "大修记录");
    blank(f, "C11:K11");
    f.label("A12:B12", "改造情况");
    blank(f, "C12:K12");
    f.heading("A13:K13", "主要技术参数");
    for (int r = 14; r <= 16; ++r)
        blank(f, span("A", "K", r));
    f.label("A17:B17", "精度及性能");
    blank(f, "C17:K17");
    f.label("A18:B18", "外观及锈蚀");
    blank(f, "C18:K18");
    f.label("A19:B19", "存在问题");
    blank(f, "C19:K19");
    f.label("A20:B21", "勘察结论");
    blank(f, "C20:K21");
    f.label("A22:B22", "估计成新率");
    blank(f, "C22:E22");
    f.label("F22:H22", "尚可使用年限");
    blank(f, "I22:K22");
    f.label("A23:B23", "备注");
    blank(f, "C23:K23");
    f.box("A10:K23");
    f.label("A25:B25", "勘察人员：");
    blank(f, "C25:D25");
    f.label("E25:G25", "陪同人员：");
    blank(f, "H25");
    f.label("I25", "日期：");
    blank(f, "J25:K25");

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
    f.input("A3:G3");
    f.input("H3:J3", InputFormat::General, calc::HAlign::Right);
    f.label("A4:C4", "序号");
    f.input("D4");
    f.label("E4", "车辆牌号");
    f.input("F4", InputFormat::Text);
    f.label("G4:H4", "名称及规格型号");
    f.input("I4:J4");
    f.label("A5:C5", "生产厂家");
    f.input("D5:E5");
    f.label("F5", "已行驶里程");
    f.input("G5:I5", InputFormat::General, calc::HAlign::Right);
    f.label("J5", "公里");
    f.label("A6:C6", "购置日期");
    f.input("D6");
    f.label("E6", "启用日期");
    f.input("F6:G6");
    f.label("H6", "登记日期");
    blank(f, "I6:J6");
    f.label("A7:C7", "发动机号");
    blank(f, "D7:E7");
    f.label("F7", "车架号");
    blank(f, "G7:J7");
    f.label("A8:C8", "年检日期");
    blank(f, "D8:E8");
    f.label("F8", "燃料种类");
    blank(f, "G8:J8");
    f.label("A9:C9", "核定载质量");
    blank(f, "D9:E9");
    f.label("F9", "使用性质");
    blank(f, "G9:J9");
    f.box("A4:J9");

    // Block 2, from row 10.
    f.heading("A10:C10", "检查项目");
    f.heading("D10:H10", "现场勘察状况");
    f.heading("I10:J10", "评分");
    const char* parts[] = {"车身及外观", "发动机", "底盘及传动", "制动及转向", "电气设备", "轮胎"};
    for (int k = 0; k < 6; ++k) {
        const int r = 11 + k;
        f.label(span("A", "C", r), parts[k]);
        blank(f, span("D", "H", r));
        blank(f, span("I", "J", r));
    }
    f.label("A17:C17", "事故记录");
    blank(f, "D17:J17");
    f.label("A18:C18", "维修记录");
    blank(f, "D18:J18");
    f.label("A19:C19", "使用状况");
    f.label("D19:J19", "□正常使用    □停用    □待报废");
    f.label(span("A", 20, "C", 21), "勘察结论");
    blank(f, span("D", 20, "J", 21));
    f.label("A22:C22", "估计成新率");
    blank(f, "D22:E22");
    f.label("F22:G22", "尚可行驶里程");
    blank(f, "H22:J22");
    f.label("A23:C24", "备注");
    blank(f, "D23:J24");
    f.box("A10:J24");
    f.label("A26:C26", "勘察人员：");
    blank(f, "D26");
    f.label("E26", "陪同人员：");
    blank(f, "F26:G26");
    f.label("H26", "日期：");
    blank(f, "I26:J26");

    setFormGeometry(f, {.uniformHeight = 28.5,
                        .widths = {3, 3.25, 10.5, 10.5, 10.25, 8.5, 7.63, 9.25, 9.13, 6.75},
                        .rows = 26,
                        .heights = {}});
}

} // namespace templates
