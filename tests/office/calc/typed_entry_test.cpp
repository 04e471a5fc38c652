#include "office/calc/cell_edits.h"
#include "office/calc/typed_entry.h"

#include "office/automation/dates.h"
#include "office/automation/error.h"

#include "fixture.h"

#include <gtest/gtest.h>

using namespace office::calc;
using namespace calctest;
using office::excelSerial;
using office::oleSerial;
using office::oleTime;
using office::Variant;

TEST(TypedEntry, WhatTextBecomes)
{
    using K = TypedEntry::Kind;
    struct Case
    {
        const char* text;
        K kind;
        Variant value;
        const char* dateFormat = "";
    };
    const double d20081231 = excelSerial(2008, 12, 31);
    const std::vector<Case> cases = {
        {"", K::Empty, {}},
        {"√", K::Value, "√"},
        {"1234.5", K::Value, 1234.5},
        {"-2", K::Value, -2.0},
        {"0", K::Value, 0.0},
        {"0.05", K::Value, 0.05},
        {"1E+15", K::Value, 1e15},
        {"1.5E-07", K::Value, 1.5e-7},
        {"0.00000015", K::Value, 1.5e-7},
        {"5", K::Value, 5.0},
        {"001", K::Value, "001"}, // asset codes keep their zeros
        {"007.5", K::Value, "007.5"},
        {"1-2", K::Value, "1-2"},
        {"3/5", K::Value, "3/5"},
        {"12%", K::Value, "12%"},
        {"1,000", K::Value, "1,000"},
        {" 5", K::Value, " 5"},
        {"5 ", K::Value, "5 "},
        {".5", K::Value, ".5"},
        {"1.", K::Value, "1."},
        {"+3", K::Value, "+3"},
        {"1E+999", K::Value, "1E+999"},
        {"1.50", K::Value, "1.50"}, // not how the number prints
        {"1e5", K::Value, "1e5"},
        {"-0", K::Value, "-0"},
        {"123456789012345", K::Value, 123456789012345.0},       // 15 digits: a number
        {"110101199003071234", K::Value, "110101199003071234"}, // an identity number keeps its digits
        {"1000000000000000", K::Value, "1000000000000000"},     // CStr prints 1E+15
        {"true", K::Value, true},
        {"FALSE", K::Value, false},
        {"True ", K::Value, "True "},
        {"'001", K::Value, "001"},
        {"'=A1", K::Value, "=A1"},
        {"'", K::Value, ""},
        {"=SUM(C8:C32)", K::Formula, {}},
        {"2008-12-31", K::Value, d20081231, "yyyy-m-d"},
        {"2008/12/31", K::Value, d20081231, "yyyy-m-d"},
        {"2008年12月31日", K::Value, d20081231, "yyyy\"年\"m\"月\"d\"日\""},
        {"2008-1-5", K::Value, excelSerial(2008, 1, 5), "yyyy-m-d"},
        {"2008-12-31 18:30", K::Value, d20081231 + 0.7708333333333334, "yyyy-m-d h:mm"},
        {"2008-12-31 18:30:15", K::Value, d20081231 + oleTime(18, 30, 15), "yyyy-m-d h:mm"},
        {"2008-2-30", K::Value, "2008-2-30"},
        {"2008-13-1", K::Value, "2008-13-1"},
        {"2008-12/31", K::Value, "2008-12/31"},
        {"2008-12-31 24:00", K::Value, "2008-12-31 24:00"},
        {"2008-12-31x", K::Value, "2008-12-31x"},
        {"08-12-31", K::Value, "08-12-31"},
        {"2008-12", K::Value, "2008-12"},
        {"2000-2-29", K::Value, excelSerial(2000, 2, 29), "yyyy-m-d"},
        {"1900-2-29", K::Value, "1900-2-29"},
    };
    for (const auto& k : cases) {
        const TypedEntry e = parseTyped(k.text, false);
        EXPECT_EQ(e.kind, k.kind) << k.text;
        if (k.kind == K::Value) {
            if (k.value.isNumber() && e.value.isNumber())
                EXPECT_NEAR(e.value.number(), k.value.number(), 1e-9) << k.text;
            else
                EXPECT_EQ(e.value, k.value) << k.text;
        }
        EXPECT_EQ(e.dateFormat, k.dateFormat) << k.text;
    }
    // a text-formatted cell keeps everything as typed, an apostrophe still being the text marker
    for (const char* t : {"001", "5", "TRUE", "2008-12-31", "=A1"})
        EXPECT_EQ(parseTyped(t, true).value, Variant(t)) << t;
    EXPECT_EQ(parseTyped("", true).kind, K::Empty);
}

TEST(TypedEntry, WritingTextToCells)
{
    Book b;
    Sheet& s = b["Sheet1"];
    const auto& styles = b.wb.styles();
    auto format = [&](const char* a1) { return styles.get(s.styleAt(at(a1))).numberFormat; };

    // a date on a General cell brings its format; on a formatted cell the format stays
    writeValue(b.wb, s, area("A1"), "2008-12-31");
    EXPECT_EQ(s.value(at("A1")), Variant(excelSerial(2008, 12, 31)));
    EXPECT_EQ(format("A1"), "yyyy-m-d");
    formatCells(b.wb, s, area("A2"), [](Style& st) { st.numberFormat = std::string("yyyy\"年\"m\"月\""); });
    writeValue(b.wb, s, area("A2"), "2008/12/31");
    EXPECT_EQ(format("A2"), "yyyy\"年\"m\"月\"");

    // "" empties the cell and keeps its format
    writeValue(b.wb, s, area("A1"), "");
    EXPECT_TRUE(s.value(at("A1")).isEmpty());
    EXPECT_EQ(format("A1"), "yyyy-m-d");

    // a text-formatted cell keeps codes
    formatCells(b.wb, s, area("B1:B3"), [](Style& st) { st.numberFormat = std::string(kTextFormat); });
    writeValue(b.wb, s, area("B1"), "001");
    writeValue(b.wb, s, area("B2"), "2008-12-31");
    EXPECT_EQ(s.value(at("B1")), Variant("001"));
    EXPECT_EQ(s.value(at("B2")), Variant("2008-12-31"));

    // values that are not text go in as they are
    writeValue(b.wb, s, area("C1"), 5);
    writeValue(b.wb, s, area("C2"), true);
    writeValue(b.wb, s, area("C3"), office::CellError::Ref);
    writeValue(b.wb, s, area("C4"), Variant::date(oleSerial(2008, 12, 31)));
    EXPECT_EQ(s.value(at("C1")), Variant(5.0));
    EXPECT_EQ(s.value(at("C2")), Variant(true));
    EXPECT_EQ(s.value(at("C3")), Variant(office::CellError::Ref));
    EXPECT_EQ(s.value(at("C4")), Variant(excelSerial(2008, 12, 31)));
    EXPECT_EQ(format("C4"), "yyyy-m-d");
}

TEST(TypedEntry, FormulasGoThroughTheHooks)
{
    Book b({"Sheet1", "参数"});
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("A1"), "=参数!H6");
    EXPECT_EQ(targetOf(b.wb, s, at("A1")), "参数!H6");
    // a syntax error fails and the cell keeps what it had
    writeValue(b.wb, s, area("A2"), "old");
    EXPECT_THROW(writeValue(b.wb, s, area("A2"), "=nosuch!A1"), office::Error);
    EXPECT_EQ(s.value(at("A2")), Variant("old"));
    // an engine without the formula layer refuses formulas the same way
    Workbook bare;
    Sheet& t = bare.addSheet();
    EXPECT_THROW(writeValue(bare, t, area("A1"), "=1+2"), office::Error);
    EXPECT_FALSE(t.cell(at("A1")));
    // a value over a formula removes the formula
    writeValue(b.wb, s, area("A1"), "3");
    EXPECT_EQ(targetOf(b.wb, s, at("A1")), "");
    EXPECT_EQ(s.cells().formulaCount(), 0u);
}
