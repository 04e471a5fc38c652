// Formulas through structural edits and copy/paste: golden transcripts of the formulas after each
// edit, and the values read right after.

#include "office/calc/clipboard.h"
#include "office/calc/page_setup.h"
#include "office/calc/structure.h"

#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace enginetest;
using office::CellError;

namespace {

// The formulas of a small sheet: single cells and ranges before, across and after row 5 and column C.
const std::vector<std::pair<const char*, const char*>> kFormulas = {
    {"J1", "=A4"},     {"J2", "=A5"},         {"J3", "=SUM(A2:A4)"}, {"J4", "=SUM(A4:A6)"},
    {"J5", "=$B$6*2"}, {"J6", "=SUM(B1:D1)"}, {"J7", "=ROW(A5)"},    {"J8", "=Other!A5"},
};

// Joins the A1 formula texts of Sheet1!J1:J10, then Other!A1:A10 each prefixed by "| ", with a
// space after each. Cells without a formula give empty text and are skipped, so a deleted formula
// just drops out of the line.
std::string transcript(Book& b)
{
    std::string out;
    for (int r = 1; r <= 10; ++r)
        if (auto t = b.a1(b.first(), "J" + std::to_string(r)); !t.empty()) out += t + " ";
    for (int r = 1; r <= 10; ++r)
        if (auto t = b.a1(b["Other"], "A" + std::to_string(r)); !t.empty()) out += "| " + t + " ";
    return out;
}

} // namespace

TEST(FormulaEdits, GoldenTranscripts)
{
    struct Case
    {
        const char* edit;
        std::function<void(Book&)> run;
        const char* after;
    };
    // In the first case A5 becomes A7 and SUM(A4:A6) grows to A4:A8 because the insertion falls
    // inside it, while SUM(A2:A4) above row 5 stays. In "delete row 5", J5 itself is deleted, so
    // its $B$6 formula is gone and the J cells below move up.
    const Case cases[] = {
        {"insert 2 rows at 5", [](Book& b) { insertRows(b.wb, b.first(), 5, 2); },
         "=A4 =A7 =SUM(A2:A4) =SUM(A4:A8) =$B$8*2 =SUM(B1:D1) =ROW(A7) =Other!A5 | =Sheet1!A7 "},
        // the formulas of the deleted rows go with them
        {"delete row 5", [](Book& b) { deleteRows(b.wb, b.first(), 5, 1); },
         "=A4 =#REF! =SUM(A2:A4) =SUM(A4:A5) =SUM(B1:D1) =ROW(#REF!) =Other!A5 | =Sheet1!#REF! "},
        {"delete rows 2 to 4", [](Book& b) { deleteRows(b.wb, b.first(), 2, 3); },
         "=#REF! =$B$3*2 =SUM(B1:D1) =ROW(A2) =Other!A5 | =Sheet1!A2 "},
        {"insert a column at C", [](Book& b) { insertColumns(b.wb, b.first(), 3, 1); },
         "=A4 =A5 =SUM(A2:A4) =SUM(A4:A6) =$B$6*2 =SUM(B1:E1) =ROW(A5) =Other!A5 | =Sheet1!A5 "},
        {"delete column B", [](Book& b) { deleteColumns(b.wb, b.first(), 2, 1); },
         "=A4 =A5 =SUM(A2:A4) =SUM(A4:A6) =#REF!*2 =SUM(B1:C1) =ROW(A5) =Other!A5 | =Sheet1!A5 "},
        {"insert a row on the other sheet", [](Book& b) { insertRows(b.wb, b["Other"], 1, 1); },
         "=A4 =A5 =SUM(A2:A4) =SUM(A4:A6) =$B$6*2 =SUM(B1:D1) =ROW(A5) =Other!A6 | =Sheet1!A5 "},
    };
    for (const auto& c : cases) {
        Book b({"Sheet1", "Other"});
        for (const auto& [cell, text] : kFormulas)
            b.set(cell, text);
        // A reference from the other sheet, which each edit of Sheet1 must also reach.
        b.set(b["Other"], "A1", "=Sheet1!A5");
        c.run(b);
        // the moved column J of "insert a column" sits in K
        std::string got = transcript(b);
        // Column edits move column J: an insertion at C pushes it to K, and deleting B pulls it to
        // I. Rows 1 to 8 are read there without skipping, since each held one of kFormulas.
        if (std::string(c.edit).find("column") != std::string::npos) {
            got.clear();
            const char* col = std::string(c.edit).find("insert") != std::string::npos ? "K" : "I";
            for (int r = 1; r <= 8; ++r)
                got += b.a1(b.first(), col + std::to_string(r)) + " ";
            got += "| " + b.a1(b["Other"], "A1") + " ";
        }
        EXPECT_EQ(got, c.after) << c.edit;
    }
}

// Trace: the insert at 3 moves A5 and A6 to A6 and A7, so B1 = 3*2 and B2 = 3+4. Deleting row 6
// removes the old A5, leaving B1 #REF! and B2 summing the one remaining cell, 4. The second delete
// at 6 removes the old A6 that Other!A1 read. Deleting the whole sheet keeps that error.
TEST(FormulaEdits, DeletedReferencesGiveRefErrorsAndValuesFollowEdits)
{
    Book b({"Sheet1", "Other"});
    b.set("A5", 3.0);
    b.set("A6", 4.0);
    b.set("B1", "=A5*2");
    b.set("B2", "=SUM(A5:A6)");
    b.set(b["Other"], "A1", "=Sheet1!A6");
    insertRows(b.wb, b.first(), 3, 1);
    EXPECT_EQ(b.value("B1"), Variant(6.0));
    EXPECT_EQ(b.value("B2"), Variant(7.0));
    EXPECT_EQ(b.value(b["Other"], "A1"), Variant(4.0));
    deleteRows(b.wb, b.first(), 6, 1); // the old A5
    EXPECT_EQ(b.value("B1"), Variant(CellError::Ref));
    EXPECT_EQ(b.value("B2"), Variant(4.0));
    deleteRows(b.wb, b.first(), 6, 1);
    EXPECT_EQ(b.value(b["Other"], "A1"), Variant(CellError::Ref));
    b.wb.deleteSheet(b.first().id());
    EXPECT_EQ(b.value(b["Other"], "A1"), Variant(CellError::Ref));
}

TEST(FormulaEdits, ReferencesFromAnotherOpenWorkbookFollowRowEdits)
{
    // Both books share this engine, so a formula in one can name the other by its full name, in
    // the bracketed form shown below.
    auto engine = std::make_shared<FormulaEngine>();
    Book table({"机器设备"}, "/data/a.xls", engine);
    Book summary({"汇总"}, "/data/b.xls", engine);
    table.set("D33", 5.0);
    summary.set("C5", "='/data/[a.xls]机器设备'!D33");
    EXPECT_EQ(summary.value("C5"), Variant(5.0));
    // 25 rows inserted at 10 move D33 to D58, and the other book's formula text follows.
    insertRows(table.wb, table.first(), 10, 25);
    EXPECT_EQ(summary.a1("C5"), "='/data/[a.xls]机器设备'!D58");
    EXPECT_EQ(summary.value("C5"), Variant(5.0));
    table.set("D58", 6.0);
    EXPECT_EQ(summary.value("C5"), Variant(6.0));
}

// Row edits leave a sheet's formulas unvisited unless one of them may name the edited sheet: every
// way a formula comes to name it must still be seen.
TEST(FormulaEdits, RowEditsReachFormulasOnOtherSheetsHoweverTheyNameTheEditedSheet)
{
    struct Case
    {
        const char* what;
        std::function<void(Book&)> arrange; // leaves a formula in 汇总!A1 that should name Data!A5
        const char* expected;               // after two rows inserted at row 2 of Data
    };
    const std::vector<Case> cases = {
        {"named in another case", [](Book& b) { b.set("A1", "=data!A5"); }, "=data!A7"},
        {"typed before the sheet was added",
         [](Book& b) {
             // The formula is typed while no sheet is named Data. The sheet added afterwards is
             // the one it must follow.
             b.wb.deleteSheet(b["Data"].id());
             b.set("A1", "=Data!A5");
             b.wb.addSheet(-1, "Data");
         },
         "=Data!A7"},
        {"another sheet renamed to the name it gave",
         [](Book& b) {
             // After both renames, the formula's "Data" names the former Other sheet, which is the
             // one edited. Old!A1 stays, since Old is not edited.
             b.wb.renameSheet(b["Data"].id(), "Old");
             b.set("A1", "=Data!A5+Old!A1");
             b.wb.renameSheet(b["Other"].id(), "Data");
         },
         "=Data!A7+Old!A1"},
        {"on a copy of a sheet that names it",
         [](Book& b) {
             b.set(b["Other"], "A1", "=Data!A5");
             b.wb.deleteSheet(b["汇总"].id());
             // The copy is renamed 汇总, so its A1, copied from Other!A1, is the cell read below.
             b.wb.renameSheet(b.wb.copySheet(b["Other"].id(), 0).id(), "汇总");
         },
         "=Data!A7"},
        {"written there by a paste of a formula naming it",
         [](Book& b) {
             // B1 to A1 is one column left, so Data!B4 arrives as Data!A4, and the insertion then
             // makes it A6.
             b.set(b["Other"], "B1", "=Data!B4");
             paste(b.wb, b["汇总"], at("A1"), copyRange(b.wb, b["Other"], area("B1")));
         },
         "=Data!A6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Book b({"汇总", "Data", "Other"});
        c.arrange(b);
        insertRows(b.wb, *b.wb.findSheet("Data"), 2, 2);
        EXPECT_EQ(b.a1(*b.wb.findSheet("汇总"), "A1"), c.expected);
    }
}

// A name with a hyphen is quoted in the rewritten formula text. The value then reads the renamed
// sheet, 5+1.
TEST(FormulaEdits, RenamingASheetRenamesItsReferences)
{
    Book b({"Sheet1", "参数"});
    b.set(b["参数"], "H6", 2.0);
    b.set("A1", "=参数!H6+1");
    b.wb.renameSheet(b["参数"].id(), "成本-投资性房地产");
    EXPECT_EQ(b.a1("A1"), "='成本-投资性房地产'!H6+1");
    b.set(b["成本-投资性房地产"], "H6", 5.0);
    EXPECT_EQ(b.value("A1"), Variant(6.0));
}

TEST(FormulaPaste, RebasesOnlyThePastedFormulas)
{
    Book b({"Sheet1", "参数"});
    b.set("A1", 1.0);
    b.set("A2", 2.0);
    b.set("B2", "=A1+$A$1+参数!A1");
    b.set("C1", "=B2");
    const CopySnapshot snap = copyRange(b.wb, b.first(), area("B2"));
    // One row down: relative A1 becomes A2 on both sheets and $A$1 stays, giving 2+1+0 with 参数!A2
    // empty.
    paste(b.wb, b.first(), at("B3"), snap);
    EXPECT_EQ(b.a1("B3"), "=A2+$A$1+参数!A2");
    EXPECT_EQ(b.value("B3"), Variant(3.0));
    EXPECT_EQ(b.a1("C1"), "=B2");           // formulas elsewhere keep pointing where they did
    paste(b.wb, b.first(), at("D1"), snap); // B0 is off the grid
    // Pasted one row up, each relative row 1 lands on row 0, which gives #REF! on both sheets
    // while the absolute $A$1 stays. The value is then #REF! too.
    EXPECT_EQ(b.a1("D1"), "=#REF!+$A$1+参数!#REF!");
    EXPECT_EQ(b.value("D1"), Variant(CellError::Ref));
}

TEST(FormulaPaste, IntoAnotherWorkbookReferencesTheSource)
{
    auto engine = std::make_shared<FormulaEngine>();
    Book letters({"函证信息", "参数"}, "/data/往来.xls", engine);
    Book target({"Sheet1"}, "Book2", engine);
    letters.set(letters["参数"], "H6", 42.0);
    letters.set("A2", "=参数!$H$6");
    letters.set("B2", "=A2&\"!\"");
    const CopySnapshot snap = copyRange(letters.wb, letters.first(), area("A2:B2"));
    // Across workbooks, the reference to 参数 becomes a full-name reference back to the source. A2,
    // inside the copied block, shifts with it to A5, three rows down.
    paste(target.wb, target.first(), at("A5"), snap);
    EXPECT_EQ(target.a1("A5"), "='/data/[往来.xls]参数'!$H$6");
    EXPECT_EQ(target.a1("B5"), "=A5&\"!\"");
    EXPECT_EQ(target.value("B5"), Variant("42!"));
    // The shared engine carries the source change into the pasted cell.
    letters.set(letters["参数"], "H6", 43.0);
    EXPECT_EQ(target.value("B5"), Variant("43!"));
}

TEST(FormulaPaste, PastingTheSameFormulaAgainRecalculates)
{
    // the copy carries the source's result; a cell that already shares the formula must not keep it
    Book b;
    b.set("B5", "=ROW(A7)");
    const CopySnapshot snap = copyRange(b.wb, b.first(), area("B5"));
    // B5 to B2 is three rows up, so ROW(A7) becomes ROW(A4), value 4. The second paste writes an
    // identical formula, and its value is read again after it.
    paste(b.wb, b.first(), at("B2"), snap);
    EXPECT_EQ(b.value("B2"), Variant(4.0));
    paste(b.wb, b.first(), at("B2"), snap);
    EXPECT_EQ(b.a1("B2"), "=ROW(A4)");
    EXPECT_EQ(b.value("B2"), Variant(4.0));
}

// Results a row or column edit changes although the formula's text stays: the edit must mark them.
TEST(FormulaEdits, EditsRecalculateWhatChangesWithoutTheTextChanging)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> cells;
        std::function<void(Book&)> edit;
        const char* read;
        Variant expected;
    };
    // Traces: deleting row 3 moves B5 to B4 and shrinks $A$2:A5 by one row, giving 3. An insert at
    // 2 leaves A3 holding 2 for INDEX. ROW() moved two rows from B7 gives 9, and C7 moved up two
    // rows gives 5. The name grows to $A$2:$A$6 and, with A3 set to 10, sums 14, or shrinks to
    // $A$2:$A$3 and sums 2. Inserted columns move D2 to F2 for MATCH 6, and deleting B moves it to
    // C for 3.
    const std::vector<Case> cases = {
        {"an area from an absolute row to the formula's own row shrinks",
         {{"A2", "1"}, {"A3", "1"}, {"A4", "1"}, {"A5", "1"}, {"B5", "=SUM($A$2:A5)"}},
         [](Book& b) { deleteRows(b.wb, b.first(), 3, 1); }, "B4", Variant(3.0)},
        {"a whole column's cells shift inside it",
         {{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"B1", "=INDEX(A:A,3)"}},
         [](Book& b) { insertRows(b.wb, b.first(), 2, 1); }, "B1", Variant(2.0)},
        {"ROW() of a formula that moves", {{"B7", "=ROW()"}},
         [](Book& b) { insertRows(b.wb, b.first(), 2, 2); }, "B9", Variant(9.0)},
        {"ROW() of a reference that moves", {{"B1", "=ROW(C7)"}},
         [](Book& b) { deleteRows(b.wb, b.first(), 2, 2); }, "B1", Variant(5.0)},
        {"a defined name's area grows",
         {{"A2", "1"}, {"A3", "1"}, {"A4", "1"}, {"A5", "1"}, {"B1", "=SUM(Data)"}},
         [](Book& b) {
             insertRows(b.wb, b.first(), 3, 1);
             b.set("A3", 10.0);
         },
         "B1", Variant(14.0)},
        {"a defined name's area shrinks",
         {{"A2", "1"}, {"A3", "1"}, {"A4", "1"}, {"A5", "1"}, {"B1", "=SUM(Data)"}},
         [](Book& b) { deleteRows(b.wb, b.first(), 3, 2); }, "B1", Variant(2.0)},
        {"a cell pushed off the grid", {{"B1", "=A65535"}},
         [](Book& b) { insertRows(b.wb, b.first(), 2, 3); }, "B1", Variant(CellError::Ref)},
        {"a whole row's cells shift inside it", {{"D2", "x"}, {"A1", "=MATCH(\"x\",2:2,0)"}},
         [](Book& b) { insertColumns(b.wb, b.first(), 2, 2); }, "A1", Variant(6.0)},
        {"a whole row loses cells", {{"D2", "x"}, {"A1", "=MATCH(\"x\",2:2,0)"}},
         [](Book& b) { deleteColumns(b.wb, b.first(), 2, 1); }, "A1", Variant(3.0)},
    };
    for (const auto& c : cases) {
        Book b;
        // Data names Sheet1!$A$2:$A$5. Its text and its parsed formula are passed together.
        b.wb.defineName("Data", std::nullopt, "=Sheet1!$A$2:$A$5",
                        b.engine->parse(b.wb, b.first().id(), {1, 1}, "=Sheet1!$A$2:$A$5", Notation::A1));
        for (const auto& [cell, text] : c.cells)
            b.set(cell, Variant(std::string(text)));
        // Reading each listed cell calculates it, so the edit has to change results already held,
        // not first ones.
        for (const auto& [cell, text] : c.cells) // everything calculated before the edit
            b.value(cell);
        c.edit(b);
        EXPECT_EQ(b.value(c.read), c.expected) << c.name;
    }
}

// A column edit moves what a defined name reads while the formulas using the name keep their text:
// later writes to the cells' new places must still reach them.
TEST(FormulaEdits, ColumnEditsMoveWhatADefinedNameReads)
{
    struct Case
    {
        const char* name;
        std::function<void(Book&)> edit;
        const char* write; // the cell the name reads after the edit
    };
    // Rate reads $D$2. Two columns inserted at C move it to F2, and deleting columns B and C moves
    // it to B2, while =Rate*10 keeps its text.
    const std::vector<Case> cases = {
        {"columns inserted before it", [](Book& b) { insertColumns(b.wb, b.first(), 3, 2); }, "F2"},
        {"columns deleted before it", [](Book& b) { deleteColumns(b.wb, b.first(), 2, 2); }, "B2"},
    };
    for (const auto& c : cases) {
        Book b;
        b.wb.defineName("Rate", std::nullopt, "=Sheet1!$D$2",
                        b.engine->parse(b.wb, b.first().id(), {1, 1}, "=Sheet1!$D$2", Notation::A1));
        b.set("D2", 2.0);
        b.set("A1", Variant("=Rate*10"));
        EXPECT_EQ(b.value("A1"), Variant(20.0)) << c.name;
        c.edit(b);
        EXPECT_EQ(b.value("A1"), Variant(20.0)) << c.name;
        b.set(c.write, 3.0);
        EXPECT_EQ(b.value("A1"), Variant(30.0)) << c.name;
    }
}

// Every inserted or deleted column is a new column to the dependency graph; formulas written into
// columns made by many edits (more than 65,536 in all) must still be found, rewritten and read.
TEST(FormulaEdits, ColumnsMadeByManyEditsStayCurrent)
{
    // Each round inserts 200 columns at A, shifting A1 and C1 to columns 201 and 203, and writes a
    // new A1 and B1. It then deletes those 200 columns so the old cells return. 170 rounds make
    // 68,000 inserted or deleted columns.
    Book b;
    b.set("A1", 1.0);
    b.set("C1", Variant("=A1*10"));
    for (int round = 1; round <= 170; ++round) {
        insertColumns(b.wb, b.first(), 1, 200);
        b.set("A1", double(round));
        b.set("B1", Variant("=A1*2"));
        // Writing B1 twice rewrites a formula already standing in a new column.
        b.set("B1", Variant("=A1*3"));
        ASSERT_EQ(b.value("B1"), Variant(3.0 * round)) << "round " << round;
        deleteColumns(b.wb, b.first(), 1, 200);
        b.set("A1", double(round));
        // After the delete, C1 reads its own A1 again, which holds the value written just above.
        ASSERT_EQ(b.value("C1"), Variant(10.0 * round)) << "round " << round;
    }
}
