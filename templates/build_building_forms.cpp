// The building forms: the construction estimate (新概算表), the replacement cost (建筑物测算表), the
// income approach (收益法测算表) and the real-estate cost approach (房地产成本法). Each is drawn
// for the row heights and column widths that its generator gives the output sheet, and the
// template sheet gets the same ones so that it prints alike.
#include "templates/calc_form_writer.h"
#include "templates/calc_sheets.h"

#include <string>

namespace templates {

// 150 rows at 12.75 pt, columns A to R; printed at 84 % on A3, where a page holds rows 1 to 105:
// the whole form lies in those rows, and the page of rows 106 to 150, holding nothing, does not
// print.
void buildBuildingEstimateForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.titleLines(1, "R", "房屋建筑物重置成本概算表", 11);
    f.label("N4:R4", "金额单位：元", calc::HAlign::Right);

    f.field("A5:B5", "建筑物名称", "C5:R5");
    f.field("A6:E6", "建筑面积（㎡）", "F6:I6");
    f.field("J6", "建成", "K6:L6");
    f.field("M6:N6", "基准日", "O6:R6", InputFormat::Date);
    f.field("A7:B7", "权证编号", "C7:I7", InputFormat::Text);
    f.label("J7:N7", "已使用年限（年）");
    f.calc("O7:R7", "=IF(ISNUMBER(K6),ROUND(MAX(IF(K6>3000,(O6-K6)/365,YEAR(O6)-K6),0),1),0)", "0.0");
    f.box("A5:R7");

    f.heading("A9:R9", "一、工程概况");
    f.field("A10:B10", "层数", "C10:I10");
    f.field("J10:N10", "层高（m）", "O10:R10");
    f.field("A11:B11", "结构", "C11:I11");
    f.label("J11:N11", "经济耐用年限（年）");
    f.figure("O11:R11", 60);
    f.box("A10:R11");

    // The estimate by work item: quantity × unit price, quantities first estimated from the area.
    f.heading("A13:R13", "二、建筑安装工程费用");
    auto header = [&](int r, const char* what, const char* unit, const char* qty, const char* price) {
        f.headings(r, {{"A", "序号"},
                       {"B:E", what},
                       {"F:I", unit},
                       {"J:K", qty},
                       {"L:M", price},
                       {"N:P", "金额（元）"},
                       {"Q:R", "备注"}});
    };
    header(14, "工程项目", "单位", "工程量", "单价（元）");
    struct Item
    {
        const char* name;
        const char* unit;
        double perArea; // quantity per ㎡ of building area
        double price;
    };
    auto items = [&](int r, const char* no, const char* group, std::initializer_list<Item> list) {
        const int first = r + 1, last = r + static_cast<int>(list.size()) * 4;
        f.label(at("A", r), no, calc::HAlign::Center);
        f.heading(at("B:E", r), group);
        f.blank(at("F:M", r));
        f.blank(at("Q:R", r));
        f.calc(at("N:P", r), "=SUM(" + at("N", first) + ":" + at("N", last) + ")");
        int row = first, k = 0;
        for (const auto& it : list) {
            for (int line = 0; line < 4; ++line, ++row) {
                f.label(at("B:E", row), line == 0 ? it.name : "");
                f.label(at("F:I", row), line == 0 ? it.unit : "", calc::HAlign::Center);
                if (line == 0) {
                    f.label(at("A", row), std::to_string(++k), calc::HAlign::Center);
                    f.calc(at("J:K", row),
                           "=IF(ISNUMBER(F6),ROUND(F6*" + std::to_string(it.perArea) + ",2),0)");
                    f.figure(at("L:M", row), it.price, kAmount);
                } else {
                    f.input(at("J:K", row));
                    f.input(at("L:M", row));
                }
                f.calc(at("N:P", row), "=IF(" + at("J", row) + "=\"\",\"\",ROUND(" + at("J", row) + "*" +
                                           at("L", row) + ",2))");
                f.input(at("Q:R", row));
            }
        }
        return row;
    };
    int r = items(15, "一", "土建工程",
                  {{"基础工程", "m³", 0.35, 650},
                   {"主体结构工程", "m³", 0.45, 1450},
                   {"砌体工程", "m³", 0.25, 520},
                   {"屋面工程", "㎡", 0.3, 180},
                   {"门窗工程", "㎡", 0.18, 480},
                   {"楼地面工程", "㎡", 1, 120},
                   {"装饰工程", "㎡", 2.8, 95}}); // rows 16 to 43
    r = items(r, "二", "安装工程",
              {{"给排水工程", "㎡", 1, 45},
               {"电气工程", "㎡", 1, 85},
               {"消防工程", "㎡", 1, 40},
               {"暖通工程", "㎡", 1, 160}}); // row 44, items 45 to 60
    f.label("A61", "三", calc::HAlign::Center);
    f.heading("B61:M61", "建筑安装工程费用合计");
    f.calc("N61:P61", "=N15+N44");
    f.blank("Q61:R61");
    f.box("A14:R61");

    f.heading("A63:R63", "三、前期及其他费用");
    header(64, "费用名称", "计费基数（元）", "费率（%）", "");
    const std::pair<const char*, double> fees[] = {
        {"建设单位管理费", 1.2}, {"勘察设计费", 2.8},   {"工程监理费", 1.5},      {"招标代理费", 0.2},
        {"环境影响评价费", 0.1}, {"可行性研究费", 0.3}, {"城市基础设施配套费", 0}};
    r = 65;
    for (const auto& [name, rate] : fees) {
        f.label(at("A", r), std::to_string(r - 64), calc::HAlign::Center);
        f.label(at("B:E", r), name);
        f.calc(at("F:I", r), "=N61");
        f.figure(at("J:K", r), rate, "0.00");
        f.input(at("L:M", r));
        f.calc(at("N:P", r), "=ROUND(" + at("F", r) + "*" + at("J", r) + "/100,2)");
        f.input(at("Q:R", r));
        ++r;
    } // rows 65 to 71
    f.heading("B72:M72", "小计");
    f.blank("Q72:R72");
    f.calc("N72:P72", "=SUM(N65:N71)");
    f.box("A64:R72");

    f.heading("A74:R74", "四、资金成本");
    f.label("B75:E75", "建设工期（年）");
    f.figure("F75:I75", 1.5, "0.0");
    f.label("J75:M75", "贷款利率（%）");
    f.figure("N75:P75", 4.35, "0.00");
    f.blank("Q75:R75");
    f.label("B76:M76", "资金成本 =（建安费用 + 前期及其他费用）× 利率 × 工期 ÷ 2");
    f.calc("N76:P76", "=ROUND((N61+N72)*N75/100*F75/2,2)");
    f.blank("Q76:R76");
    f.box("A75:R76");

    f.heading("A78:R78", "五、重置全价");
    f.label("B79:M79", "重置全价（元）= 建安费用 + 前期及其他费用 + 资金成本");
    f.calc("N79:P79", "=ROUND(N61+N72+N76,0)");
    f.blank("Q79:R79");
    f.label("B80:M80", "重置单价（元/㎡）");
    f.calc("N80:P80", "=IF(ISNUMBER(F6),IF(F6>0,ROUND(N79/F6,2),0),0)");
    f.blank("Q80:R80");
    f.box("A79:R80");
    // Lower block from row 81: depreciation, value, notes and signatures down to row 105, so that
    // the whole form fills the one A3 page; rows 106 to 150 stay empty and do not print.
    f.heading("A82:R82", "六、成新率");
    f.label("B83:I83", "经济耐用年限（年）");
    f.calc("J83:M83", "=O11", "0");
    f.label("B84:I84", "已使用年限（年）");
    f.calc("J84:M84", "=O7", "0.0");
    f.label("B85:I85", "尚可使用年限（年）");
    f.calc("J85:M85", "=MAX(J83-J84,0)", "0.0");
    f.label("B86:I86", "年限法成新率（%）");
    f.calc("J86:M86", "=IF(J83>0,ROUND(J85/J83*100,0),0)", "0");
    f.label("B87:I87", "年限法权重");
    f.figure("J87:M87", 0.4, "0.00");
    for (int row = 83; row <= 87; ++row)
        f.blank(at("N:R", row));
    f.box("A83:R87");

    f.headings(88, {{"B:E", "勘察项目"}, {"F:I", "标准分"}, {"J:M", "评定分"}, {"N:R", "勘察情况"}});
    const std::pair<const char*, double> parts[] = {{"结构部分", 40}, {"装修部分", 30}, {"设备部分", 30}};
    r = 89;
    for (const auto& [name, full] : parts) {
        f.label(at("B:E", r), name);
        f.figure(at("F:I", r), full, "0");
        f.figure(at("J:M", r), full * 0.8, "0");
        f.input(at("N:R", r));
        ++r;
    } // rows 89 to 91
    f.heading("B92:E92", "合计");
    f.calc("F92:I92", "=SUM(F89:F91)", "0");
    f.calc("J92:M92", "=SUM(J89:J91)", "0");
    f.label("B93:I93", "勘察成新率（%）");
    f.calc("J93:M93", "=J92", "0");
    f.label("B94:I94", "勘察法权重");
    f.figure("J94:M94", 0.6, "0.00");
    f.label("B95:I95", "综合成新率（%）");
    f.calc("J95:M95", "=ROUND(J86*J87+J93*J94,0)", "0");
    f.blank("N92:R92");
    for (int row = 93; row <= 95; ++row)
        f.blank(at("N:R", row));
    f.box("A88:R95");

    f.heading("A96:R96", "七、评估值");
    f.label("B97:I97", "重置全价（元）");
    f.calc("J97:P97", "=N79");
    f.label("B98:I98", "综合成新率（%）");
    f.calc("J98:P98", "=J95", "0");
    f.label("B99:I99", "评估值（元）");
    f.calc("J99:P99", "=ROUND(J97*J98/100,0)");
    for (int row = 97; row <= 99; ++row)
        f.blank(at("Q:R", row));
    f.box("A97:R99");

    f.label("A100:R100",
            "说明：1. 工程量按建筑面积及同类建筑的经验指标估算，评估人员应根据图纸及现场勘察核实修正。");
    f.label("A101:R101", "      2. 单价参照评估基准日当地建设工程造价信息及市场价格确定。");
    f.label("A102:R102", "      3. 前期及其他费用按当地有关部门规定的收费标准计取。");
    f.signatures("A104:E104", "J104:N104", "A105:E105");
    setFormGeometry(f, {.uniformHeight = 12.75,
                        .widths = {4.38, 7.63, 9.63, 4.38, 9.88, 1.75, 3.38, 3.38, 2.5, 4.63, 7.13, 7.13,
                                   2.88, 6.63, 3.25, 2.13, 2.5, 6.13},
                        .rows = 150,
                        .heights = {}});
}

// 45 rows at 16 pt (row 2 22.5, row 7 23.25), columns A to G.
void buildBuildingReplacementCostForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 10);
    f.title("A2:G2", "房屋建筑物重置成本测算表", 16);
    f.input("A4:E4");                                            // the appraised entity
    f.input("F4:G4", InputFormat::General, calc::HAlign::Right); // the base date
    f.field("A5:B5", "序号", "C5");
    f.field("D5", "名称", "E5");
    f.field("F5", "结构", "G5");
    f.field("A6:B6", "权证编号", "C6", InputFormat::Text);
    f.field("D6", "建成年月", "E6");
    f.field("F6", "建筑面积（㎡）", "G6");
    f.box("A5:G6");

    f.headings(7, {{"A", "序号"},
                   {"B:C", "项目"},
                   {"D", "单位"},
                   {"E", "计算说明"},
                   {"F", "参数"},
                   {"G", "金额（元）"}});
    auto line = [&](int r, const char* no, const char* item, const char* unit, const char* how) {
        f.label(at("A", r), no, calc::HAlign::Center);
        f.label(at("B:C", r), item);
        f.label(at("D", r), unit, calc::HAlign::Center);
        f.label(at("E", r), how);
    };
    line(8, "1", "建安工程造价", "元/㎡", "单方造价×建筑面积");
    f.figure("F8", 2200, kAmount);
    f.calc("G8", "=IF(ISNUMBER(G6),ROUND(F8*G6,2),0)");
    line(9, "2", "前期及其他费用", "%", "建安造价×费率");
    f.figure("F9", 8.5, "0.00");
    f.calc("G9", "=ROUND(G8*F9/100,2)");
    line(10, "3", "资金成本", "%", "(1+2)×利率×工期÷2");
    f.figure("F10", 4.35, "0.00");
    f.calc("G10", "=ROUND((G8+G9)*F10/100*F11/2,2)");
    line(11, "", "  其中：建设工期", "年", "");
    f.figure("F11", 1, "0.0");
    line(12, "4", "开发利润", "%", "(1+2)×利润率");
    f.figure("F12", 5, "0.00");
    f.calc("G12", "=ROUND((G8+G9)*F12/100,2)");
    line(13, "5", "重置全价", "元", "1+2+3+4");
    f.calc("G13", "=ROUND(G8+G9+G10+G12,0)");
    line(14, "6", "重置单价", "元/㎡", "5÷建筑面积");
    f.calc("G14", "=IF(ISNUMBER(G6),IF(G6>0,ROUND(G13/G6,2),0),0)");
    line(15, "7", "评估基准年", "年", "取自评估基准日");
    f.calc("F15", "=" + baseYearOf("F4"), "0");
    line(16, "8", "经济耐用年限", "年", "");
    f.figure("F16", 50, "0");
    line(17, "9", "已使用年限", "年", "建成至基准日");
    f.calc("F17", "=IF(ISNUMBER(E6),MAX(F15-IF(E6>3000,YEAR(E6),E6),0),0)", "0");
    line(18, "10", "年限法成新率", "%", "尚可使用年限÷经济耐用年限");
    f.calc("F18", "=IF(F16>0,ROUND(MAX(F16-F17,0)/F16,4),0)", kRate);
    line(19, "11", "勘察成新率", "%", "现场勘察打分");
    f.figure("F19", 0.8, kRate);
    line(20, "12", "综合成新率", "%", "年限法×40%＋勘察×60%");
    f.calc("F20", "=ROUND(F18*0.4+F19*0.6,4)", kRate);
    // Lower block from row 21.
    line(21, "13", "评估值", "元", "重置全价×综合成新率");
    f.calc("G21", "=ROUND(G13*F20,0)");
    f.box("A7:G21");
    f.label("A23:G23", "说明：单方造价参照评估基准日当地同类结构建筑的造价指标，评估人员应据实修正。");
    f.signatures("A40:C40", "E40:F40", "A42:C42");
    setFormGeometry(f, {.uniformHeight = 16,
                        .widths = {4.25, 7.38, 18.5, 7.25, 17.5, 12.25, 12.5},
                        .rows = 45,
                        .heights = {{2, 22.5}, {7, 23.25}}});
}

// 35 rows at 21 pt (row 2 23.25, row 6 a 2 pt rule), columns A to J; the book net value arrives
// in F17 of the lower block.
void buildRealEstateIncomeForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.titleLines(2, "J", "房地产收益法评估测算表", 16);
    f.field("A5:B5", "名称", "C5:F5");
    f.label("G5", "序号", calc::HAlign::Right);
    f.input("H5");
    f.headings(
        7,
        {{"A", "序号"}, {"B:E", "项目"}, {"F:G", "计算依据"}, {"H", "参数"}, {"I", "金额"}, {"J", "备注"}});
    auto line = [&](int r, const char* no, const char* item, const char* how) {
        f.label(at("A", r), no, calc::HAlign::Center);
        f.label(at("B:E", r), item);
        f.label(at("F:G", r), how);
    };
    line(8, "1", "建筑面积（㎡）", "");
    f.input("I8", InputFormat::General, calc::HAlign::Right);
    line(9, "2", "月租金（元/㎡·月）", "市场租金");
    f.figure("H9", 35, kAmount);
    line(10, "3", "年租金收入（元）", "1×2×12");
    f.calc("I10", "=IF(ISNUMBER(I8),ROUND(I8*H9*12,2),0)");
    line(11, "4", "空置及租金损失（元）", "3×损失率");
    f.figure("H11", 0.1, kRate);
    f.calc("I11", "=ROUND(I10*H11,2)");
    line(12, "5", "有效毛收入（元）", "3－4");
    f.calc("I12", "=I10-I11");
    line(13, "6", "运营费用（元）", "①＋②＋③");
    f.calc("I13", "=SUM(I14:I16)");
    // Lower block from row 14.
    line(14, "①", "  管理费", "5×费率");
    f.figure("H14", 0.03, kRate);
    f.calc("I14", "=ROUND(I12*H14,2)");
    line(15, "②", "  维修费", "5×费率");
    f.figure("H15", 0.02, kRate);
    f.calc("I15", "=ROUND(I12*H15,2)");
    line(16, "③", "  保险费及税费", "5×费率");
    f.figure("H16", 0.122, kRate);
    f.calc("I16", "=ROUND(I12*H16,2)");
    f.label("A17", "7", calc::HAlign::Center);
    f.field("B17:E17", "账面净值（元）", "F17:G17", InputFormat::Amount, calc::HAlign::Right);
    line(18, "8", "年净收益 a（元）", "5－6");
    f.calc("I18", "=I12-I13");
    line(19, "9", "报酬率 r", "累加法");
    f.figure("H19", 0.06, kRate);
    line(20, "10", "收益年限 n（年）", "剩余年限");
    f.figure("H20", 40, "0");
    line(21, "11", "收益价格（元）", "有限年期公式");
    f.calc("I21", "=IF(H19>0,ROUND(I18/H19*(1-1/(1+H19)^H20),0),0)", "#,##0");
    line(22, "12", "评估值（元）", "");
    f.calc("I22", "=I21", "#,##0");
    line(23, "13", "增值额（元）", "12－7");
    f.calc("I23", "=IF(ISNUMBER(F17),I22-F17,\"\")", "#,##0");
    line(24, "14", "增值率", "13÷7");
    f.calc("I24", "=IF(ISNUMBER(F17),IF(F17<>0,ROUND((I22-F17)/F17,4),\"\"),\"\")", kRate);
    f.box("A7:J24");
    f.label("A26:J26", "说明：1. 租金参照评估基准日同类房地产的市场租金，报酬率按安全利率加风险调整值确定。");
    f.label("A27:J27", "      2. 收益价格 = a÷r×[1－1÷(1＋r)^n]。");
    f.signatures("A32:C32", "F32:H32", "A34:C34");
    setFormGeometry(f, {.uniformHeight = 21,
                        .widths = {4.13, 3.63, 11, 6.5, 6.63, 6.63, 6.63, 9.75, 10.25, 8.38},
                        .rows = 35,
                        .heights = {{2, 23.25}, {5, 21}, {6, 2}}});
}

// 54 rows at 13 pt (row 1 18.75, rows 42 and 43 16.5), columns A to K. Forms follow one another
// every 53 rows, so row 54 of each form but the last lies under the next one: it stays empty.
void buildRealEstateCostForm(calc::Workbook& wb, calc::Sheet& sheet)
{
    FormWriter f(wb, sheet, 9);
    f.title("A1:K1", "房地产成本法计算表", 14);
    f.input("F2:K2", InputFormat::General, calc::HAlign::Right); // the base date
    f.input("A3:K3");                                            // the appraised entity
    f.field("A4:D4", "建筑物名称", "E4:K4");
    f.field("A5:D5", "坐落", "E5:K5");
    f.field("A6:D6", "建筑面积（㎡）", "E6:G6");
    f.field("H6", "结构", "I6:K6");
    f.field("A7:D7", "建成年份", "E7:G7");
    f.label("H7", "评估基准年");
    f.calc("I7:K7", "=" + baseYearOf("F2"), "0");
    f.box("A4:K7");

    f.headings(8, {{"A", "序号"},
                   {"B:E", "项目"},
                   {"F:G", "计算依据"},
                   {"H", "费率"},
                   {"I", "单价(元/㎡)"},
                   {"J:K", "金额（元）"}});
    auto line = [&](int r, const char* no, const char* item, const char* how) {
        f.label(at("A", r), no, calc::HAlign::Center);
        f.label(at("B:E", r), item);
        f.label(at("F:G", r), how);
        f.calc(at("J:K", r), "=IF(ISNUMBER(E6),ROUND(" + at("I", r) + "*E6,2),0)");
    };
    line(9, "一", "土地取得成本", "市场比较");
    f.figure("I9", 800, kAmount);
    line(10, "二", "开发成本", "1～4之和");
    f.calc("I10", "=SUM(I11:I14)");
    const std::pair<const char*, double> costs[] = {{"  1.勘察设计和前期工程费", 80},
                                                    {"  2.建筑安装工程费", 1800},
                                                    {"  3.基础设施建设费", 150},
                                                    {"  4.公共配套设施建设费", 60}};
    int r = 11;
    for (const auto& [name, price] : costs) {
        line(r, "", name, "");
        f.figure(at("I", r), price, kAmount);
        ++r;
    }
    line(15, "三", "管理费用", "(一＋二)×费率");
    f.figure("H15", 0.03, kRate);
    f.calc("I15", "=ROUND((I9+I10)*H15,2)");
    line(16, "四", "销售费用", "(一＋二＋三)×费率");
    f.figure("H16", 0.02, kRate);
    f.calc("I16", "=ROUND((I9+I10+I15)*H16,2)");
    line(17, "五", "投资利息", "(一～四)×利率÷2");
    f.figure("H17", 0.0435, kRate);
    f.calc("I17", "=ROUND((I9+I10+I15+I16)*H17/2,2)");
    line(18, "六", "销售税费", "(一～五)×税费率");
    f.figure("H18", 0.0565, kRate);
    f.calc("I18", "=ROUND((I9+I10+I15+I16+I17)*H18,2)");
    line(19, "七", "开发利润", "(一＋二＋三)×利润率");
    f.figure("H19", 0.15, kRate);
    f.calc("I19", "=ROUND((I9+I10+I15)*H19,2)");
    line(20, "八", "重置价格", "一～七之和");
    f.calc("I20", "=ROUND(I9+I10+I15+I16+I17+I18+I19,2)");
    f.box("A8:K20");

    f.heading("A22:K22", "成新率及评估值");
    f.label("B23:G23", "经济耐用年限（年）");
    f.figure("I23", 60, "0");
    f.label("B24:G24", "已使用年限（年）");
    f.calc("I24", "=IF(ISNUMBER(E7),MAX(I7-IF(E7>3000,YEAR(E7),E7),0),0)", "0");
    f.label("B25:G25", "年限法成新率");
    f.calc("I25", "=IF(I23>0,ROUND(MAX(I23-I24,0)/I23,4),0)", kRate);
    f.label("B26:G26", "勘察成新率");
    f.figure("I26", 0.8, kRate);
    f.label("B27:G27", "综合成新率（年限法40%，勘察60%）");
    f.calc("I27", "=ROUND(I25*0.4+I26*0.6,4)", kRate);
    f.label("B28:G28", "评估值（元）");
    f.calc("J28:K28", "=ROUND(J20*I27,0)");
    f.label("B29:G29", "评估单价（元/㎡）");
    f.calc("J29:K29", "=IF(ISNUMBER(E6),IF(E6>0,ROUND(J28/E6,2),0),0)");
    f.box("A23:K29");
    // Lower block from row 36.
    f.label("A37:K37", "说明：1. 土地取得成本参照评估基准日当地同类用地的市场价格。");
    f.label("A38:K38", "      2. 建筑安装工程费参照当地建设工程造价信息，评估人员应据实修正。");
    f.signatures("A42:D42", "G42:H42", "A43:D43");
    setFormGeometry(f, {.uniformHeight = 13,
                        .widths = {3, 8.38, 4.13, 4.75, 6.63, 6.75, 7.5, 8.38, 8.38, 8.75, 11.63},
                        .rows = 54,
                        .heights = {{1, 18.75}, {42, 16.5}, {43, 16.5}}});
}

} // namespace templates
