/*
 * Tests sheet management and defined names: visibility, activation and structure protection, sheet
 * names that are unique regardless of case and bounded in length and characters, adding, moving,
 * copying and deleting sheets, and Print_Area and Print_Titles names driving page setup. The
 * visibility test runs its steps in order against one Book, so each outcome depends on the state
 * the earlier steps leave. A refused operation is seen as an office::Error being thrown.
 */
#include "office/calc/names.h"
#include "office/calc/workbook.h"

#include "office/automation/error.h"

#include "fixture.h"

#include <gtest/gtest.h>

using namespace office::calc;
using namespace calctest;

namespace {

// Sheet names in tab order, joined by commas, for compact comparison of order.
std::string tabs(const Workbook& wb)
{
    std::string out;
    for (int i = 0; i < wb.sheetCount(); ++i)
        out += (i ? "," : "") + wb.sheetAt(i).name();
    return out;
}

} // namespace

TEST(Sheets, VisibilityAndSelectionRules)
{
    // A step with succeeds false must throw office::Error; activeAfter is checked either way, so a
    // refused step must leave the active sheet as it was.
    struct Step
    {
        const char* what;
        std::function<void(Workbook&)> run;
        bool succeeds;
        const char* activeAfter;
    };
    Book b({"参数", "cs", "bg"});
    auto id = [&](const char* n) { return b[n].id(); };
    // Hiding the active 参数 moves activation to bg, the only other visible sheet since cs is
    // hidden; from then on bg is the last visible sheet, so hiding or deleting it is refused.
    // Under structure protection showing, adding, renaming, moving, copying and deleting all fail,
    // but setting bg to Visible, its current state, succeeds.
    const std::vector<Step> steps = {
        {"hide cs", [&](Workbook& wb) { wb.setVisibility(id("cs"), Visibility::Hidden); }, true, "参数"},
        {"select hidden cs", [&](Workbook& wb) { wb.activate(id("cs")); }, false, "参数"},
        {"hide the active sheet", [&](Workbook& wb) { wb.setVisibility(id("参数"), Visibility::Hidden); },
         true, "bg"},
        {"hide the last visible sheet",
         [&](Workbook& wb) { wb.setVisibility(id("bg"), Visibility::VeryHidden); }, false, "bg"},
        {"delete the last visible sheet", [&](Workbook& wb) { wb.deleteSheet(id("bg")); }, false, "bg"},
        {"hide an already hidden sheet",
         [&](Workbook& wb) { wb.setVisibility(id("cs"), Visibility::Hidden); }, true, "bg"},
        {"protect the structure",
         [&](Workbook& wb) { ASSERT_TRUE(wb.protection().protect("xufqxbcvmqwpdfmm#7543")); }, true, "bg"},
        {"show under structure protection",
         [&](Workbook& wb) { wb.setVisibility(id("参数"), Visibility::Visible); }, false, "bg"},
        {"setting the current value is no change",
         [&](Workbook& wb) { wb.setVisibility(id("bg"), Visibility::Visible); }, true, "bg"},
        {"add under structure protection", [&](Workbook& wb) { wb.addSheet(); }, false, "bg"},
        {"rename under structure protection", [&](Workbook& wb) { wb.renameSheet(id("bg"), "x"); }, false,
         "bg"},
        {"move under structure protection", [&](Workbook& wb) { wb.moveSheet(id("bg"), 0); }, false, "bg"},
        {"copy under structure protection", [&](Workbook& wb) { wb.copySheet(id("bg")); }, false, "bg"},
        {"delete under structure protection", [&](Workbook& wb) { wb.deleteSheet(id("cs")); }, false, "bg"},
        {"wrong password",
         [&](Workbook& wb) {
             // unprotect reports a wrong password by returning false, so the step raises an error
             // itself to count as a failure.
             if (!wb.protection().unprotect("7716xiwa46mqg6fx")) office::raise(1004, "wrong password");
         },
         false, "bg"},
        {"unprotect", [&](Workbook& wb) { ASSERT_TRUE(wb.protection().unprotect("xufqxbcvmqwpdfmm#7543")); },
         true, "bg"},
        {"show 参数", [&](Workbook& wb) { wb.setVisibility(id("参数"), Visibility::Visible); }, true, "bg"},
        {"select 参数", [&](Workbook& wb) { wb.activate(id("参数")); }, true, "参数"},
        {"delete the active sheet", [&](Workbook& wb) { wb.deleteSheet(id("参数")); }, true, "bg"},
    };
    for (const auto& s : steps) {
        bool ok = true;
        try {
            s.run(b.wb);
        } catch (const office::Error&) {
            ok = false;
        }
        EXPECT_EQ(ok, s.succeeds) << s.what;
        EXPECT_EQ(b.wb.activeSheet().name(), s.activeAfter) << s.what;
    }
    // Deleting 参数 in the last step leaves only cs and bg.
    EXPECT_EQ(tabs(b.wb), "cs,bg");
}

TEST(Sheets, NamesAreUniqueWithoutRegardToCase)
{
    Book b({"Sheet1", "参数"});
    EXPECT_EQ(b.wb.findSheet("SHEET1"), &b["Sheet1"]);
    EXPECT_EQ(b.wb.findSheet("参数"), &b["参数"]);
    EXPECT_EQ(b.wb.findSheet("Sheet 1"), nullptr);

    struct Case
    {
        const char* name;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"sheet1", false}, // taken, whatever the case
        {"Ｓheet2", true},
        {"汇 总", true}, // blanks inside are fine
        {"a:b", false},
        {"a/b", false},
        {"a[1]", false},
        {"'x", false},
        {"x'", false},
        {"", false},
        {"1234567890123456789012345678901", true},
        {"12345678901234567890123456789012", false},
        {"资产评估资产评估资产评估资产评估资产评估资产评估资产评估资产", true}, // 31 characters
    };
    // A name that passes is renamed back to 参数 through sheetAt(1), so the next case starts from
    // the same tabs; a refused rename throws before that, leaving 参数 as it was.
    for (const auto& k : cases) {
        bool ok = true;
        try {
            b.wb.renameSheet(b["参数"].id(), k.name);
            b.wb.renameSheet(b.wb.sheetAt(1).id(), "参数");
        } catch (const office::Error&) {
            ok = false;
        }
        EXPECT_EQ(ok, k.ok) << k.name;
    }
    // a change of case of the sheet's own name is a rename
    b.wb.renameSheet(b["Sheet1"].id(), "SHEET1");
    EXPECT_EQ(b.wb.sheetAt(0).name(), "SHEET1");
    // sameName folds case beyond ASCII, including fullwidth letters, but strings of different
    // length never match.
    EXPECT_TRUE(sameName("Straße", "STRAßE"));
    EXPECT_TRUE(sameName("ａｂｃ", "ＡＢＣ"));
    EXPECT_FALSE(sameName("abc", "abcd"));
}

TEST(Sheets, AddMoveCopyDelete)
{
    Book b({"Sheet1", "Sheet2", "Sheet3"});
    // Adding at index 0 uses the next free default name, Sheet4, and makes the new sheet active.
    b.wb.addSheet(0);
    EXPECT_EQ(tabs(b.wb), "Sheet4,Sheet1,Sheet2,Sheet3");
    EXPECT_EQ(b.wb.activeSheet().name(), "Sheet4");
    b.wb.moveSheet(b["Sheet4"].id(), 3);
    EXPECT_EQ(tabs(b.wb), "Sheet1,Sheet2,Sheet3,Sheet4");
    // "sheet2" clashes with Sheet2 regardless of case, so the add is refused.
    EXPECT_THROW(b.wb.addSheet(-1, "sheet2"), office::Error);

    Sheet& s1 = b["Sheet1"];
    s1.cells().put({3, 3}, Cell{office::Variant("x"), nullptr, kDefaultStyle});
    b.wb.defineName("Print_Area", s1.id(), "=Sheet1!$A$1:$C$3");
    b.wb.defineName("Local", s1.id(), "=Sheet1!$A$1");
    // The source is hidden before copying, yet the copy is visible; it is named with a " (2)"
    // suffix, the next copy " (3)", and it carries the page setup and the sheet-scoped names.
    b.wb.setVisibility(s1.id(), Visibility::Hidden);
    Sheet& copy = b.wb.copySheet(s1.id(), 1);
    EXPECT_EQ(copy.name(), "Sheet1 (2)");
    EXPECT_TRUE(copy.visible());
    EXPECT_EQ(copy.value({3, 3}), office::Variant("x"));
    EXPECT_EQ(printAreaText(copy.pageSetup().printArea), "$A$1:$C$3");
    EXPECT_NE(b.wb.findName("Local", copy.id()), nullptr);
    EXPECT_EQ(b.wb.copySheet(s1.id()).name(), "Sheet1 (3)");

    // With a 31-character name, the copy's base is cut to 27 characters so that " (2)" keeps it
    // within 31.
    b.wb.renameSheet(s1.id(), "资产评估资产评估资产评估资产评估资产评估资产评估资产评估资产");
    EXPECT_EQ(b.wb.copySheet(s1.id()).name(),
              "资产评估资产评估资产评估资产评估资产评估资产评估资产评 (2)"); // 27 + 4 characters

    // Deleting a sheet removes the names scoped to it, while the copy's own Local name stays.
    const SheetId gone = s1.id();
    b.wb.deleteSheet(gone);
    EXPECT_EQ(b.wb.indexOf(gone), -1);
    for (const auto& n : b.wb.names())
        EXPECT_NE(n.scope, std::optional<SheetId>(gone)) << n.name;
    EXPECT_NE(b.wb.findName("Local", copy.id()), nullptr); // the copy's own name stays
}

TEST(Names, PrintSettingsAndDefinedNames)
{
    Book b({"机器设备"});
    Sheet& s = b["机器设备"];
    // Print_Area sets printArea, and the lowercase print_titles with a quoted sheet name sets
    // titleRows to 2..7 and leaves titleCols unset. A refers-to text that fails leaves the earlier
    // print area, and deleting the name clears it.
    b.wb.defineName("Print_Area", s.id(), "=机器设备!$A$8:$H$33");
    EXPECT_EQ(s.pageSetup().printArea, std::vector<Range>{area("A8:H33")});
    b.wb.defineName("print_titles", s.id(), "='机器设备'!$2:$7");
    EXPECT_EQ(s.pageSetup().titleRows, (std::pair{2, 7}));
    EXPECT_FALSE(s.pageSetup().titleCols);
    EXPECT_THROW(b.wb.defineName("Print_Area", s.id(), "=i0"), office::Error);
    EXPECT_EQ(s.pageSetup().printArea, std::vector<Range>{area("A8:H33")});
    EXPECT_TRUE(b.wb.deleteName("Print_Area", s.id()));
    EXPECT_TRUE(s.pageSetup().printArea.empty());

    struct Case
    {
        const char* name;
        bool valid;
    };
    // validDefinedName rejects anything that reads as an A1 or R1C1 reference, including a lone r
    // and RC, as well as a leading digit, a blank inside and the empty name.
    for (const auto& k : std::vector<Case>{{"合计", true},
                                           {"_total", true},
                                           {"Total.2008", true},
                                           {"A1", false},
                                           {"iv3", false},
                                           {"R1C1", false},
                                           {"r", false},
                                           {"RC", false},
                                           {"R1X", true},
                                           {"1abc", false},
                                           {"a b", false},
                                           {"", false}})
        EXPECT_EQ(validDefinedName(k.name), k.valid) << k.name;

    // One name at workbook scope and one at sheet scope are separate entries; defining the
    // workbook one again replaces it, so two entries remain.
    b.wb.defineName("合计", std::nullopt, "=机器设备!$C$33");
    b.wb.defineName("合计", s.id(), "=机器设备!$D$33");
    b.wb.defineName("合计", std::nullopt, "=机器设备!$E$33"); // redefines the workbook's one
    EXPECT_EQ(b.wb.names().size(), 2u);
    EXPECT_EQ(b.wb.findName("合计", std::nullopt)->refersTo, "=机器设备!$E$33");
    EXPECT_EQ(b.wb.findName("合计", s.id())->refersTo, "=机器设备!$D$33");
}
