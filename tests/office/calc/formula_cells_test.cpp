/*
 * Checks typing into a cell. Formulas in either notation read back in both notations, and
 * constants are stored as typed values. A malformed formula throws office::Error and leaves every
 * cell as it was. Writing a constant or empty text over a formula removes the formula.
 */
#include "office/automation/error.h"

#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace enginetest;

TEST(FormulaCells, EntryAndReadBack)
{
    struct Case
    {
        const char* text;
        Notation notation;
        const char* a1;
        const char* r1c1;
        Variant value;
    };
    // written at C5 of a sheet where A1 = 2 and 参数!H6 = 10
    const Case cases[] = {
        {"=A1*3", Notation::A1, "=A1*3", "=R[-4]C[-2]*3", 6.0},
        {"=$A$1+a1", Notation::A1, "=$A$1+A1", "=R1C1+R[-4]C[-2]", 4.0},
        {"=R[-4]C[-2]+1", Notation::R1C1, "=A1+1", "=R[-4]C[-2]+1", 3.0},
        {"=参数!R6C8/2", Notation::R1C1, "=参数!$H$6/2", "=参数!R6C8/2", 5.0},
        {"=IF(A1=TRUE,1,0)", Notation::A1, "=IF(A1=TRUE,1,0)", "=IF(R[-4]C[-2]=TRUE,1,0)", 0.0},
        {"=\"共\"&A1&\"页\"", Notation::A1, "=\"共\"&A1&\"页\"", "=\"共\"&R[-4]C[-2]&\"页\"", "共2页"},
        {"true", Notation::A1, "TRUE", "TRUE", true},
        {"12", Notation::R1C1, "12", "12", 12.0},
        {"小      计", Notation::R1C1, "小      计", "小      计", "小      计"},
    };
    // Traced from C5: R[-4]C[-2] is row 5-4, column 3-2, so A1. =$A$1+a1 gives 2+2=4, and
    // =IF(A1=TRUE,1,0) gives 0 because 2 is not TRUE. A fresh book per case keeps the cases apart.
    for (const auto& c : cases) {
        Book b({"Sheet1", "参数"});
        b.set("A1", 2.0);
        b.set(b["参数"], "H6", 10.0);
        writeValue(b.wb, b.first(), area("C5"), Variant(c.text), c.notation);
        EXPECT_EQ(b.a1("C5"), c.a1) << c.text;
        EXPECT_EQ(b.r1c1(b.first(), "C5"), c.r1c1) << c.text;
        EXPECT_EQ(b.value("C5"), c.value) << c.text;
    }
}

TEST(FormulaCells, SyntaxErrorChangesNothing)
{
    for (const char* bad : {"=1+", "=SUM(A1", "=A1:", "=\"open"}) {
        Book b;
        b.set("B2", "=1+1");
        b.set("A1:A3", 7.0); // a block: nothing of it may change
        // Both throws, on a block and on a formula cell, must leave the earlier contents
        // untouched, as the checks below show.
        EXPECT_THROW(b.set("A1:A3", bad), office::Error) << bad;
        EXPECT_THROW(b.set("B2", bad), office::Error) << bad;
        EXPECT_EQ(b.value("A2"), Variant(7.0)) << bad;
        EXPECT_EQ(b.a1("B2"), "=1+1") << bad;
        EXPECT_EQ(b.value("B2"), Variant(2.0)) << bad;
    }
}

TEST(FormulaCells, OverwritingAFormulaDropsIt)
{
    Book b;
    b.set("A1", 1.0);
    b.set("B1", "=A1+1");
    EXPECT_EQ(b.value("B1"), Variant(2.0));
    b.set("B1", 5.0);
    b.set("A1", 10.0);
    EXPECT_EQ(b.value("B1"), Variant(5.0));
    // An empty string clears the cell, leaving neither a value nor formula text.
    b.set("B1", "");
    EXPECT_EQ(b.value("B1"), Variant());
    EXPECT_EQ(b.a1("B1"), "");
}
