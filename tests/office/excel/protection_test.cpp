#include "fixture.h"

using namespace xltest;

namespace {

enum class Guard { None, FourOptions, PasswordAlone };
const char* kPassword = "7747fcsl59lxp7nk";

struct Op {
    const char* name;
    std::function<void(xl::Worksheet&)> run;
    // what a protected sheet does: refuses on a locked target, refuses always, refuses unless
    // formatting was allowed, or allows
    enum { LockedRefused, AlwaysRefused, NeedsFormatting, Allowed } rule;
    std::function<Variant(xl::Worksheet&)> observe; // what must not change on refusal
};

} // namespace

// Each member × locked/unlocked target × unprotected / protected with the four options /
// protected with the password alone. A refused call changes nothing.
TEST(Protection, MatrixThroughTheMembers)
{
    auto value = [](xl::Worksheet& ws) { return ws.Range("B2").Value(); };
    const std::vector<Op> ops = {
        {"Value", [](xl::Worksheet& ws) { ws.Range("B2").setValue(5.0); }, Op::LockedRefused, value},
        {"Formula", [](xl::Worksheet& ws) { ws.Range("B2").setFormula("7"); }, Op::LockedRefused, value},
        {"FormulaR1C1", [](xl::Worksheet& ws) { ws.Range("B2").setFormulaR1C1("false"); }, Op::LockedRefused, value},
        {"ClearContents", [](xl::Worksheet& ws) { ws.Range("B2").ClearContents(); }, Op::LockedRefused, value},
        {"Value on an area with B2", [](xl::Worksheet& ws) { ws.Range("B1:B3").setValue("x"); }, Op::LockedRefused,
         [](xl::Worksheet& ws) { return ws.Range("B1").Value(); }},
        {"paste", [](xl::Worksheet& ws) { ws.Range("D9").Copy(ws.Range("B2")); }, Op::LockedRefused, value},
        {"row insert", [](xl::Worksheet& ws) { ws.Rows(1).Insert(xl::ShiftDown); }, Op::AlwaysRefused, value},
        {"row delete", [](xl::Worksheet& ws) { ws.Rows(1).Delete(xl::ShiftUp); }, Op::AlwaysRefused, value},
        {"column insert", [](xl::Worksheet& ws) { ws.Columns(1).Insert(); }, Op::AlwaysRefused, value},
        {"Locked", [](xl::Worksheet& ws) { ws.Range("B2").setLocked(false); }, Op::AlwaysRefused,
         [](xl::Worksheet& ws) { return ws.Range("B2").Locked(); }},
        {"merge", [](xl::Worksheet& ws) { ws.Range("B2:C2").Merge(); }, Op::AlwaysRefused,
         [](xl::Worksheet& ws) { return ws.Range("B2:C2").MergeCells(); }},
        {"RowHeight", [](xl::Worksheet& ws) { ws.Rows(2).setRowHeight(30); }, Op::AlwaysRefused,
         [](xl::Worksheet& ws) { return ws.Rows(2).RowHeight(); }},
        {"row Hidden", [](xl::Worksheet& ws) { ws.Rows(2).setHidden(true); }, Op::AlwaysRefused,
         [](xl::Worksheet& ws) { return ws.Rows(2).Hidden(); }},
        {"ColumnWidth", [](xl::Worksheet& ws) { ws.Columns(2).setColumnWidth(20.0); }, Op::AlwaysRefused,
         [](xl::Worksheet& ws) { return ws.Columns(2).ColumnWidth(); }},
        {"Font.Bold", [](xl::Worksheet& ws) { ws.Range("B2").Font().setBold(true); }, Op::NeedsFormatting,
         [](xl::Worksheet& ws) { return ws.Range("B2").Font().Bold(); }},
        {"Interior.ColorIndex", [](xl::Worksheet& ws) { ws.Range("B2").Interior().setColorIndex(3); },
         Op::NeedsFormatting, [](xl::Worksheet& ws) { return ws.Range("B2").Interior().ColorIndex(); }},
        {"Borders", [](xl::Worksheet& ws) { ws.Range("B2").Borders(xl::EdgeTop).setLineStyle(xl::Continuous); },
         Op::NeedsFormatting, [](xl::Worksheet& ws) { return ws.Range("B2").Borders(xl::EdgeTop).LineStyle(); }},
        {"NumberFormat", [](xl::Worksheet& ws) { ws.Range("B2").setNumberFormat("0.00"); }, Op::NeedsFormatting,
         [](xl::Worksheet& ws) { return ws.Range("B2").NumberFormat(); }},
        {"PrintArea", [](xl::Worksheet& ws) { ws.PageSetup().setPrintArea("$A$8:$H$33"); }, Op::Allowed, value},
        {"CenterFooter", [](xl::Worksheet& ws) { ws.PageSetup().setCenterFooter("第&P页"); }, Op::Allowed, value},
        {"page break", [](xl::Worksheet& ws) { ws.HPageBreaks().Add(ws.Range("A20")); }, Op::Allowed, value},
        {"Select", [](xl::Worksheet& ws) { ws.Range("B2").Select(); }, Op::Allowed, value},
        {"read", [](xl::Worksheet& ws) { ws.Range("B2").Value(); }, Op::Allowed, value},
    };
    for (const auto& op : ops)
        for (bool locked : {true, false})
            for (Guard guard : {Guard::None, Guard::FourOptions, Guard::PasswordAlone}) {
                SCOPED_TRACE(std::string(op.name) + (locked ? " locked" : " unlocked") + " guard " +
                             std::to_string(static_cast<int>(guard)));
                Xl x;
                x.book();
                auto ws = x.sheet();
                ws.Range("B2").setValue("before");
                ws.Range("D9").setValue("source");
                if (!locked)
                    ws.Range("A1:C3").setLocked(false);
                if (guard == Guard::FourOptions)
                    ws.Protect(kPassword, true, true, true, true);
                else if (guard == Guard::PasswordAlone)
                    ws.Protect(kPassword);
                const Variant before = op.observe(ws);
                bool refused = false;
                if (guard != Guard::None)
                    switch (op.rule) {
                    case Op::LockedRefused: refused = locked; break;
                    case Op::AlwaysRefused: refused = true; break;
                    case Op::NeedsFormatting: refused = guard == Guard::PasswordAlone; break;
                    case Op::Allowed: break;
                    }
                const int error = errorOf([&] { op.run(ws); });
                EXPECT_EQ(error, refused ? err::ApplicationDefined : 0);
                if (refused) {
                    EXPECT_EQ(op.observe(ws), before) << "a refused call changed something";
                }
            }
}

TEST(Protection, ProtectAndUnprotectWithPasswords)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    ws.Protect(kPassword);
    EXPECT_EQ(errorOf([&] { ws.Range("A1").Font().setBold(true); }), err::ApplicationDefined);
    // protecting again with the same password takes the new options
    ws.Protect(kPassword, true, true, true, true);
    EXPECT_EQ(errorOf([&] { ws.Range("A1").Font().setBold(true); }), 0);
    EXPECT_EQ(errorOf([&] { ws.Protect("other"); }), err::ApplicationDefined);
    EXPECT_EQ(errorOf([&] { ws.Unprotect("other"); }), err::ApplicationDefined);
    EXPECT_TRUE(ws.ProtectContents());
    ws.Unprotect(kPassword);
    EXPECT_FALSE(ws.ProtectContents());
    EXPECT_EQ(errorOf([&] { ws.Unprotect("anything"); }), 0) << "unprotecting an unprotected sheet succeeds";
}

TEST(Protection, EnableSelectionTakesItsThreeConstantsAndOutlivesTheProtection)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    EXPECT_EQ(ws.EnableSelection(), 0) << "xlNoRestrictions";
    for (const long value : {1L, -4142L, 0L}) {
        ws.setEnableSelection(value);
        ws.Protect(kPassword);
        ws.Unprotect(kPassword);
        EXPECT_EQ(ws.EnableSelection(), value);
    }
    ws.setEnableSelection(1);
    EXPECT_EQ(errorOf([&] { ws.setEnableSelection(2); }), err::ApplicationDefined);
    EXPECT_EQ(ws.EnableSelection(), 1) << "a refused value changes nothing";
}

TEST(Protection, StructureRefusesSheetChangesButNotCells)
{
    Xl x;
    auto wb = x.book();
    const std::string pw = "xufqxbcvmqwpdfmm#7543";
    wb.Protect(pw);
    auto ws = wb.Sheets("Sheet2");
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"hide", [&] { ws.setVisible(false); }},
        {"add", [&] { wb.Sheets().Add(); }},
        {"rename", [&] { ws.setName("x"); }},
        {"delete", [&] { ws.Delete(); }},
    };
    for (const auto& [name, f] : refused)
        EXPECT_EQ(errorOf(f), err::ApplicationDefined) << name;
    EXPECT_EQ(wb.Sheets().Count(), 3);
    EXPECT_EQ(ws.Name(), "Sheet2");
    const std::vector<std::pair<const char*, std::function<void()>>> allowed = {
        {"cell write", [&] { ws.Range("A1").setValue(1.0); }},
        {"sheet protection", [&] { ws.Protect("p"); }},
        {"page setup", [&] { ws.PageSetup().setPrintArea("$A$1:$B$2"); }},
        {"select a visible sheet", [&] { ws.Select(); }},
        {"setting the current visibility", [&] { ws.setVisible(true); }},
    };
    for (const auto& [name, f] : allowed)
        EXPECT_EQ(errorOf(f), 0) << name;
    EXPECT_EQ(errorOf([&] { wb.Unprotect("wrong"); }), err::ApplicationDefined);
    EXPECT_TRUE(wb.ProtectStructure());
    wb.Unprotect(pw);
    EXPECT_EQ(errorOf([&] { wb.Unprotect(pw); }), 0);
}
