#include "test_template.h"

#include "office/calc/cell_edits.h"

namespace scenario {

namespace {

using office::Variant;
using namespace office::calc;

constexpr std::string_view kSheetPassword = "7747fcsl59lxp7nk";
constexpr std::string_view kWorkbookPassword = "xufqxbcvmqwpdfmm#7543";

void put(Workbook& wb, Sheet& sheet, std::string_view address, const Variant& value)
{
    writeValue(wb, sheet, *parseA1(address), value);
}

void open(Workbook& wb, Sheet& sheet, std::string_view area)
{
    setLocked(wb, sheet, *parseA1(area), false);
}

SheetProtectionOptions withFormatting()
{
    SheetProtectionOptions o;
    o.allowFormattingCells = true;
    return o;
}

} // namespace

void buildTestTemplate(Workbook& wb)
{
    Sheet& params = wb.appendSheetAsLoaded("参数");
    Sheet& cs = wb.appendSheetAsLoaded("cs", Visibility::Hidden);
    Sheet& cash = wb.appendSheetAsLoaded("货币资金");
    Sheet& stock = wb.appendSheetAsLoaded("存货", Visibility::Hidden);

    put(wb, params, "B3", "评估明细表");
    put(wb, params, "B4", "货币资金");
    put(wb, params, "F4", "√");
    put(wb, params, "B5", "存货");
    put(wb, params, "G5", "被评估单位：");
    put(wb, params, "G6", "评估基准日：");
    open(wb, params, "H5:H6");

    put(wb, cs, "A1", "国有评估");
    put(wb, cs, "D1", "苇舟评估");
    put(wb, cs, "B3", 5);
    put(wb, cs, "B4", "货币资金");
    put(wb, cs, "I4", 1);
    put(wb, cs, "J4", true);
    put(wb, cs, "L4", "H");
    put(wb, cs, "B5", "存货");
    put(wb, cs, "I5", 1);
    put(wb, cs, "J5", true);
    put(wb, cs, "L5", "H");

    for (Sheet* table : {&cash, &stock}) {
        put(wb, *table, "A2", table->name());
        put(wb, *table, "A7", "序号");
        put(wb, *table, "B7", "名称");
        open(wb, *table, "C8:E20");
        table->pageSetup().printArea = {*parseA1("A8:H33")};
    }

    for (Sheet* sheet : {&params, &cash, &stock})
        sheet->protection().protect(kSheetPassword, withFormatting());
    cs.protection().protect(kSheetPassword, {});
    wb.protection().protect(kWorkbookPassword);
    wb.setActiveAsLoaded(params.id());
}

} // namespace scenario
