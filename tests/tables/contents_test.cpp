#include "support/project_world.h"

#include "tables/contents.h"
#include "tables/pages.h"

#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;

const std::string kLeader(tables::ContentsLeader);

struct Listed
{
    std::string name;
    long row = 0;
};

// The rows a contents walk visits (4 to the list's last row minus two) that a new project uses.
std::vector<Listed> listedInUse()
{
    const auto list = templates::projectTables();
    std::vector<Listed> out;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].inUse && list.rowOf(i) <= list.lastRow() - 2)
            out.push_back({std::string(list.entries[i].tab), list.rowOf(i)});
    return out;
}

std::string text(const Variant& v)
{
    return office::vb::CStr(v);
}

TEST(BuildContentsSheet, LeaderIsFortySevenEllipses)
{
    EXPECT_EQ(office::vb::Len(kLeader), 47);
    EXPECT_EQ(office::vb::Replace(kLeader, "…", ""), "");
}

TEST(BuildContentsSheet, ListsTheTablesInUseWithTheirFirstPagesAfterPagesWereAdded)
{
    World w;
    w.open();
    const auto tables = listedInUse();
    ASSERT_GE(tables.size(), 8u);
    // The sixth table in use, the first detail table, grows by three pages; one table is no
    // longer in use.
    w.select(tables[5].name);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tables::AddPage(w.cx));
    w.poke("参数", "F" + std::to_string(tables[2].row), "");

    tables::BuildContentsSheet(w.cx);

    long page = 1, j = 2;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i == 2) {
            continue;
        }
        const std::string at = std::to_string(j++);
        EXPECT_EQ(text(w.value("目录", "C" + at)), tables[i].name + kLeader) << at;
        EXPECT_EQ(w.value("目录", "D" + at), Variant(double(page))) << tables[i].name;
        EXPECT_FALSE(w.sheet("目录").Range("D" + at).HasFormula().boolean());
        page += i == 5 ? 4 : office::vb::CLng(w.value("cs", "I" + std::to_string(tables[i].row)));
    }
    EXPECT_TRUE(office::vb::IsEmpty(w.value("目录", "C" + std::to_string(j))));
    EXPECT_EQ(text(w.sheet("目录").PageSetup().PrintArea()), "$B$2:$D$" + std::to_string(j - 1));
    EXPECT_EQ(w.app.ActiveSheet().Name(), "目录");
    EXPECT_EQ(w.app.Selection().Address(), "$B$2");
    EXPECT_EQ(projtest::guardOf(w.protection("目录")), Guard::Options);
    EXPECT_FALSE(w.cx.hasExcelApp());
    EXPECT_TRUE(w.ui.shown().empty());
}

TEST(BuildContentsSheet, AShorterListLeavesNothingOfTheLongerOneAndNoTableGivesAnEmptyList)
{
    World w;
    w.open();
    const auto tables = listedInUse();
    workbook::unprotectSheet(w.sheet("目录"));
    w.sheet("目录")
        .Range("C2:D100")
        .Borders(office::xl::InsideHorizontal)
        .setLineStyle(office::xl::Continuous);
    w.sheet("目录").Range("C2:D100").Borders(office::xl::InsideVertical).setLineStyle(office::xl::Continuous);
    tables::BuildContentsSheet(w.cx);
    for (const auto edge : {office::xl::InsideHorizontal, office::xl::InsideVertical})
        EXPECT_EQ(w.sheet("目录").Range("C2:D100").Borders(edge).LineStyle(),
                  Variant(long(office::xl::LineStyleNone)));
    ASSERT_EQ(text(w.value("目录", "C3")), tables[1].name + kLeader);

    // Rows with an empty name do not end the walk; every table is now out of use but the last.
    for (std::size_t i = 0; i + 1 < tables.size(); ++i)
        w.poke("参数", "F" + std::to_string(tables[i].row), "");
    w.poke("参数", "B" + std::to_string(tables[0].row), "");
    tables::BuildContentsSheet(w.cx);
    EXPECT_EQ(text(w.value("目录", "C2")), tables.back().name + kLeader);
    EXPECT_TRUE(office::vb::IsEmpty(w.value("目录", "C3")));
    EXPECT_TRUE(office::vb::IsEmpty(w.value("目录", "D3")));
    EXPECT_EQ(text(w.sheet("目录").PageSetup().PrintArea()), "$B$2:$D$2");

    w.poke("参数", "F" + std::to_string(tables.back().row), "");
    tables::BuildContentsSheet(w.cx);
    EXPECT_TRUE(office::vb::IsEmpty(w.value("目录", "C2")));
    // B2 through D1: the area the list would start in.
    EXPECT_EQ(text(w.sheet("目录").PageSetup().PrintArea()), "$B$1:$D$2");
}

TEST(BuildContentsSheet, RefusesOtherKindsAndAHiddenContentsSheet)
{
    const std::string hiddenMsg = "“目录”表已经隐藏，本操作无法继续！请将目录表显示出来在使用本功能。";
    struct Case
    {
        const char* what;
        std::string cell;
        Variant value;
        long contentsVisibility; // -1 shown, 0 hidden, 2 hidden from the user's menus too
        std::vector<std::string> messages;
        bool builds;
    };
    const std::vector<Case> cases{
        {"not a project", "D1", "x", -1, {}, false},
        {"letters", "B1", "询证函", -1, {}, false},
        {"summary", "A1", "汇总", -1, {}, false},
        {"income approach runs", "F1", "收益法", -1, {}, true},
        {"contents hidden", "", {}, 0, {hiddenMsg}, false},
        // passes the visibility test but cannot be selected: 参数 must not be cleared instead
        {"contents very hidden", "", {}, 2, {}, false},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        if (!c.cell.empty()) w.poke("cs", c.cell, c.value);
        if (c.contentsVisibility != -1) {
            workbook::unprotectWorkbook(w.app.ActiveWorkbook());
            w.sheet("目录").setVisible(c.contentsVisibility);
            workbook::protectWorkbook(w.app.ActiveWorkbook());
        }
        if (!c.messages.empty()) w.okTo();
        w.select("参数");
        const Variant params = w.value("参数", "C3");
        tables::BuildContentsSheet(w.cx);
        EXPECT_EQ(w.ui.messages(), c.messages) << c.what;
        EXPECT_EQ(office::vb::IsEmpty(w.value("目录", "C2")), !c.builds) << c.what;
        EXPECT_EQ(w.app.ActiveSheet().Name(), c.builds ? "目录" : "参数") << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Options) << c.what;
        EXPECT_EQ(w.value("参数", "C3"), params) << c.what;
    }
}

TEST(BuildContentsSheet, WithoutARunningOfficeEndsSilently)
{
    World w;
    w.office.quit(w.office.attach());
    tables::BuildContentsSheet(w.cx);
    EXPECT_TRUE(w.ui.shown().empty());
}

} // namespace
