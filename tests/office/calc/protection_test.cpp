#include "office/calc/cell_edits.h"
#include "office/calc/clipboard.h"
#include "office/calc/protection.h"
#include "office/calc/structure.h"

#include "office/automation/error.h"

#include "fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace office::calc;
using namespace calctest;

TEST(Protection, LegacyPasswordHash)
{
    EXPECT_EQ(legacyPasswordHash("password"), 0x83AF);
    // the system's two passwords must hash differently from each other and from no password
    EXPECT_NE(legacyPasswordHash("7747fcsl59lxp7nk"), legacyPasswordHash("xufqxbcvmqwpdfmm#7543"));
    EXPECT_NE(legacyPasswordHash("a"), legacyPasswordHash("b"));
}

TEST(Protection, ProtectAgainAndUnprotect)
{
    SheetProtection p;
    SheetProtectionOptions formatting;
    formatting.allowFormattingCells = true;
    EXPECT_TRUE(p.unprotect("anything")); // unprotected: succeeds
    EXPECT_TRUE(p.protect("7747fcsl59lxp7nk", {}));
    EXPECT_FALSE(p.mayFormatCells());
    EXPECT_FALSE(p.protect("other", formatting)); // another password: refused, options kept
    EXPECT_FALSE(p.mayFormatCells());
    EXPECT_TRUE(p.protect("7747fcsl59lxp7nk", formatting)); // the same: takes the new options
    EXPECT_TRUE(p.mayFormatCells());
    EXPECT_FALSE(p.unprotect("wrong"));
    EXPECT_TRUE(p.isProtected());
    EXPECT_FALSE(p.unprotect(""));
    EXPECT_TRUE(p.unprotect("7747fcsl59lxp7nk"));
    EXPECT_FALSE(p.isProtected());

    // protected without a password: any password opens it
    EXPECT_TRUE(p.protect("", {}));
    EXPECT_TRUE(p.unprotect("whatever"));

    WorkbookProtection wp;
    EXPECT_TRUE(wp.protect("xufqxbcvmqwpdfmm#7543"));
    EXPECT_FALSE(wp.mayChangeStructure());
    EXPECT_FALSE(wp.protect("other"));
    EXPECT_FALSE(wp.unprotect("7747fcsl59lxp7nk"));
    EXPECT_TRUE(wp.unprotect("xufqxbcvmqwpdfmm#7543"));
    EXPECT_TRUE(wp.mayChangeStructure());
}

namespace {

// Everything an edit could change on the sheet, as text.
std::string fingerprint(const Workbook& wb, const Sheet& s)
{
    std::ostringstream out;
    for (const auto& row : s.cells().rows()) {
        out << "r" << row.index << "{" << row.props.height.value_or(-1) << "," << row.props.hidden << ","
            << row.props.style.value_or(999) << "}";
        for (const auto& e : row.cells)
            out << e.col << "=" << e.cell.value.debugString() << "/" << e.cell.style << ";";
    }
    for (const auto& [c, p] : s.columns())
        out << "c" << c << "{" << p.width.value_or(-1) << "," << p.hidden << "}";
    for (const auto& m : s.merges())
        out << "m" << formatA1(m);
    out << "pa" << printAreaText(s.pageSetup().printArea) << "styles" << wb.styles().size();
    return out.str();
}

enum class Mode { Unprotected, FourOptions, PasswordAlone };

} // namespace

// Each member against a locked and an unlocked cell C3 (row 3, column C) of a sheet that is
// unprotected, protected with DrawingObjects, Contents, Scenarios and AllowFormattingCells, or with
// the password alone. A refusal throws and leaves the sheet exactly as it was.
TEST(Protection, MatrixOfEditsOnAProtectedSheet)
{
    using Edit = std::function<void(Workbook&, Sheet&)>;
    struct Case
    {
        const char* name;
        Edit edit;
        // allowed when: unprotected, four options + locked, four + unlocked, password + locked, password +
        // unlocked
        bool allowed[5];
    };
    const CopySnapshot* clip = nullptr;
    const std::vector<Case> cases = {
        {"write value",
         [](Workbook& wb, Sheet& s) { writeValue(wb, s, area("C3"), "5"); },
         {true, false, true, false, true}},
        {"write block",
         [](Workbook& wb, Sheet& s) {
             office::Array a(1, 1);
             a(1, 1) = 7.0;
             writeValues(wb, s, area("C3"), a);
         },
         {true, false, true, false, true}},
        {"clear contents",
         [](Workbook& wb, Sheet& s) { clearContents(wb, s, area("C3")); },
         {true, false, true, false, true}},
        {"paste",
         [&](Workbook& wb, Sheet& s) { paste(wb, s, at("C3"), *clip); },
         {true, false, true, false, true}},
        {"insert row",
         [](Workbook& wb, Sheet& s) { insertRows(wb, s, 3, 1); },
         {true, false, false, false, false}},
        {"delete row",
         [](Workbook& wb, Sheet& s) { deleteRows(wb, s, 3, 1); },
         {true, false, false, false, false}},
        {"insert column",
         [](Workbook& wb, Sheet& s) { insertColumns(wb, s, 3, 1); },
         {true, false, false, false, false}},
        {"font",
         [](Workbook& wb, Sheet& s) {
             formatCells(wb, s, area("C3"), [](Style& st) { st.font.bold = true; });
         },
         {true, true, true, false, false}},
        {"border",
         [](Workbook& wb, Sheet& s) {
             setBorder(wb, s, area("C3"), 9, {LineStyle::Continuous, BorderWeight::Thin, kColorAutomatic});
         },
         {true, true, true, false, false}},
        {"row height",
         [](Workbook& wb, Sheet& s) { setRowHeight(wb, s, 3, 3, 20); },
         {true, false, false, false, false}},
        {"hide row",
         [](Workbook& wb, Sheet& s) { setRowsHidden(wb, s, 3, 3, true); },
         {true, false, false, false, false}},
        {"column width",
         [](Workbook& wb, Sheet& s) { setColumnWidth(wb, s, 3, 3, 20); },
         {true, false, false, false, false}},
        {"locked flag",
         [](Workbook& wb, Sheet& s) { setLocked(wb, s, area("C3"), true); },
         {true, false, false, false, false}},
        {"merge",
         [](Workbook& wb, Sheet& s) { merge(wb, s, area("C3:D3")); },
         {true, false, false, false, false}},
        {"print area",
         [](Workbook& wb, Sheet& s) { wb.defineName("Print_Area", s.id(), "=$A$1:$C$3"); },
         {true, true, true, true, true}},
    };
    const Mode modes[] = {Mode::Unprotected, Mode::FourOptions, Mode::FourOptions, Mode::PasswordAlone,
                          Mode::PasswordAlone};
    for (const auto& k : cases)
        for (int m = 0; m < 5; ++m) {
            Book b;
            Sheet& s = b["Sheet1"];
            const bool locked = m == 0 || m == 1 || m == 3;
            writeValue(b.wb, s, area("C3"), "x");
            writeValue(b.wb, s, area("D3"), "y");
            setLocked(b.wb, s, area("C3:D3"), locked);
            // something to paste: one unlocked cell from another row
            setLocked(b.wb, s, area("A10"), false);
            writeValue(b.wb, s, area("A10"), "pasted");
            const CopySnapshot snap = copyRange(b.wb, s, area("A10"));
            clip = &snap;
            if (modes[m] != Mode::Unprotected) {
                SheetProtectionOptions o;
                o.allowFormattingCells = modes[m] == Mode::FourOptions;
                ASSERT_TRUE(s.protection().protect("7747fcsl59lxp7nk", o));
            }
            const std::string before = fingerprint(b.wb, s);
            bool threw = false;
            try {
                k.edit(b.wb, s);
            } catch (const office::Error& e) {
                threw = true;
                EXPECT_EQ(e.number(), 1004) << k.name;
            }
            EXPECT_EQ(!threw, k.allowed[m]) << k.name << " in case " << m;
            if (threw) {
                EXPECT_EQ(fingerprint(b.wb, s), before) << k.name << " changed the sheet although refused";
            }
        }
}

TEST(Protection, AllowOptionsOpenRowsAndColumns)
{
    Book b;
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("C3"), "x");
    SheetProtectionOptions o;
    o.allowInsertingRows = true;
    o.allowDeletingRows = true;
    o.allowFormattingRows = true;
    o.allowFormattingColumns = true;
    ASSERT_TRUE(s.protection().protect("pw", o));
    EXPECT_NO_THROW(insertRows(b.wb, s, 2, 1));
    EXPECT_NO_THROW(setRowHeight(b.wb, s, 2, 2, 30));
    EXPECT_NO_THROW(setColumnWidth(b.wb, s, 2, 2, 30));
    EXPECT_THROW(insertColumns(b.wb, s, 2, 1), office::Error);
    // deleting rows that hold locked cells stays refused; unlocked rows may go
    EXPECT_THROW(deleteRows(b.wb, s, 4, 1), office::Error);
    s.protection().unprotect("pw");
    formatCells(b.wb, s, Range::rows(10, 10), [](Style& st) { st.locked = false; });
    s.protection().protect("pw", o);
    EXPECT_NO_THROW(deleteRows(b.wb, s, 10, 1));
}
