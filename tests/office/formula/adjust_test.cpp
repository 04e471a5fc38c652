#include "office/formula/adjust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace office::formula;

namespace {

Formula parsed(const std::string& text, GridPos at, Notation notation = Notation::A1)
{
    auto r = parseFormula(text, notation, at);
    if (!r)
        throw std::runtime_error(text + ": " + r.error().message);
    return std::move(r).formula();
}

// The formula's A1 text after the edit, seen from where its cell went.
std::string afterEdit(const std::string& text, std::string_view sheet, GridPos at, const GridEdit& e)
{
    const Formula f = parsed(text, at);
    const auto moved = adjustForEdit(f, {sheet, at}, e);
    const GridPos to = positionAfterEdit(sheet, at, e).value_or(at);
    return (moved ? *moved : f).toA1(to);
}

// Golden transcript: one set of formulas in Sheet1!E10, printed after each kind of edit.
TEST(AdjustForEdit, GoldenTranscript)
{
    const std::vector<std::string> formulas = {
        "=A5", "=SUM(A3:A8)", "=$B$12+B12", "=参数!A5", "=SUM(A:A)+SUM(3:7)", "=ROW(A9)", "=SUM(A10:B20)",
    };
    struct Step {
        const char* what;
        GridEdit edit;
        std::vector<std::string> expected;
    } steps[] = {
        {"insert rows 5-6", {EditKind::InsertRows, "Sheet1", 5, 2},
         {"=A7", "=SUM(A3:A10)", "=$B$14+B14", "=参数!A5", "=SUM(A:A)+SUM(3:9)", "=ROW(A11)", "=SUM(A12:B22)"}},
        {"insert row 9, just below A3:A8", {EditKind::InsertRows, "sheet1", 9, 1},
         {"=A5", "=SUM(A3:A8)", "=$B$13+B13", "=参数!A5", "=SUM(A:A)+SUM(3:7)", "=ROW(A10)", "=SUM(A11:B21)"}},
        {"insert row 3, at the top of A3:A8", {EditKind::InsertRows, "Sheet1", 3, 1},
         {"=A6", "=SUM(A4:A9)", "=$B$13+B13", "=参数!A5", "=SUM(A:A)+SUM(4:8)", "=ROW(A10)", "=SUM(A11:B21)"}},
        {"insert row 30, after everything", {EditKind::InsertRows, "Sheet1", 30, 1},
         {"=A5", "=SUM(A3:A8)", "=$B$12+B12", "=参数!A5", "=SUM(A:A)+SUM(3:7)", "=ROW(A9)", "=SUM(A10:B20)"}},
        {"delete rows 5-6", {EditKind::DeleteRows, "Sheet1", 5, 2},
         {"=#REF!", "=SUM(A3:A6)", "=$B$10+B10", "=参数!A5", "=SUM(A:A)+SUM(3:5)", "=ROW(A7)", "=SUM(A8:B18)"}},
        {"delete rows 3-8", {EditKind::DeleteRows, "Sheet1", 3, 6},
         {"=#REF!", "=SUM(#REF!)", "=$B$6+B6", "=参数!A5", "=SUM(A:A)+SUM(#REF!)", "=ROW(A3)", "=SUM(A4:B14)"}},
        {"delete rows 1-4, clipping the top of A3:A8", {EditKind::DeleteRows, "Sheet1", 1, 4},
         {"=A1", "=SUM(A1:A4)", "=$B$8+B8", "=参数!A5", "=SUM(A:A)+SUM(1:3)", "=ROW(A5)", "=SUM(A6:B16)"}},
        {"insert column B", {EditKind::InsertCols, "Sheet1", 2, 1},
         {"=A5", "=SUM(A3:A8)", "=$C$12+C12", "=参数!A5", "=SUM(A:A)+SUM(3:7)", "=ROW(A9)", "=SUM(A10:C20)"}},
        {"delete column A", {EditKind::DeleteCols, "Sheet1", 1, 1},
         {"=#REF!", "=SUM(#REF!)", "=$A$12+A12", "=参数!A5", "=SUM(#REF!)+SUM(3:7)", "=ROW(#REF!)", "=SUM(A10:A20)"}},
        {"insert row 1 on another sheet", {EditKind::InsertRows, "参数", 1, 1},
         {"=A5", "=SUM(A3:A8)", "=$B$12+B12", "=参数!A6", "=SUM(A:A)+SUM(3:7)", "=ROW(A9)", "=SUM(A10:B20)"}},
        {"delete row 5 on another sheet", {EditKind::DeleteRows, "参数", 5, 1},
         {"=A5", "=SUM(A3:A8)", "=$B$12+B12", "=参数!#REF!", "=SUM(A:A)+SUM(3:7)", "=ROW(A9)", "=SUM(A10:B20)"}},
    };
    for (const auto& step : steps)
        for (std::size_t i = 0; i < formulas.size(); ++i)
            EXPECT_EQ(afterEdit(formulas[i], "Sheet1", {10, 5}, step.edit), step.expected[i])
                << step.what << ": " << formulas[i];
}

// Page totals and pointers as the tables keep them: R1C1 text after row edits.
TEST(AdjustForEdit, TableFormulasInR1C1)
{
    struct Case {
        const char* what;
        const char* sheet;
        GridPos at;
        const char* r1c1;
        GridEdit edit;
        const char* expected; // R1C1 after the edit
    } cases[] = {
        {"row inserted inside the page", "T", {33, 3}, "=SUM(R[-25]C:R[-1]C)", {EditKind::InsertRows, "T", 20, 1},
         "=SUM(R[-26]C:R[-1]C)"},
        {"row inserted at the total row: the page does not grow", "T", {33, 3}, "=SUM(R[-25]C:R[-1]C)",
         {EditKind::InsertRows, "T", 33, 1}, "=SUM(R[-26]C:R[-2]C)"},
        {"row deleted inside the page", "T", {33, 3}, "=SUM(R[-25]C:R[-1]C)", {EditKind::DeleteRows, "T", 20, 1},
         "=SUM(R[-24]C:R[-1]C)"},
        {"pointer to the total row follows it", "T", {1, 1}, "=ROW(R[82]C)", {EditKind::InsertRows, "T", 50, 25},
         "=ROW(R[107]C)"},
        {"pointer to a deleted total row", "T", {1, 1}, "=ROW(R[82]C)", {EditKind::DeleteRows, "T", 83, 1},
         "=ROW(#REF!)"},
        {"running page number keeps its anchor", "cs", {10, 19}, "=SUM(R4C18:R[-1]C[-1])+1",
         {EditKind::InsertRows, "cs", 5, 1}, "=SUM(R4C18:R[-1]C[-1])+1"},
        {"row inserted on the settings sheet", "cs", {5, 18}, "=IF(参数!RC[-12]<>0,RC[-9],0)",
         {EditKind::InsertRows, "参数", 3, 1}, "=IF(参数!R[1]C[-12]<>0,RC[-9],0)"},
        {"row inserted on the formula's own sheet", "cs", {5, 18}, "=IF(参数!RC[-12]<>0,RC[-9],0)",
         {EditKind::InsertRows, "cs", 3, 1}, "=IF(参数!R[-1]C[-12]<>0,RC[-9],0)"},
        {"external references stay", "cs", {5, 3}, "='/d/[a.xls]参数'!R5C3+R[-1]C",
         {EditKind::InsertRows, "参数", 1, 1}, "='/d/[a.xls]参数'!R5C3+R[-1]C"},
    };
    for (const auto& c : cases) {
        const Formula f = parsed(c.r1c1, c.at, Notation::R1C1);
        const auto moved = adjustForEdit(f, {c.sheet, c.at}, c.edit);
        EXPECT_EQ((moved ? *moved : f).toR1C1(), c.expected) << c.what;
        EXPECT_EQ(moved.has_value(), std::string(c.r1c1) != c.expected) << c.what;
    }
}

TEST(AdjustForEdit, PushedOffTheGrid)
{
    EXPECT_EQ(afterEdit("=A65536+SUM(A65530:A65536)+SUM(A2:A3)", "S", {1, 2}, {EditKind::InsertRows, "S", 2, 1}),
              "=#REF!+SUM(A65531:A65536)+SUM(A3:A4)");
    EXPECT_EQ(afterEdit("=SUM(IU1:IV1)", "S", {1, 1}, {EditKind::InsertCols, "S", 256, 1}), "=SUM(IU1:IV1)");
}

TEST(AdjustForPaste, RelativePartsMoveAbsolutePartsStay)
{
    const Formula f = parsed("=A1+$B$2+B$1+参数!C3+SUM(A:A)+SUM($2:3)", {5, 3});
    auto down = adjustForPaste(f, {5, 3}, {7, 4});
    EXPECT_FALSE(down.has_value()); // the same offsets: nothing to rewrite
    EXPECT_EQ(f.toA1({7, 4}), "=B3+$B$2+C$1+参数!D5+SUM(B:B)+SUM($2:5)");

    auto off = adjustForPaste(f, {5, 3}, {1, 1});
    ASSERT_TRUE(off);
    EXPECT_EQ(off->toA1({1, 1}), "=#REF!+$B$2+#REF!+参数!#REF!+SUM(#REF!)+SUM(#REF!)");

    // A reference that reached its cell by wrapping round is written plainly at the new place.
    const Formula wrapped = parsed("=R[-1]C", {}, Notation::R1C1);
    auto pasted = adjustForPaste(wrapped, {1, 1}, {5, 1});
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->toR1C1(), "=#REF!");
}

TEST(AdjustForRename, OnlyThatSheetOfThisWorkbook)
{
    const Formula f = parsed("=参数!A1+'Old Name'!B2+[x.xls]参数!C3+D4", {1, 1});
    auto r = adjustForRename(f, "参数", "参数 2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->toA1({1, 1}), "='参数 2'!A1+'Old Name'!B2+[x.xls]参数!C3+D4");
    auto r2 = adjustForRename(f, "old name", "新");
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->toA1({1, 1}), "=参数!A1+新!B2+[x.xls]参数!C3+D4");
    EXPECT_FALSE(adjustForRename(f, "Sheet9", "X"));
}

} // namespace
