// The detail-table formulas end to end on cells: adding a page, the last-row pointers, and the
// aging and newness formulas.

#include "office/calc/clipboard.h"
#include "office/calc/page_setup.h"

#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace enginetest;

TEST(Paging, AddAPageAtTheTotalRow)
{
    // a one-page table: data rows 8–32, the total row 33, a hidden spare page 34–58 below it
    Book b({"机器设备", "汇总"});
    Sheet& s = b["机器设备"];
    b.set(s, "A1", "=ROW(A33)");
    for (const char* col : {"C", "D", "E"}) {
        b.set(s, std::string(col) + "8:" + col + "32", 1.0);
        b.setR1C1(s, std::string(col) + "33", "=SUM(R[-25]C:R[-1]C)");
        b.setR1C1(s, std::string(col) + "58", "=SUM(R[-25]C:R[-1]C)"); // the spare page's subtotal
    }
    b.set(s, "A33", "合      计");
    b.set(b["汇总"], "C5", "=机器设备!D33");
    b.wb.defineName("Print_Area", s.id(), "=机器设备!$A$8:$H$33");
    setRowsHidden(b.wb, s, 34, 58, true);
    EXPECT_EQ(b.value(s, "A1"), Variant(33.0));
    EXPECT_EQ(b.value(b["汇总"], "C5"), Variant(25.0));

    const CopySnapshot spare = copyRange(b.wb, s, area("34:58"));
    insertCopiedRows(b.wb, s, 33, spare);

    EXPECT_EQ(b.value(s, "A1"), Variant(58.0));
    EXPECT_EQ(b.a1(b["汇总"], "C5"), "=机器设备!D58");
    EXPECT_EQ(b.value(b["汇总"], "C5"), Variant(25.0));
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$58");
    // the range ends just above the insertion point, so it does not grow
    EXPECT_EQ(b.a1(s, "C58"), "=SUM(C8:C32)");
    // the new page's subtotal sums its own rows, re-based
    EXPECT_EQ(b.a1(s, "C57"), "=SUM(C32:C56)");
    EXPECT_EQ(b.value(s, "C57"), Variant(1.0));
    EXPECT_TRUE(s.rowHidden(40));

    // the totals follow a value written on the new page once the page procedure rewrites them
    b.setR1C1(s, "C58", "=SUM(R[-50]C:R[-1]C)");
    b.set(s, "C40", 100.0);
    EXPECT_EQ(b.value(s, "C58"), Variant(125.0 + 100.0 + 1.0)); // rows 8–32, 40 and the subtotal
}

TEST(Paging, LastRowPointers)
{
    // R1 and S1 as the page procedures write them; a number is never equal to TRUE
    struct Case
    {
        Variant q1;
        double r1, s1;
    };
    const Case cases[] = {{Variant(), 32, 32}, {true, 31, 32}, {false, 32, 32}, {1.0, 32, 32}};
    for (const auto& c : cases) {
        Book b;
        b.set("A1", 33.0);
        b.set("Q1", c.q1);
        b.set("R1", "=IF(Q1=TRUE,A1-2,A1-1)");
        b.set("S1", "=IF(R1=TRUE,A1-2,A1-1)");
        EXPECT_EQ(b.value("R1"), Variant(c.r1)) << c.q1.debugString();
        EXPECT_EQ(b.value("S1"), Variant(c.s1)) << c.q1.debugString();
        b.set("Q1", "true"); // typed as the procedures write it
        EXPECT_EQ(b.value("R1"), Variant(31.0));
        b.set("Q1", "");
        EXPECT_EQ(b.value("R1"), Variant(32.0));
    }
}

TEST(Paging, AgingAndNewnessOnCells)
{
    const char* aging = "=IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/"
                        "30<12,IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<1,\"\","
                        "CONCATENATE(INT(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/"
                        "30),\"月\")),CONCATENATE(CONCATENATE(INT(IF(RC[-1]="
                        "0,0,DAYS360(RC[-1],参数!R6C8))/30/"
                        "12),\"年\"),IF(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)<1,\"\","
                        "CONCATENATE(INT(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30,12)),\"月\"))))";
    const char* newness =
        "=IF(AND(RC[-5]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-5]))/360)/RC[3]*100,2),0)";
    Book b({"机器设备", "参数"});
    Sheet& s = b["机器设备"];
    b.set(b["参数"], "H6", "2008-12-31"); // the base date, typed
    const double base = b.value(b["参数"], "H6").number();
    // DAYS360 from 2008-1-1 + n (360-day count) to the base date, n days before it
    struct Case
    {
        Variant entry; // AU: the entry date
        const char* age;
    };
    const Case cases[] = {
        {"2008-11-16", "1月"},    // 45 days
        {"2007-12-31", "1年"},    // 360
        {"2007-11-21", "1年1月"}, // 400
        {"2008-12-11", ""},       // 20
        {"2009-3-1", ""},         // after the base date
        {Variant(), ""},          // no date
    };
    for (const auto& c : cases) {
        b.set(s, "AU8", c.entry);
        b.setR1C1(s, "AV8", aging);
        EXPECT_EQ(b.value(s, "AV8"), Variant(c.age)) << c.entry.debugString();
    }
    struct Rate
    {
        double daysBefore;
        Variant life;
        Variant rate;
    };
    const Rate rates[] = {{3600, 20.0, 50.0}, {7200, 10.0, -100.0}, {3600, 0.0, 0.0}, {-1, 20.0, 0.0}};
    for (const auto& r : rates) {
        b.set(s, "AL8", r.daysBefore < 0 ? Variant() : Variant(base - r.daysBefore));
        b.set(s, "AT8", r.life);
        b.setR1C1(s, "AQ8", newness);
        EXPECT_EQ(b.value(s, "AQ8"), r.rate) << r.daysBefore;
    }
}
