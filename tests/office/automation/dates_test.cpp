#include "office/automation/dates.h"

#include <gtest/gtest.h>

using namespace office;

TEST(Dates, SerialsOfBothSystems)
{
    struct Case {
        int y, m, d;
        double ole, excel;
    };
    const std::vector<Case> cases = {
        {1899, 12, 31, 1, 0}, // shown by the spreadsheet as 1900-01-00
        {1900, 1, 1, 2, 1},
        {1900, 2, 28, 60, 59},
        {1900, 3, 1, 61, 61}, // from here both systems agree
        {2008, 12, 31, 39813, 39813},
        {2026, 12, 12, 46368, 46368},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(oleSerial(k.y, k.m, k.d), k.ole) << k.y << "-" << k.m << "-" << k.d;
        if (k.excel >= 1) {
            EXPECT_EQ(excelSerial(k.y, k.m, k.d), k.excel) << k.y << "-" << k.m << "-" << k.d;
            EXPECT_EQ(civilFromExcel(k.excel), (CivilDate{k.y, k.m, k.d})) << k.excel;
        }
        EXPECT_EQ(civilFromOle(k.ole), (CivilDate{k.y, k.m, k.d})) << k.ole;
    }
    EXPECT_EQ(civilFromExcel(60), (CivilDate{1900, 2, 29}));
    EXPECT_EQ(excelSerial(1900, 2, 29), 60);
}

TEST(Dates, DateSerialRollsOverLikeVB)
{
    EXPECT_EQ(oleSerial(2008, 13, 1), oleSerial(2009, 1, 1));
    EXPECT_EQ(oleSerial(2008, 0, 1), oleSerial(2007, 12, 1));
    EXPECT_EQ(oleSerial(2008, 3, 0), oleSerial(2008, 2, 29));
    EXPECT_EQ(oleSerial(2008, -11, 1), oleSerial(2007, 1, 1));
}

TEST(Dates, TimeOfDayAndNegativeSerials)
{
    EXPECT_EQ(civilFromOle(39813.75), (CivilDate{2008, 12, 31, 18, 0, 0}));
    EXPECT_EQ(civilFromOle(-1.25), (CivilDate{1899, 12, 29, 6, 0, 0}));
    EXPECT_EQ(weekday(oleSerial(2026, 12, 12)), 7); // a Saturday
    EXPECT_EQ(weekday(oleSerial(2026, 12, 13)), 1);
}
