#include "tables/age_formulas.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "workbook/project.h"
#include "workbook/protection.h"
#include "workbook/registry.h"

#include <array>
#include <string>

namespace tables {

namespace vb = office::vb;
namespace xl = office::xl;
using office::holds;
using office::skip;
using namespace workbook;

namespace {

constexpr long kFirstBodyRow = 8;

// Days d = DAYS360(date, base date), 0 for an empty date; months m = d/30. Under a year: "" below
// one month, else "m月"; from a year on: "y年" followed by the months of the last year, if any.
constexpr std::string_view kAgingFormula =
    "=IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<12,IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/"
    "30<1,\"\","
    "CONCATENATE(INT(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/"
    "30),\"月\")),CONCATENATE(CONCATENATE(INT(IF(RC[-1]"
    "=0,0,DAYS360(RC[-1],参数!R6C8))/30/12),\"年\"),IF(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/"
    "30,12)<1,\"\","
    "CONCATENATE(INT(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)),\"月\"))))";

struct NewnessVariant
{
    std::string_view sheet;
    std::string_view formula; // the date at RC[-a], the economic life (备注) at RC[b]
};

constexpr std::array<NewnessVariant, 7> kNewnessVariants{{
    {"成本-投资性房地产",
     "=IF(AND(RC[-7]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-7]))/360)/RC[4]*100,2),0)"},
    {"房屋建筑物",
     "=IF(AND(RC[-7]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-7]))/360)/RC[4]*100,2),0)"},
    {"构筑物",
     "=IF(AND(RC[-8]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-8]))/360)/RC[4]*100,2),0)"},
    {"管道沟槽",
     "=IF(AND(RC[-4]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-4]))/360)/RC[3]*100,2),0)"},
    {"机器设备",
     "=IF(AND(RC[-5]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-5]))/360)/RC[3]*100,2),0)"},
    {"电子设备",
     "=IF(AND(RC[-5]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-5]))/360)/RC[3]*100,2),0)"},
    {"车辆",
     "=IF(AND(RC[-6]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-6]))/360)/RC[3]*100,2),0)"},
}};

bool refusedKind(const xl::Application& app)
{
    return !isProjectWorkbook(app) || hasKind(app, WorkbookKind::Letter);
}

bool rowUsed(const xl::Worksheet& ws, const std::string& r)
{
    return !isBlank(ws.Range("A" + r).Value()) || !isBlank(ws.Range("B" + r).Value()) ||
           !isBlank(ws.Range("C" + r).Value());
}

} // namespace

const std::string_view kNewnessNotice =
    "当前表不适用本功能！\n\n"
    "本功能仅适用于：成本-投资性房地产、房屋建筑物、构筑物、管道沟槽、机器设备、车辆、电子设备。\n\n"
    "但应注意如下事项：\n\n"
    "1、在有效表中以A、B、C列有数据为参数，如A、B、C列无数据，本功能将失效；\n"
    "2、在有效表中“备注”栏中需手工填入经济年限，否则本功能失效；\n"
    "3、在有效表中购置日期或建成年份必须录入，且保证格式正确，否则本功能也将失效；\n"
    "4、如果录入的经济年限小于评估基准日与购置日期或建成年月，成新率将小于15%，需手动进行修正。\n\n"
    "    ★如欲使用本功能，点击“确定”后请进入有效表后在使用本功能。";

void WriteAgingFormulas(shell::Context& cx)
{
    auto app = cx.attachExcel();
    if (holds([&] { return refusedKind(app); })) return;
    if (holds([&] { return isIncomeOrMarketProject(app); })) return;

    std::string column;
    skip([&] { column = vb::CStr(GetTableSetting(cx, "AV")); });

    // Protected before the writes, so that only the unlocked cells of the column take a formula.
    skip([&] { protectSheet(app.ActiveSheet()); });
    xl::Worksheet ws;
    double last = kFirstBodyRow - 1;
    skip([&] {
        ws = app.ActiveSheet();
        last = vb::CDbl(ws.Range("A1").Value()) - 1;
    });
    for (long i = kFirstBodyRow; i <= last; ++i) {
        const std::string r = std::to_string(i);
        if (holds([&] { return rowUsed(ws, r); }))
            skip([&] { ws.Range(column + r).setFormulaR1C1(std::string(kAgingFormula)); });
    }
    cx.releaseExcel();
}

void WriteNewnessRateFormulas(shell::Context& cx)
{
    // The first failure ends the command silently; formulas written before it stay.
    try {
        auto app = cx.attachExcel();
        if (refusedKind(app) || isIncomeOrMarketProject(app)) return;
        const std::string name = app.ActiveSheet().Name();
        if (refusedByNot(GetTableSetting(cx, "AR"))) {
            cx.ui().msgBox(kNewnessNotice, forms::vbOKOnly, std::string(kPromptTitle));
            return;
        }
        const std::string column = vb::CStr(GetTableSetting(cx, "AQ"));
        protectSheet(app.ActiveSheet());
        auto ws = app.ActiveSheet();
        const double last = vb::CDbl(ws.Range("A1").Value()) - 1;
        for (long i = kFirstBodyRow; i <= last; ++i) {
            const std::string r = std::to_string(i);
            if (!rowUsed(ws, r)) break;
            for (const auto& v : kNewnessVariants)
                if (name == v.sheet) ws.Range(column + r).setFormulaR1C1(std::string(v.formula));
        }
    } catch (const std::exception&) {
    }
}

} // namespace tables
