/*
 * Exercises tables::UpdateHeadersFooters, which walks the table list on 参数 and writes header and
 * footer texts into the page setup of each listed table's sheet. HeaderWorld opens a project and
 * fills the entity label, entity name and base date those texts draw on. inUse and
 * firstDetailInUse read the shipped table list to find which sheets the walk should reach. The
 * tests cover the five texts of a detail table, the cut and escape of the entity label, page
 * numbers carried from table to table, the summary rows, how the walk ends or skips, refusals, and
 * a missing Office.
 */
#include "support/project_world.h"

#include "tables/headers_footers.h"

#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;

// Font-and-size prefix in page-setup code form, put before each text the command writes.
const std::string kFont = "&\"宋体,常规\"&9";

// A table's sheet name and its row in the settings list; 参数 and "cs" are both addressed by this
// row.
struct Listed
{
    std::string name;
    long row = 0;
};

// The tables a new project has in use, in list order, up to (not including) the last two rows.
std::vector<Listed> inUse()
{
    const auto list = templates::projectTables();
    std::vector<Listed> out;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].inUse && list.rowOf(i) < list.lastRow() - 1)
            out.push_back({std::string(list.entries[i].tab), list.rowOf(i)});
    return out;
}

// First entry that is both paged and in use, the detail table most tests write into; throws
// std::logic_error when the list has none.
Listed firstDetailInUse()
{
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].paged() && list.entries[i].inUse)
            return {std::string(list.entries[i].tab), list.rowOf(i)};
    throw std::logic_error("no table in use");
}

struct HeaderWorld : World
{
    HeaderWorld()
    {
        open();
        poke("参数", "G5", "被评估单位：");
        // The ampersand shows that cell text gets its & doubled, since a single & would be read as
        // a page-setup code.
        poke("参数", "H5", "甲&乙有限公司");
        // Base date; the expected texts show it without leading zeros, as 2024-6-30.
        poke("参数", "H6", office::vb::DateSerial(2024, 6, 30));
    }
    // Reads a "cs" cell as text; the tests use it for the total page count in T4.
    std::string settingText(const std::string& cell) { return office::vb::CStr(value("cs", cell)); }
};

TEST(UpdateHeadersFooters, WritesTheFiveTextsOfADetailTableWithCellAmpersandsDoubled)
{
    HeaderWorld w;
    const auto table = firstDetailInUse();
    const std::string r = std::to_string(table.row);
    // Columns C, D and E of the table's row supply the values behind 填表人, 填表日期 and 评估人员 in the
    // footers.
    w.poke("参数", "C" + r, "张三");
    w.poke("参数", "D" + r, office::vb::DateSerial(2024, 7, 5));
    w.poke("参数", "E" + r, "李四&王五");
    w.select(table.name);
    // Read before the call, because the right header is the one text the command must leave alone.
    const std::string rightHeader = projtest::pageSetupOf(w, table.name).rightHeader;

    tables::UpdateHeadersFooters(w.cx);

    const auto& ps = projtest::pageSetupOf(w, table.name);
    // Only text taken from cells has its & doubled, so 甲&乙 becomes 甲&&乙 while the fixed codes stay
    // single.
    EXPECT_EQ(ps.leftHeader, "\n\n\n" + kFont + "被评估单位：甲&&乙有限公司" + kFont + "\n");
    EXPECT_EQ(ps.centerHeader, "&10\n\n" + kFont + "评估基准日：2024-6-30");
    EXPECT_EQ(ps.leftFooter, kFont + "被评估单位" + "填表人：张三\n填表日期：2024-7-5");
    EXPECT_EQ(ps.centerFooter, kFont + "评估人员：李四&&王五");
    // The page shows as &P plus an offset: a table whose first page in "cs" column S is 5 gets
    // &P+4, and the total comes from T4.
    const long firstPage = office::vb::CLng(w.value("cs", "S" + r));
    EXPECT_EQ(ps.rightFooter,
              kFont + "第&P+" + std::to_string(firstPage - 1) + "页  共" + w.settingText("T4") + "页");
    EXPECT_EQ(ps.rightHeader, rightHeader);

    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(w.app.Selection().Address(), "$A$1");
    // The highlight that walked down the list is gone again.
    const auto name = w.sheet("参数").Range("B" + r);
    // Interior colour 34, font colour 3 and no bold are what the name cell must return to once the
    // walk's highlight is taken off.
    EXPECT_EQ(name.Interior().ColorIndex(), Variant(34L));
    EXPECT_EQ(name.Font().ColorIndex(), Variant(3L));
    EXPECT_EQ(name.Font().Bold(), Variant(false));
    // Protection of 参数 must end as PasswordOnly after the command has edited the sheet.
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::PasswordOnly);
    EXPECT_TRUE(w.ui.shown().empty());
}

TEST(UpdateHeadersFooters, TheLeftFooterTakesTheFirstFiveCharactersOfTheEntityLabel)
{
    struct Case
    {
        const char* label;
        std::string expected;
    };
    // Five characters are cut before doubling: "被评估单位：" has six and loses the colon, "委托方" has
    // three and stays whole, and "A&B单位名称" gives "A&B单位" and then "A&&B单位".
    const std::vector<Case> cases{
        {"被评估单位：", "被评估单位"},
        {"委托方", "委托方"},
        {"A&B单位名称", "A&&B单位"}, // cut first, then escaped: the "&" stays whole
    };
    for (const auto& c : cases) {
        HeaderWorld w;
        w.poke("参数", "G5", c.label);
        const auto table = firstDetailInUse();
        tables::UpdateHeadersFooters(w.cx);
        const auto& footer = projtest::pageSetupOf(w, table.name).leftFooter;
        EXPECT_TRUE(footer.starts_with(kFont + c.expected + "填表人：")) << c.label << ": " << footer;
    }
}

TEST(UpdateHeadersFooters, PageNumbersRunOnFromTableToTableAndFollowAddedPages)
{
    HeaderWorld w;
    const auto tables = inUse();
    ASSERT_GE(tables.size(), 3u);
    // The first detail table in use gets two more pages: every table after it starts two later.
    const auto grown = firstDetailInUse();
    const long before = office::vb::CLng(w.value("cs", "I" + std::to_string(grown.row)));
    w.poke("cs", "I" + std::to_string(grown.row), before + 2);

    tables::UpdateHeadersFooters(w.cx);

    const std::string total = w.settingText("T4");
    // Running first page: each table's offset is expectedFirst - 1, then its page count is added,
    // so tables of 1 and 3 pages get offsets 0 and 1, and the next table starts at 5.
    long expectedFirst = 1;
    for (const auto& t : tables) {
        const std::string footer = projtest::pageSetupOf(w, t.name).rightFooter;
        EXPECT_EQ(footer, kFont + "第&P+" + std::to_string(expectedFirst - 1) + "页  共" + total + "页")
            << t.name;
        expectedFirst += office::vb::CLng(w.value("cs", "I" + std::to_string(t.row)));
    }
    // The sum of all page counts must equal the total in T4, so no table in use is left out of it.
    EXPECT_EQ(std::to_string(expectedFirst - 1), total);
}

TEST(UpdateHeadersFooters, SummaryRowsFourToSixGetTheRightFooterOnly)
{
    HeaderWorld w;
    const auto tables = inUse();
    for (const auto& t : tables) {
        const auto& ps = projtest::pageSetupOf(w, t.name);
        // Tables on list rows 4 to 6 come first; the loop stops at the first table past row 6, and
        // each pass compares against a copy taken just before that pass's run.
        if (t.row > 6) break;
        const auto untouched = ps;
        tables::UpdateHeadersFooters(w.cx);
        const auto& after = projtest::pageSetupOf(w, t.name);
        EXPECT_EQ(after.leftHeader, untouched.leftHeader) << t.name;
        EXPECT_EQ(after.centerFooter, untouched.centerFooter) << t.name;
        EXPECT_TRUE(after.rightFooter.starts_with(kFont + "第&P+")) << t.name;
    }
    const auto seventh =
        std::find_if(tables.begin(), tables.end(), [](const Listed& t) { return t.row == 7; });
    ASSERT_NE(seventh, tables.end());
    // The row-7 table, the first past the summary rows, does get a center footer.
    EXPECT_FALSE(projtest::pageSetupOf(w, seventh->name).centerFooter.empty());
}

TEST(UpdateHeadersFooters, AnEmptyNameEndsTheWalkAndATableNotInUseIsSkipped)
{
    HeaderWorld w;
    const auto tables = inUse();
    ASSERT_GE(tables.size(), 3u);
    // The second-to-last table in use is taken out of use by emptying its F cell in 参数.
    const auto& notInUse = tables[tables.size() - 2];
    const auto& afterGap = tables.back();
    w.poke("参数", "F" + std::to_string(notInUse.row), "");
    // A row emptied in the middle of the list: nothing after it is visited.
    const auto& gap = tables[tables.size() - 3];
    const auto gapName = gap.name;
    // A blank name on the third-to-last row stands ahead of the other two, so neither is reached.
    w.poke("参数", "B" + std::to_string(gap.row), "");
    for (const auto& t : tables)
        w.poke("参数", "C" + std::to_string(t.row), "核对人");
    const auto written = [&](const std::string& name) {
        return projtest::pageSetupOf(w, name).leftFooter.find("核对人") != std::string::npos;
    };

    tables::UpdateHeadersFooters(w.cx);

    EXPECT_TRUE(written(firstDetailInUse().name));
    EXPECT_FALSE(written(gapName));
    EXPECT_FALSE(written(notInUse.name));
    EXPECT_FALSE(written(afterGap.name));
}

TEST(UpdateHeadersFooters, AMissingSheetGetsNothingAndTheTableBeforeKeepsItsOwnTexts)
{
    HeaderWorld w;
    const auto tables = inUse();
    const auto first = firstDetailInUse();
    auto it =
        std::find_if(tables.begin(), tables.end(), [&](const Listed& t) { return t.name == first.name; });
    ASSERT_NE(it + 1, tables.end());
    const auto next = *(it + 1);
    // Gives the next table a name that has no sheet; its E value must not end up in the previous
    // table's texts.
    w.poke("参数", "B" + std::to_string(next.row), "已删除的表");
    w.poke("参数", "E" + std::to_string(next.row), "不该出现");

    tables::UpdateHeadersFooters(w.cx);

    const auto& ps = projtest::pageSetupOf(w, first.name);
    EXPECT_EQ(ps.centerFooter.find("不该出现"), std::string::npos) << ps.centerFooter;
    // The highlight is taken off the name of the missing table too.
    const auto cell = w.sheet("参数").Range("B" + std::to_string(next.row));
    EXPECT_EQ(cell.Interior().ColorIndex(), Variant(34L));
    EXPECT_EQ(cell.Font().Bold(), Variant(false));
}

TEST(UpdateHeadersFooters, RefusesSilentlyOrWithTheAllHiddenMessage)
{
    struct Case
    {
        const char* what;
        std::string cell;
        Variant value;
        std::vector<std::string> messages;
        std::string activeAfter;
    };
    // Expected text for the case that pokes "cs" A3 to 0.
    const std::string hidden =
        "所有的评估表格已被隐藏，本操作无法继续！请将拟设置页码的评估表显示出来在使用本功能。";
    const std::vector<Case> cases{
        {"not a project", "D1", "别的", {}, "现金"},     {"letters", "B1", "询证函", {}, "现金"},
        {"summary", "A1", "汇总", {}, "现金"},           {"income approach", "F1", "收益法", {}, "现金"},
        {"market approach", "F1", "市场法", {}, "现金"}, {"all hidden", "A3", 0L, {hidden}, "参数"},
    };
    for (const auto& c : cases) {
        HeaderWorld w;
        const auto table = firstDetailInUse();
        ASSERT_EQ(table.name, "现金");
        w.poke("cs", c.cell, c.value);
        w.select(table.name);
        const auto untouched = projtest::pageSetupOf(w, table.name);
        // Only the all-hidden case expects a message box, so only it is prepared with okTo.
        if (!c.messages.empty()) w.okTo();
        tables::UpdateHeadersFooters(w.cx);
        EXPECT_EQ(w.ui.messages(), c.messages) << c.what;
        // Silent refusals leave 现金 active, while the all-hidden case ends on 参数.
        EXPECT_EQ(w.app.ActiveSheet().Name(), c.activeAfter) << c.what;
        // The whole page setup is compared, so any text written in a refused run fails the case.
        EXPECT_EQ(projtest::pageSetupOf(w, table.name), untouched) << c.what;
        if (!c.messages.empty()) {
            EXPECT_EQ(w.ui.shown().back().title, "提示");
            EXPECT_EQ(w.ui.shown().back().icon(), forms::MsgIcon::Information);
        }
    }
}

TEST(UpdateHeadersFooters, WithoutARunningOfficeTheFailureGoesToTheCaller)
{
    World w;
    // Quitting the attached Office makes the command's calls fail; the office::Error must reach
    // the caller, and no dialog may be shown.
    w.office.quit(w.office.attach());
    EXPECT_THROW(tables::UpdateHeadersFooters(w.cx), office::Error);
    EXPECT_TRUE(w.ui.shown().empty());
}

} // namespace
