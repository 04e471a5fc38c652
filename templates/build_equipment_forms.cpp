// The machine and vehicle forms: the machinery cost approach (设备评估测算表), the machinery market
// comparison (设备市场比较法) and the vehicle cost approach (交通).
#include "templates/calc_form_writer.h"
#include "templates/calc_sheets.h"

#include <string>

namespace templates {

// 38 rows at 19 pt (row 2 30, row 23 24), columns A to J.
void buildMachineryCostForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.titleLines(1, "J", "国产或进口机器设备评估测算表", 14);
    f.field("A4:B4", "设备名称", "C4:D4");
    f.field("E4", "数量", "F4");
    f.field("G4:H4", "计量单位", "I4:J4");
    f.field("A5:B5", "规格型号", "C5:D5", InputFormat::Text);
    f.field("E5:F5", "购置日期", "G5:H5");
    f.field("I5", "设备类别", "J5");
    f.label("A6:B6", "经济寿命");
    f.figure("C6:D6", 12, "0\"年\"");
    f.blank("E6:H6");
    f.field("I6", "账面原值", "J6", InputFormat::Amount, calc::HAlign::Right);
    f.field("A7:C7", "生产厂家", "D7:E7");
    f.field("F7", "启用日期", "G7:H7");
    f.field("I7", "账面净值", "J7", InputFormat::Amount, calc::HAlign::Right);
    f.box("A4:J7");

    f.headings(9, {{"A", "序号"},
                   {"B:D", "项目"},
                   {"E", "费率"},
                   {"F", "参数"},
                   {"G:H", "计算依据"},
                   {"I:J", "金额（元）"}});
    auto line = [&](int r, const char* no, const char* item, const char* how) {
        f.label(at("A", r), no, calc::HAlign::Center);
        f.label(at("B:D", r), item);
        f.label(at("G:H", r), how);
    };
    // Lower block from row 10.
    line(10, "1", "设备购置价", "询价");
    f.calc("I10:J10", "=IF(ISNUMBER(J6),J6,0)");
    line(11, "2", "运杂费", "1×费率");
    f.figure("E11", 0.01, kRate);
    f.calc("I11:J11", "=ROUND(I10*E11,2)");
    line(12, "3", "安装调试费", "1×费率");
    f.figure("E12", 0.015, kRate);
    f.calc("I12:J12", "=ROUND(I10*E12,2)");
    line(13, "4", "基础费", "1×费率");
    f.figure("E13", 0.01, kRate);
    f.calc("I13:J13", "=ROUND(I10*E13,2)");
    line(14, "5", "前期及其他费用", "(1～4)×费率");
    f.figure("E14", 0.05, kRate);
    f.calc("I14:J14", "=ROUND((I10+I11+I12+I13)*E14,2)");
    line(15, "6", "资金成本", "1～5计息");
    f.figure("E15", 0.0435, kRate);
    f.figure("F15", 0.5, "0.0");
    f.calc("I15:J15", "=ROUND(SUM(I10:I14)*E15*F15/2,2)");
    line(16, "7", "可抵扣增值税", "价内税额");
    f.figure("E16", 0.13, kRate);
    f.calc("I16:J16", "=ROUND(I10/(1+E16)*E16,2)");
    line(17, "8", "重置全价", "(1～6)－7");
    f.calc("I17:J17", "=ROUND(SUM(I10:I15)-I16,0)");
    line(18, "9", "评估基准年", "取自基准日");
    f.calc("F18", "=" + baseYearOf("A2"), "0");
    line(19, "10", "已使用年限（年）", "启用至基准日");
    f.calc("F19", "=IF(ISNUMBER(G7),MAX(F18-IF(G7>3000,YEAR(G7),G7),0),0)", "0");
    line(20, "11", "年限法成新率", "剩余÷寿命");
    f.calc("F20", "=IF(C6>0,ROUND(MAX(C6-F19,0)/C6,4),0)", kRate);
    line(21, "12", "勘察成新率", "现场打分");
    f.figure("F21", 0.6, kRate);
    line(22, "13", "综合成新率", "加权平均");
    f.figure("E22", 0.4, "0.00");
    f.calc("F22", "=ROUND(F20*E22+F21*(1-E22),4)", kRate);
    line(23, "14", "评估原值", "8");
    f.calc("I23:J23", "=I17");
    line(24, "15", "评估净值", "14×13");
    f.calc("I24:J24", "=ROUND(I23*F22,0)");
    line(25, "16", "原值增减值", "14－原值");
    f.calc("I25:J25", "=IF(ISNUMBER(J6),I23-J6,\"\")");
    line(26, "17", "净值增减值", "15－净值");
    f.calc("I26:J26", "=IF(ISNUMBER(J7),I24-J7,\"\")");
    f.box("A9:J26");
    f.label("A28:J28", "说明：进口设备的购置价按到岸价加关税、增值税及银行、外贸手续费等计算。");
    f.signatures("A34:C34", "F34:G34", "A36:C36");
    setFormGeometry(f, {.uniformHeight = 19,
                        .widths = {3.25, 5.25, 5.13, 15.25, 7.63, 7, 10, 3.63, 8.38, 8.38},
                        .rows = 38,
                        .heights = {{2, 30}, {23, 24}}});
}

// 35 rows at 19 pt (rows 2, 5, 11, 20 and 23 to 28 taller), columns A to E: the machine in B
// against three comparables in C to E.
void buildMachineryMarketForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 10);
    f.titleLines(2, "E", "机器设备市场比较法计算表", 16);
    f.headings(
        5, {{"A", "项目"}, {"B", "评估对象"}, {"C", "可比实例A"}, {"D", "可比实例B"}, {"E", "可比实例C"}});
    const char* comparables[] = {"C", "D", "E"};
    const char* facts[] = {"设备名称", "规格型号", "生产厂家", "购置日期", "交易日期"};
    for (int i = 0; i < 5; ++i) {
        const int r = 6 + i;
        f.label(at("A", r), facts[i]);
        f.input(at("B", r), i == 1 ? InputFormat::Text : InputFormat::General);
        for (const char* c : comparables)
            f.input(at(c, r));
    }
    // The comparables are the appraiser's to find: the form comes without any, and its prices and
    // value stay blank (zero shows as nothing) until they are entered.
    constexpr const char* kAmountOrBlank = "#,##0.00;-#,##0.00;";
    f.label("A11", "交易价格（元）");
    for (const char* c : {"B", "C", "D", "E"})
        f.input(at(c, 11));
    // Lower block from row 12: the factors described, then corrected.
    const char* factors[] = {"交易情况", "成新程度", "技术性能", "使用状况", "其他因素"};
    for (int i = 0; i < 5; ++i) {
        const int r = 12 + i;
        f.label(at("A", r), factors[i]);
        for (const char* c : {"B", "C", "D", "E"})
            f.input(at(c, r));
    }
    f.box("A5:E16");
    f.label("A19", "评估对象");
    f.calc("B19:E19", "=B6&\" \"&B7", "General");
    f.heading("A20:E20", "修正计算");
    f.label("A21", "交易价格（元）");
    for (int i = 0; i < 3; ++i)
        f.calc(at(comparables[i], 21), "=" + at(comparables[i], 11), kAmountOrBlank);
    const char* corrections[] = {"交易情况修正", "交易日期修正", "成新程度修正", "技术性能修正",
                                 "其他因素修正"};
    for (int i = 0; i < 5; ++i) {
        const int r = 23 + i;
        f.label(at("A", r), corrections[i]);
        for (int k = 0; k < 3; ++k)
            f.figure(at(comparables[k], r), 1, "0.000");
    }
    f.label("A28", "比准价格（元）");
    for (int k = 0; k < 3; ++k) {
        const std::string c = comparables[k];
        f.calc(c + "28", "=ROUND(" + c + "21*" + c + "23*" + c + "24*" + c + "25*" + c + "26*" + c + "27,2)",
               kAmountOrBlank);
    }
    f.label("A29", "权重");
    const double weights[] = {0.34, 0.33, 0.33};
    for (int k = 0; k < 3; ++k)
        f.figure(at(comparables[k], 29), weights[k], "0.00");
    f.label("A30", "加权比准价格（元）");
    f.calc("B30", "=ROUND(C28*C29+D28*D29+E28*E29,2)", kAmountOrBlank);
    f.label("A31", "评估值（元）");
    f.calc("B31", "=ROUND(B30,0)", kAmountOrBlank);
    f.box("A21:E31");
    f.signatures("A33", "C33", "A34");
    setFormGeometry(f, {.uniformHeight = 19,
                        .widths = {14.38, 16, 16, 16, 16},
                        .rows = 35,
                        .heights = {{2, 27.75},
                                    {5, 27},
                                    {11, 43.5},
                                    {20, 22.5},
                                    {23, 24},
                                    {24, 24},
                                    {25, 24},
                                    {26, 24},
                                    {27, 24},
                                    {28, 24}}});
}

// 33 rows at 21 pt (row 1 33, row 2 16.5, row 32 43.5 for the notes), columns A to K.
void buildVehicleCostForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.titleLines(1, "K", "交通运输工具评估测算表", 16);
    f.field("A4", "车辆牌号", "B4:D4", InputFormat::Text);
    f.field("E4", "生产厂家", "F4:G4");
    f.field("H4:I4", "购置日期", "J4:K4");
    f.field("A5", "名称及型号", "B5:D5");
    f.field("E5", "账面原值", "F5:G5", InputFormat::Amount, calc::HAlign::Right);
    f.label("H5:I5", "经济里程");
    f.figure("J5:K5", 600000, "#,##0");
    f.field("A6", "数量", "B6:D6");
    f.field("E6", "账面净值", "F6:G6", InputFormat::Amount, calc::HAlign::Right);
    f.label("H6:I6", "经济年限");
    f.figure("J6:K6", 15, "0");
    f.field("A7", "车辆类别", "B7:D7");
    f.field("E7", "行驶里程", "F7:G7", InputFormat::Whole, calc::HAlign::Right);
    f.label("H7:I7", "评估基准年");
    f.calc("J7:K7", "=" + baseYearOf("A2"), "0");
    f.box("A4:K7");
    // Lower block from row 9.
    f.headings(9, {{"A", "项目"}, {"B:G", "计算依据"}, {"H", "参数"}, {"I:K", "金额（元）"}});
    auto line = [&](int r, const char* item, const char* how) {
        f.label(at("A", r), item);
        f.label(at("B:G", r), how);
    };
    line(10, "现行购置价", "同型号车辆含税市场价");
    f.calc("I10:K10", "=IF(ISNUMBER(F5),F5,0)");
    line(11, "车辆购置税", "购置价÷1.13×税率");
    f.figure("H11", 0.1, kRate);
    f.calc("I11:K11", "=ROUND(I10/1.13*H11,2)");
    line(12, "其他费用", "牌照、检测等");
    f.figure("I12:K12", 500, kAmount);
    line(13, "重置全价", "购置价＋购置税＋其他费用");
    f.calc("I13:K13", "=ROUND(I10+I11+I12,0)");
    line(15, "已使用年限", "购置日至评估基准日（年）");
    f.calc("H15", "=IF(ISNUMBER(J4),MAX(J7-IF(J4>3000,YEAR(J4),J4),0),0)", "0");
    line(16, "年限成新率", "(经济年限－已使用年限)÷经济年限");
    f.calc("H16", "=IF(J6>0,ROUND(MAX(J6-H15,0)/J6,4),0)", kRate);
    line(17, "里程成新率", "(经济里程－行驶里程)÷经济里程");
    f.calc("H17", "=IF(J5>0,ROUND(MAX(J5-IF(ISNUMBER(F7),F7,0),0)/J5,4),0)", kRate);
    line(18, "理论成新率", "两者取低");
    f.calc("H18", "=MIN(H16,H17)", kRate);
    line(19, "勘察调整系数", "现场勘察");
    f.figure("H19", 1, "0.00");
    line(20, "综合成新率", "理论成新率×调整系数");
    f.calc("H20", "=ROUND(H18*H19,4)", kRate);
    line(22, "评估值", "重置全价×综合成新率");
    f.calc("I22:K22", "=ROUND(I13*H20,0)");
    line(23, "增值额", "评估值－账面净值");
    f.calc("I23:K23", "=IF(ISNUMBER(F6),I22-F6,\"\")");
    line(24, "增值率", "增值额÷账面净值");
    f.calc("I24:K24", "=IF(ISNUMBER(F6),IF(F6<>0,ROUND((I22-F6)/F6,4),\"\"),\"\")", kRate);
    f.box("A9:K13");
    f.box("A15:K20");
    f.box("A22:K24");
    f.field("A32", "备注", "B32:K32");
    f.format("B32:K32", [](calc::Style& s) { s.alignment.wrapText = true; });
    f.box("A32:K32");
    f.signatures("A33", "F33:G33");
    setFormGeometry(f, {.uniformHeight = 21,
                        .widths = {11.13, 6.75, 6.75, 6.75, 6.75, 6.75, 4.38, 8.38, 2.75, 5.75, 8.88},
                        .rows = 33,
                        .heights = {{1, 33}, {2, 16.5}, {32, 43.5}}});
}

} // namespace templates
