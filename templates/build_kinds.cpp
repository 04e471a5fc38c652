// The sheets of the other template kinds: the fixed-format working sheets of the income and
// market templates, the summary project's consolidation sheets, the letters workbook and the
// document checklist.
#include "templates/detail_table.h"
#include "templates/other_sheets.h"
#include "templates/settings_sheets.h"
#include "templates/sheet_writer.h"
#include "templates/summary_lines.h"

#include <string>

namespace templates {

namespace {

constexpr int kSourceColumns = 100; // D … CY: one column per consolidated branch

void setPortrait(calc::Sheet& sheet, const calc::Range& area)
{
    auto& ps = sheet.pageSetup();
    ps.orientation = calc::Orientation::Portrait;
    ps.paperSize = calc::kPaperA4;
    ps.printArea = {area};
    ps.centerHorizontally = true;
}

// Rows 8–61: the 31 asset and 23 liability lines, with their 行次 and labels.
void writeLineLabels(SheetWriter& w)
{
    int r = 8;
    for (auto lines : {assetLines(), liabilityLines()})
        for (const auto& l : lines) {
            w.number({r, 1}, r - 7);
            w.text({r, 2}, l.label);
            ++r;
        }
}

} // namespace

void buildFixedSheet(calc::Workbook& wb, calc::Sheet& sheet, const TableEntry& e, bool partyLines)
{
    SheetWriter w(wb, sheet);
    w.text("A2", e.title);
    w.merge("A2:J2");
    w.format("A2:J2", titleStyle);
    w.text("A6", "项      目");
    w.merge("A6:A7");
    w.text("B6", "历史年度");
    w.merge("B6:D6");
    w.text("E6", "预测年度");
    w.merge("E6:I6");
    w.text("J6", "永续期");
    w.merge("J6:J7");
    const char* years[] = {"前三年", "前二年", "前一年", "第一年", "第二年", "第三年", "第四年", "第五年"};
    for (int i = 0; i < 8; ++i)
        w.text({7, 2 + i}, years[i]);
    w.format("A6:J7", headingStyle);
    w.format("A8:J40", [](calc::Style& s) {
        bodyFont(s);
        s.locked = false;
    });
    w.format("B8:J40", amountStyle);
    w.grid(areaAt("A6:J40"));
    w.width(1, 28);
    for (int c = 2; c <= 10; ++c)
        w.width(c, 13);
    w.rowHeight(2, 2, height::kTitle);
    w.rowHeight(3, 5, height::kHeaderSpace);
    setTablePageSetup(sheet, e.tableNo, true);
    sheet.pageSetup().printArea = {areaAt("A8:J40")};
    fitToOnePage(sheet);
    if (partyLines) writeOwnPartyLines(wb, sheet, e, 10);
    sheet.view().displayGridlines = false;
    protectWithOptions(sheet);
}

void buildSummaryProjectSheets(calc::Workbook& wb, const TableList&)
{
    // 参数: the source list of rows 100–199 stays empty; Q and R give each source's external
    // reference prefix, S flags a source whose file or sheet is missing, H99 sums the flags up.
    auto& params = *wb.findSheet(kParameterSheet);
    params.protection().unprotect(kSheetPassword);
    {
        SheetWriter w(wb, params);
        for (int k = 1; k <= 100; ++k) {
            const auto src = std::to_string(99 + k);
            // Apostrophes in the folder or file name are doubled inside the quoted sheet reference.
            const std::string folder = "SUBSTITUTE(N" + src + ",\"'\",\"''\")";
            const std::string file = "SUBSTITUTE(O" + src + ",\"'\",\"''\")";
            const std::string head = "=IF(H" + src + "=\"\",0,\"='\"&" + folder + "&\"/[\"&" + file + "&\"]";
            w.formula({k, 17}, head + "分类汇总1'!\")", calc::Notation::A1, office::Variant(0.0));
            w.formula({k, 18}, head + "分类汇总2'!\")", calc::Notation::A1, office::Variant(0.0));
            w.formula({99 + k, 19},
                      "=IF(H" + src + "=\"\",\"\",IF(ISERROR(INDIRECT(\"'\"&" + folder + "&\"/[\"&" + file +
                          "&\"]分类汇总1'!A1\")),1,\"\"))",
                      calc::Notation::A1, office::Variant(""));
        }
        w.formula("H99", "=IF(COUNT(S100:S199)>0,\"数据源缺失\",\"\")", calc::Notation::A1,
                  office::Variant(""));
        w.hideColumns(17, 19);
    }
    params.protection().protect(kSheetPassword, calc::SheetProtectionOptions{});

    for (const char* name : {"分类汇总-账面", "分类汇总-评估"}) {
        auto& sheet = *wb.findSheet(name);
        SheetWriter w(wb, sheet);
        w.text("A2", name == std::string_view("分类汇总-账面") ? "资产评估结果分类汇总表（账面价值）"
                                                               : "资产评估结果分类汇总表（评估价值）");
        w.text("A7", "行次");
        w.text("B7", "项      目");
        w.text("C7", "合计");
        for (int k = 1; k <= kSourceColumns; ++k)
            w.text({7, 3 + k}, "分支" + std::to_string(k));
        w.format(calc::Range{7, 1, 7, 3 + kSourceColumns}, headingStyle);
        writeLineLabels(w);
        for (int r = 8; r <= 61; ++r)
            w.formula({r, 3}, "=SUM(D" + std::to_string(r) + ":CY" + std::to_string(r) + ")",
                      calc::Notation::A1, office::Variant(0.0));
        w.format(calc::Range{8, 3, 61, 3 + kSourceColumns}, amountStyle);
        // The lower block is written by the consolidation without unprotecting.
        w.format(calc::Range{39, 4, 61, 3 + kSourceColumns}, [](calc::Style& s) { s.locked = false; });
        w.width(2, 26);
        protectPasswordOnly(sheet);
    }

    auto& total = *wb.findSheet("汇 总");
    SheetWriter w(wb, total);
    w.text("A2", "资产评估结果汇总表");
    w.merge("A2:F2");
    w.format("A2:F2", titleStyle);
    const std::pair<const char*, const char*> headings[] = {{"A7", "行次"},     {"B7", "项      目"},
                                                            {"C7", "账面价值"}, {"D7", "评估价值"},
                                                            {"E7", "增减值"},   {"F7", "增值率%"}};
    for (const auto& [a1, h] : headings)
        w.text(a1, h);
    w.format("A7:F7", headingStyle);
    writeLineLabels(w);
    for (int r = 8; r <= 61; ++r) {
        const auto rs = std::to_string(r);
        w.formula({r, 3}, "='分类汇总-账面'!C" + rs, calc::Notation::A1, office::Variant(0.0));
        w.formula({r, 4}, "='分类汇总-评估'!C" + rs, calc::Notation::A1, office::Variant(0.0));
        writeChangeFormulas(w, r);
    }
    w.format("C8:E61", amountStyle);
    w.format("F8:F61", [](calc::Style& s) { s.numberFormat = "0.00"; });
    w.grid(areaAt("A7:F61"));
    w.width(2, 26);
    for (int c = 3; c <= 6; ++c)
        w.width(c, 16);
    setPortrait(total, areaAt("A7:F61"));
    fitToOnePage(total);
    protectWithOptions(total);
}

void buildLetterSheets(calc::Workbook& wb)
{
    auto& params = *wb.findSheet(kParameterSheet);
    {
        SheetWriter w(wb, params);
        w.text("G3", "基本参数");
        w.merge("G3:H3");
        w.format("G3:H3", headingStyle);
        const char* labels[] = {"被评估单位：", "评估基准日：", "评估机构：", "联系人：",
                                "联系电话：",   "传真：",       "通讯地址：", "邮政编码："};
        for (int i = 0; i < 8; ++i)
            w.text({5 + i, 7}, labels[i]);
        w.format("H5:H12", [](calc::Style& s) { s.locked = false; });
        w.format("H6", [](calc::Style& s) { s.numberFormat = "yyyy年m月d日"; });
        w.format("H7:H12", [](calc::Style& s) { s.numberFormat = calc::kTextFormat; });
        w.grid(areaAt("G5:H12"));
        w.width(7, 14);
        w.width(8, 36);
        protectWithOptions(params);
    }

    auto& info = wb.addSheet(-1, "函证信息");
    {
        SheetWriter w(wb, info);
        w.text("A1", "企业往来询证函—函证信息");
        w.merge("A1:I1");
        w.format("A1:I1", titleStyle);
        const char* headings[] = {"函证编号", "选中",           "函证单位名称",
                                  "截止日期", "贵公司欠本公司", "本公司欠贵公司",
                                  "款项性质", "备注",           "其他事项（函第13行）"};
        for (int i = 0; i < 9; ++i)
            w.text({2, 1 + i}, headings[i]);
        w.format("A2:I2", headingStyle);
        w.number("A3", 1);
        w.text("F3", "发函份数：");
        w.formula("G3", "=COUNTIF(B4:B30003,\"√\")", calc::Notation::A1, office::Variant(0.0));
        w.format("A3", [](calc::Style& s) { s.locked = false; });
        w.format("A4:I30003", [](calc::Style& s) { s.locked = false; });
        w.format("D4:D30003", [](calc::Style& s) { s.numberFormat = "yyyy-mm-dd"; });
        w.format("E4:F30003", [](calc::Style& s) { s.numberFormat = "#,##0.00"; });
        const double widths[] = {8, 5, 30, 11, 14, 14, 12, 12, 30};
        for (int i = 0; i < 9; ++i)
            w.width(1 + i, widths[i]);
        info.view().selection = {areaAt("C4")};
        info.view().activeCell = cellAt("C4");
        protectWithOptions(info);
    }

    // 询证: the letter model, copied block by block for each letter; left unprotected.
    auto& model = wb.addSheet(-1, "询证");
    {
        SheetWriter w(wb, model);
        w.text("E1", "  发函编号：");
        w.text("A2", "企业询证函");
        w.merge("A2:E2");
        w.format("A2:E2", titleStyle);
        w.text("A4", "致：");
        // The appraisal firm of 参数 (H7) is named where the letter speaks of it.
        const std::string firm = "\"&参数!$H$7&\"";
        w.formula("A5",
                  "=\"本公司聘请的资产评估机构" + firm +
                      "正在对本公司进行资产评估。按照评估准则的要求，应当询证本公司与贵公司的往来账项等事项。"
                      "下列数据出自本公司账簿记录，如与贵公司记录相符，请在本函下端“信息证明无误”处签章证明；"
                      "如有不符，请在“信息不符”处列明不符金额。回函请直接寄至本公司聘请的资产评估机构" +
                      firm + "。\"",
                  calc::Notation::A1, office::Variant(""));
        w.merge("A5:E5");
        w.format("A5:E5", [](calc::Style& s) {
            s.alignment.wrapText = true;
            s.alignment.vertical = calc::VAlign::Top;
        });
        const char* heading[] = {"截止日期", "贵公司欠本公司", "本公司欠贵公司", "款项性质", "备注"};
        for (int i = 0; i < 5; ++i)
            w.text({10, 1 + i}, heading[i]);
        w.format("A10:E10", headingStyle);
        w.format("A11", [](calc::Style& s) { s.numberFormat = "yyyy年m月d日"; });
        w.format("B11:C11", [](calc::Style& s) { s.numberFormat = "#,##0.00\" 元\""; });
        w.grid(areaAt("A10:E11"));
        w.merge("A13:E13");
        w.formula("A14", "=\"回函地址：\"&参数!$H$11&\"  邮编：\"&参数!$H$12", calc::Notation::A1,
                  office::Variant(""));
        w.formula("A15", "=\"联系人：\"&参数!$H$8&\"  电话：\"&参数!$H$9&\"  传真：\"&参数!$H$10",
                  calc::Notation::A1, office::Variant(""));
        w.merge("A15:C15");
        w.format("A15:C15", [](calc::Style& s) {
            s.alignment.wrapText = true;
            s.alignment.vertical = calc::VAlign::Top;
        });
        // The issuer: the appraised entity of 参数 (H5), its seal and the date.
        w.formula("D15", "=参数!$H$5&\"\n（盖章）\n年    月    日\"", calc::Notation::A1,
                  office::Variant(""));
        w.merge("D15:E15");
        w.format("D15:E15", [](calc::Style& s) {
            s.alignment.wrapText = true;
            s.alignment.horizontal = calc::HAlign::Center;
            s.alignment.vertical = calc::VAlign::Bottom;
        });
        w.text("A17", "1．信息证明无误");
        w.text("D17", "2．信息不符");
        w.merge("A17:C17");
        w.merge("D17:E17");
        w.box(areaAt("A17:C17"));
        w.box(areaAt("D17:E17"));
        w.rowHeight(5, 5, 81);
        w.rowHeight(13, 13, 68.25);
        w.rowHeight(14, 14, 30.57);
        w.rowHeight(15, 15, 96.75);
        w.rowHeight(17, 17, 150);
        wb.setVisibility(model.id(), calc::Visibility::Hidden);
    }

    // The output: each letter on a page of its own, cut by the manual break the generation puts
    // under it. No print area, so that every letter prints, and a zoom at which the letter's five
    // columns (the widths the generation sets) fit the page's width.
    auto& output = wb.addSheet(-1, "往来询证函");
    {
        SheetWriter w(wb, output);
        const double widths[] = {19.63, 14.75, 14.75, 12.5, 18.5};
        for (int i = 0; i < 5; ++i)
            w.width(1 + i, widths[i]);
        auto& ps = output.pageSetup();
        ps.orientation = calc::Orientation::Portrait;
        ps.paperSize = calc::kPaperA4;
        ps.leftMargin = ps.rightMargin = 1.5 * 72 / 2.54;
        ps.centerHorizontally = true;
        ps.zoom = zoomForWidth(output, 5);
    }
}

void buildChecklistSheet(calc::Workbook& wb, calc::Sheet& sheet)
{
    SheetWriter w(wb, sheet);
    w.text("A1", "资产评估资料清单");
    w.merge("A1:E1");
    w.format("A1:E1", titleStyle);
    const char* headings[] = {"序号", "资料名称", "份数", "提供情况（√）", "备注"};
    for (int i = 0; i < 5; ++i)
        w.text({2, 1 + i}, headings[i]);
    w.format("A2:E2", headingStyle);
    struct Group
    {
        const char* title;
        std::initializer_list<const char*> items;
    };
    const Group groups[] = {
        {"一、基本资料", {"营业执照", "章程", "产权登记", "验资报告", "审计报告及报表", "科目余额表"}},
        {"二、清查申报资料", {"申报明细表"}},
        {"三、房屋建筑物", {"不动产权证", "竣工决算", "图纸"}},
        {"四、机器设备", {"购置合同", "发票", "技术资料"}},
        {"五、车辆", {"行驶证"}},
        {"六、土地及无形资产", {"土地证", "出让合同", "专利及商标证书"}},
        {"七、长期投资", {"投资协议", "被投资单位报表"}},
        {"八、负债", {"借款合同"}},
        {"九、其他", {}},
    };
    int r = 3;
    for (const auto& g : groups) {
        w.text({r, 1}, g.title);
        w.merge(calc::Range{r, 1, r, 5});
        w.format(calc::Range{r, 1, r, 5}, [](calc::Style& s) { s.font.bold = true; });
        ++r;
        int n = 0;
        for (const char* item : g.items) {
            w.number({r, 1}, ++n);
            w.text({r, 2}, item);
            ++r;
        }
    }
    w.grid(calc::Range{2, 1, r - 1, 5});
    const double widths[] = {6, 30, 8, 14, 20};
    for (int i = 0; i < 5; ++i)
        w.width(1 + i, widths[i]);
    setPortrait(sheet, calc::Range{1, 1, r - 1, 5});
}

} // namespace templates
