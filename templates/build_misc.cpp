// 目录, 资产减值准备 and 评估分析.
#include "templates/detail_table.h"
#include "templates/other_sheets.h"
#include "templates/sheet_writer.h"

#include <string>

namespace templates {

void buildContentsSheet(calc::Workbook& wb, calc::Sheet& sheet, std::string_view title)
{
    SheetWriter w(wb, sheet);
    w.text("B1", title);
    w.merge("B1:D1");
    w.format("B1:D1", titleStyle);
    w.rowHeight(1, 1, 30);
    // Column B numbers the lines the program writes into C2:D100; the list area itself stays
    // empty and without inside borders (the program clears it before each build).
    for (int r = 2; r <= 100; ++r) {
        const auto rs = std::to_string(r);
        w.formula({r, 2}, "=IF(C" + rs + "=\"\",\"\",ROW()-1)", calc::Notation::A1, office::Variant(""));
    }
    w.format("B2:D100", [](calc::Style& s) {
        s.font.name = "宋体";
        s.font.size = 11;
    });
    w.format("B2:B100", [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Center; });
    w.format("D2:D100", [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Right; });
    w.rowHeight(2, 100, 20);
    w.width(1, 2);
    w.width(2, 6);
    w.width(3, 60);
    w.width(4, 8);

    auto& ps = sheet.pageSetup();
    ps.orientation = calc::Orientation::Portrait;
    ps.paperSize = calc::kPaperA4;
    ps.titleRows = std::pair{1, 1};
    ps.printArea = {areaAt("B2:D2")};
    ps.centerHorizontally = true;
    sheet.view().displayGridlines = false;
    protectWithOptions(sheet);
}

void buildProvisionSheet(calc::Workbook& wb, calc::Sheet& sheet, const TableEntry& e)
{
    SheetWriter w(wb, sheet);
    static constexpr std::string_view kItems[] = {"应收票据坏账准备",
                                                  "应收账款坏账准备",
                                                  "预付账款坏账准备",
                                                  "应收利息坏账准备",
                                                  "应收股利坏账准备",
                                                  "其他应收款坏账准备",
                                                  "存货跌价准备",
                                                  "一年内到期的非流动资产减值准备",
                                                  "其他流动资产减值准备",
                                                  "可供出售金融资产减值准备",
                                                  "持有至到期投资减值准备",
                                                  "长期应收款坏账准备",
                                                  "长期股权投资减值准备",
                                                  "小计",
                                                  "投资性房地产减值准备",
                                                  "固定资产减值准备—房屋建筑物类",
                                                  "固定资产减值准备—机器设备",
                                                  "固定资产减值准备—车辆",
                                                  "固定资产减值准备—电子设备",
                                                  "在建工程减值准备",
                                                  "工程物资减值准备",
                                                  "生产性生物资产减值准备",
                                                  "油气资产减值准备",
                                                  "无形资产减值准备",
                                                  "商誉减值准备",
                                                  "开发支出减值准备",
                                                  "其他非流动资产减值准备",
                                                  "小计",
                                                  "合计"};

    w.text("A2", e.title);
    w.merge("A2:G2");
    w.format("A2:G2", titleStyle);
    const std::pair<const char*, const char*> headings[] = {
        {"A6", "序号"},   {"B6", "项      目"}, {"C6", "账面价值"}, {"D6", "评估价值"},
        {"E6", "增减值"}, {"F6", "增值率%"},    {"G6", "备注"}};
    for (const auto& [a1, h] : headings) {
        w.text(a1, h);
        const std::string col(a1, 1);
        w.merge(col + "6:" + col + "7");
    }
    w.format("A6:G7", headingStyle);

    const int first = kProvisionFirst, last = kProvisionLast;
    w.format(calc::Range{first, 1, last, 7}, [](calc::Style& s) {
        bodyFont(s);
        s.alignment.vertical = calc::VAlign::Center;
    });
    w.format(calc::Range{first, 3, last, 5}, amountStyle);
    w.format(calc::Range{first, 6, last, 6}, [](calc::Style& s) { s.numberFormat = "0.00"; });
    int serial = 0;
    for (int r = first; r <= last; ++r) {
        const auto label = kItems[r - first];
        const auto rs = std::to_string(r);
        w.text({r, 2}, label);
        if (label == "小计" || label == "合计") {
            auto sum = [&](const char* col) {
                if (r == 21 || r == 35) {
                    const int a = r == 21 ? 8 : 22, b = r == 21 ? 20 : 34;
                    return "=SUM(" + std::string(col) + std::to_string(a) + ":" + col + std::to_string(b) +
                           ")";
                }
                return "=" + std::string(col) + "21+" + col + "35";
            };
            w.formula({r, 3}, sum("C"), calc::Notation::A1, office::Variant(0.0));
            w.formula({r, 4}, sum("D"), calc::Notation::A1, office::Variant(0.0));
            w.format(calc::Range{r, 2, r, 2},
                     [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Center; });
        } else {
            w.number({r, 1}, ++serial);
        }
        writeChangeFormulas(w, r);
    }
    // The four input blocks, written by the conversion and the transfers while protected.
    for (const char* a1 : {"C8:D20", "G8:G20", "C22:D34", "G22:G34"})
        w.format(a1, [](calc::Style& s) { s.locked = false; });
    w.grid(calc::Range{6, 1, last, 7});

    w.widths({{1, 5}, {2, 32}, {3, 15}, {4, 15}, {5, 15}, {6, 9}, {7, 12}});
    finishPrintedSheet(w, e.tableNo, calc::Range{first, 1, last, 7}, 14.5);
}

void buildAgingSheet(calc::Workbook& wb, calc::Sheet& sheet)
{
    SheetWriter w(wb, sheet);
    w.text("A1", "账龄分析表");
    w.merge("A1:E1"); // the aging analysis writes the title into A1, the merge's own cell
    w.format("A1:E1", titleStyle);
    w.format("A1", [](calc::Style& s) { s.locked = false; });
    w.formula("A2", "=参数!G6&TEXT(参数!H6,\"yyyy年m月d日\")", calc::Notation::A1, office::Variant(""));
    w.merge("A2:E2");
    const std::pair<const char*, const char*> headings[] = {
        {"A3", "账龄"}, {"B3", "笔数"}, {"C3", "笔数占比%"}, {"D3", "金额"}, {"E3", "金额占比%"}};
    for (const auto& [a1, h] : headings)
        w.text(a1, h);
    w.format("A3:E3", headingStyle);
    static constexpr std::string_view kBands[] = {"1年以内", "1-2年", "2-3年", "3-4年", "4-5年", "5年以上"};
    for (int i = 0; i < 6; ++i) {
        const int r = 4 + i;
        const auto rs = std::to_string(r);
        w.text({r, 1}, kBands[i]);
        w.formula({r, 3}, "=IF(N(B$10)=0,\"\",ROUND(N(B" + rs + ")/B$10*100,2))", calc::Notation::A1,
                  office::Variant(""));
        w.formula({r, 5}, "=IF(N(D$10)=0,\"\",ROUND(N(D" + rs + ")/D$10*100,2))", calc::Notation::A1,
                  office::Variant(""));
    }
    w.text("A10", "合计");
    w.formula("B10", "=SUM(B4:B9)", calc::Notation::A1, office::Variant(0.0));
    w.formula("D10", "=SUM(D4:D9)", calc::Notation::A1, office::Variant(0.0));
    w.format("B4:B10", [](calc::Style& s) { s.numberFormat = "0"; });
    w.format("D4:D10", [](calc::Style& s) { s.numberFormat = "#,##0.00"; });
    w.format("C4:C9", [](calc::Style& s) { s.numberFormat = "0.00"; });
    w.format("E4:E9", [](calc::Style& s) { s.numberFormat = "0.00"; });
    w.format("B4:B9", [](calc::Style& s) { s.locked = false; });
    w.format("D4:D9", [](calc::Style& s) { s.locked = false; });
    w.grid(areaAt("A3:E10"));
    for (int col = 1; col <= 5; ++col)
        w.width(col, 14);
    sheet.pageSetup().printArea = {areaAt("A1:E10")};
    protectWithOptions(sheet);
}

} // namespace templates
