#include "function_fixture.h"

namespace office::formula::testing {
namespace {

const Variant kValue = CellError::Value, kNA = CellError::NA, kRef = CellError::Ref;

Array row(std::vector<Variant> values)
{
    Array a(1, static_cast<long>(values.size()));
    for (long i = 0; i < a.cols(); ++i)
        a(1, i + 1) = values[static_cast<std::size_t>(i)];
    return a;
}

Array grid(long rows, long cols, std::vector<Variant> values)
{
    Array a(rows, cols);
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c)
            a(r + 1, c + 1) = values[static_cast<std::size_t>(r * cols + c)];
    return a;
}

TEST(ReferenceFunctions, RowColumnRowsColumns)
{
    FakeWorkbook wb;
    wb.at("C5");
    runCases(wb, {
        {"ROW", {}, 5.0},
        {"COLUMN", {}, 3.0},
        {"ROW", {ref("A83")}, 83.0},
        {"ROW", {ref("B7:D9")}, 7.0},
        {"COLUMN", {ref("IV1")}, 256.0},
        {"ROW", {ref("A34", kSheet2)}, 34.0},
        {"ROW", {3}, kValue},                       // not a reference
        {"ROW", {CellError::Ref}, kRef},            // ROW(INDIRECT("nowhere"))
        {"COLUMN", {CellError::Ref}, kRef},
        {"ROW", {Reference{{area("A1"), area("B2")}}}, kRef},
        {"ROWS", {ref("B7:D9")}, 3.0},
        {"COLUMNS", {ref("B7:D9")}, 3.0},
        {"ROWS", {ref("A:A")}, 65536.0},
        {"COLUMNS", {ref("2:7")}, 256.0},
        {"ROWS", {grid(2, 3, {1, 2, 3, 4, 5, 6})}, 2.0},
        {"COLUMNS", {grid(2, 3, {1, 2, 3, 4, 5, 6})}, 3.0},
        {"ROWS", {7}, 1.0},
        {"ROWS", {CellError::NA}, kNA},
    });
}

TEST(ReferenceFunctions, IndexOfAReferenceIsAReference)
{
    FakeWorkbook wb;
    wb.set("H100", "");
    wb.set("H101", "x");
    wb.set("C101", "分公司B");
    wb.at("E7");
    auto index = [&](std::vector<Operand> args) { return wb.call("INDEX", std::move(args)); };

    const Operand second = index({ref("C100:C199"), 2});
    ASSERT_TRUE(second.isReference());
    EXPECT_EQ(second.reference().areas.front(), area("C101"));
    EXPECT_TRUE(sameValue(scalarOf(second, wb), "分公司B"));

    EXPECT_EQ(index({ref("B2:D4"), 2, 3}).reference().areas.front(), area("D3"));
    EXPECT_EQ(index({ref("B2:F2"), 4}).reference().areas.front(), area("E2"));  // one index along a row
    EXPECT_EQ(index({ref("B2:D4"), 0, 2}).reference().areas.front(), area("C2:C4"));
    EXPECT_EQ(index({ref("B2:D4"), 2}).reference().areas.front(), area("B3:D3")); // the whole row
    EXPECT_EQ(index({Reference{{area("A1:B2"), area("D1:E2")}}, 1, 1, 2}).reference().areas.front(), area("D1"));

    runCases(wb, {
        {"INDEX", {ref("B2:D4"), 4, 1}, kRef},
        {"INDEX", {ref("B2:D4"), 1, 4}, kRef},
        {"INDEX", {ref("B2:D4"), -1, 1}, kValue},
        {"INDEX", {ref("B2:D4"), 1, 1, 2}, kRef},
        {"INDEX", {ref("H100:H199"), 1}, ""},
        {"INDEX", {ref("H100:H199"), "x"}, kValue},
    });
}

TEST(ReferenceFunctions, IndexOfAnArray)
{
    FakeWorkbook wb;
    const Array r123 = row({1, 2, 3});
    const Array m = grid(2, 3, {1, 2, 3, 4, 5, 6});
    runCases(wb, {
        {"INDEX", {r123, 2}, 2.0},
        {"INDEX", {r123, 1, 0, 1}, 1.0},
        {"INDEX", {r123, 1, 0, 2}, kRef},
        {"INDEX", {m, 0, 1}, 1.0},                 // a column of the array; a cell shows its first value
        {"INDEX", {m, -1, 1}, kValue},
        {"INDEX", {m, 2, 3}, 6.0},
        {"INDEX", {m, 3, 1}, kRef},
        {"INDEX", {grid(3, 2, {1, 2, "a", "b", 121, 122}), 2, 2}, "b"},
        {"INDEX", {7, 1}, 7.0},
    });
    const Operand column = wb.call("INDEX", {m, 0, 2});
    ASSERT_TRUE(column.isArray());
    EXPECT_EQ(column.array(), grid(2, 1, {2, 5}));
}

TEST(ReferenceFunctions, MatchExactAndSorted)
{
    FakeWorkbook wb;
    const char* ordered[] = {"Alpha", "Beta", "Delta", "Delta", "Gamma", "Omega"};
    for (int i = 0; i < 6; ++i)
        wb.set("A" + std::to_string(i + 2), ordered[i]);
    for (int i = 0; i < 6; ++i)
        wb.set("G" + std::to_string(i + 2), double(i + 1));
    const char* wild[] = {"Patata", "ata", "Mulata", "Question?", ""};
    for (int i = 0; i < 5; ++i)
        wb.set("A" + std::to_string(i + 12), wild[i]);
    wb.set("A20", 0.0);
    wb.set("C1", "13");
    wb.set("C2", true);
    wb.set("C3", "FALSE");
    runCases(wb, {
        {"MATCH", {"alpha", ref("A2:A7")}, 1.0},
        {"MATCH", {"a", ref("A2:A7")}, kNA},
        {"MATCH", {"beta", ref("A2:A7"), 0}, 2.0},
        {"MATCH", {"delta", ref("A2:A7")}, 4.0},    // sorted: the last one not above
        {"MATCH", {"delta", ref("A2:A7"), 0}, 3.0}, // exact: the first one
        {"MATCH", {0, ref("A2:A7")}, kNA},
        {"MATCH", {Variant(), ref("A2:A7")}, kNA},
        {"MATCH", {1.3, ref("G2:G7")}, 1.0},
        {"MATCH", {0.8, ref("G2:G7")}, kNA},
        {"MATCH", {7, ref("G2:G7")}, 6.0},
        {"MATCH", {5.7, ref("G:G")}, 6.0},        // positions count from row 1
        {"MATCH", {"*a*", ref("A12:A20"), 0}, 1.0},
        {"MATCH", {"a*", ref("A12:A20"), 0}, 2.0},
        {"MATCH", {"??l*", ref("A12:A20"), 0}, 3.0},
        {"MATCH", {"*~?", ref("A12:A20"), 0}, 4.0},
        {"MATCH", {"Q*", ref("A12:A20"), 0}, 4.0},
        {"MATCH", {"", ref("A12:A20"), 0}, 5.0},
        {"MATCH", {0, ref("A12:A20"), 0}, 9.0},
        {"MATCH", {13, ref("C1:C3"), 0}, kNA},      // the number never matches the text "13"
        {"MATCH", {"TRUE", ref("C1:C3"), 0}, kNA},  // nor the text "TRUE" the logical
        {"MATCH", {false, ref("C1:C3"), 0}, kNA},
        {"MATCH", {true, ref("C1:C3"), 0}, 2.0},
        {"MATCH", {CellError::Div0, ref("A2:A7"), 0}, Variant(CellError::Div0)},
        {"MATCH", {3, row({5, 3, 1}), -1}, 2.0},
        {"MATCH", {2, row({5, 3, 1}), -1}, 2.0},
        {"MATCH", {"b", ref("A2:B7"), 0}, kNA},    // not a single row or column
    });
}

TEST(ReferenceFunctions, IndirectResolvesThroughTheContextAndIsVolatile)
{
    FakeWorkbook wb;
    wb.textRefs["'成本-投资性房地产'!B8:B65536"] = Reference{{area("B8:B65536", kSheet2)}};
    wb.textRefs["R6C8"] = Reference{{area("H6")}};
    wb.set("B8", "a", kSheet2);
    wb.set("B9", "b", kSheet2);
    wb.set("H6", 39813.0);

    const Operand r = wb.call("INDIRECT", {"'成本-投资性房地产'!B8:B65536"});
    EXPECT_TRUE(wb.volatileMarked);
    ASSERT_TRUE(r.isReference());
    EXPECT_TRUE(sameValue(wb.value("COUNTA", {r}), 2.0));

    EXPECT_TRUE(sameValue(wb.value("INDIRECT", {"R6C8", false}), 39813.0));
    EXPECT_FALSE(wb.lastIndirectA1);
    EXPECT_TRUE(sameValue(wb.value("INDIRECT", {"'缺'!A1"}), kRef));
    EXPECT_TRUE(sameValue(wb.value("ISERROR", {wb.call("INDIRECT", {"'缺'!A1"})}), true));
    EXPECT_TRUE(sameValue(wb.value("INDIRECT", {CellError::NA}), kNA));
}

} // namespace
} // namespace office::formula::testing
