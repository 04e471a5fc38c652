#include "tables/totals.h"

#include "office/automation/failure.h"
#include "tables/layout.h"

#include <string>

namespace tables {

void WriteLastRowPointers(shell::Context& cx)
{
    auto sheet = cx.attachExcel().ActiveSheet();
    sheet.Range("R1").setFormula("=IF(Q1=TRUE,A1-2,A1-1)");
    sheet.Range("S1").setFormula("=IF(R1=TRUE,A1-2,A1-1)");
}

void WriteTotalFormulas(shell::Context& cx, long totalRow)
{
    auto app = cx.attachExcel();
    const bool halved = settingIsTrue(cx, "K");
    const long pages = settingNumber(cx, "I");
    const long n = (halved ? kPageRowsWithSubtotal : kPageRows) * pages;
    const std::string formula = "=SUM(R[-" + std::to_string(n) + "]C:R[-1]C)" + (halved ? "/2" : "");
    const std::string summed = settingText(cx, "M");
    xl::Worksheet sheet;
    if (!office::skip([&] { sheet = app.ActiveSheet(); })) return;
    for (char c : summed) {
        const std::string cell = std::string(1, c) + std::to_string(totalRow);
        office::skip([&] { sheet.Range(cell).setFormulaR1C1(formula); });
        office::skip([&] { sheet.Range(cell).setLocked(true); });
    }
}

} // namespace tables
