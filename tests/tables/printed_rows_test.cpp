// Printed by an outside program (LibreOffice): each table page on a sheet of its own with exactly
// its own rows, whatever the page and row commands did to the table, amounts as digits however
// large, and the summary sheets with nothing empty or contradicting in their headers. Each
// template kind is printed once, all its tables together, so that the runs stay few.
#include "support/project_world.h"

#include "office/automation/vb.h"
#include "office/calc/address.h"
#include "office/calc/pagination.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"
#include "support/printed_pdf.h"
#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"
#include "templates/catalogue.h"
#include "templates/columns.h"
#include "templates/detail_table.h"
#include "workbook/visibility.h"

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using projtest::World;
namespace calc = office::calc;
namespace vb = office::vb;

const calc::Sheet& model(World& w, const std::string& name)
{
    auto ws = w.sheet(name);
    return dynamic_cast<office::excel::Worksheet&>(*ws.object()).ref().sheet();
}

const calc::Workbook& book(World& w)
{
    auto wb = w.app.ActiveWorkbook();
    return dynamic_cast<office::excel::Workbook&>(*wb.object()).model();
}

// A table page as the sheet holds it: its first and last data rows (above its subtotal row).
struct PageRows
{
    long first = 0, last = 0;
};

std::vector<PageRows> pagesOf(World& w, const std::string& tab)
{
    w.app.Calculate();
    const long pages = vb::CLng(w.value(tab, "B1"));
    const long pageRows = (vb::CLng(w.value(tab, "A1")) - 8) / pages;
    std::vector<PageRows> out;
    for (long p = 1; p <= pages; ++p) {
        const long first = 8 + pageRows * (p - 1);
        out.push_back({first, first + 24});
    }
    return out;
}

// Marks rows by their text in column B (a text column in every table): "W" and five digits, then
// a name long enough to fill the column.
struct Marker
{
    long next = 1;
    std::string make()
    {
        char token[8];
        std::snprintf(token, sizeof token, "W%05ld", next++);
        return std::string(token) + " 生产车间及附属办公用房室外管网工程";
    }
};

void writeCells(World& w, const std::string& tab,
                const std::vector<std::pair<std::string, office::Variant>>& cells)
{
    auto ws = w.sheet(tab);
    workbook::unprotectSheet(ws);
    for (const auto& [cell, value] : cells)
        ws.Range(cell).setValue(value);
    workbook::protectSheet(ws);
}

// The first and the last data row of every page get a marked text where they have none.
void fillPageEnds(World& w, const std::string& tab, Marker& marker)
{
    std::vector<std::pair<std::string, office::Variant>> cells;
    for (const auto& page : pagesOf(w, tab))
        for (long row : {page.first, page.last}) {
            const std::string cell = "B" + std::to_string(row);
            if (vb::CStr(w.value(tab, cell)).empty()) cells.push_back({cell, office::Variant(marker.make())});
        }
    writeCells(w, tab, cells);
}

std::vector<std::string> tokensIn(const std::string& text)
{
    static const std::regex token("W[0-9]{5}");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it)
        out.push_back(it->str());
    return out;
}

// The office's own pagination: page p of the table is printed sheet p.
void expectOfficePagesFollowTablePages(World& w, const std::string& tab, const std::string& what)
{
    const auto pages = pagesOf(w, tab);
    std::vector<int> starts;
    for (std::size_t p = 1; p < pages.size(); ++p)
        starts.push_back(static_cast<int>(pages[p].first));
    EXPECT_EQ(model(w, tab).rowBreaks(), starts)
        << tab << " " << what << ": a break before each page but the first";
    const auto layout = calc::paginate(model(w, tab));
    ASSERT_EQ(layout.pageCount(), static_cast<int>(pages.size())) << tab << " " << what;
    for (const auto& printed : layout.pages)
        EXPECT_EQ(printed.area.row1, pages[printed.number - 1].first)
            << tab << " " << what << " sheet " << printed.number;
}

// Every paged table of the kind: three pages filled on the first and last row of each, then a row
// inserted (the last row in use: a page comes first) and one deleted, the empty last page deleted
// and, on every other table, page subtotals added; the page ends filled again. Gives the markers of each
// table page.
using Expected = std::map<std::string, std::pair<std::string, long>>; // token → table, page

Expected treatEveryTable(World& w, const templates::TableList& list, Marker& marker)
{
    workbook::ShowAllTables(w.cx);
    Expected expected;
    bool withSubtotals = false;
    for (const auto& e : list.entries) {
        if (!e.paged()) continue;
        const std::string tab(e.tab);
        w.select(tab, "A8");
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(tables::AddPage(w.cx)) << tab;
        fillPageEnds(w, tab, marker);
        w.select(tab, "C10");
        tables::InsertTableRow(w.cx);
        expectOfficePagesFollowTablePages(w, tab, "after a row inserted");
        w.select(tab, "C12");
        tables::DeleteTableRow(w.cx);
        EXPECT_TRUE(tables::DeleteLastPage(w.cx)) << tab;
        // every other table in each layout
        if (withSubtotals) tables::AddPageSubtotals(w.cx);
        withSubtotals = !withSubtotals;
        fillPageEnds(w, tab, marker);
        expectOfficePagesFollowTablePages(w, tab, "at the end");
        const auto pages = pagesOf(w, tab);
        EXPECT_EQ(pages.size(), 3u) << tab;
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (long row = pages[p].first; row <= pages[p].last; ++row)
                for (const auto& token : tokensIn(vb::CStr(w.value(tab, "B" + std::to_string(row)))))
                    expected[token] = {tab, static_cast<long>(p + 1)};
    }
    return expected;
}

// Each printed sheet holding marked rows holds those of one table page, all of them, and each
// table page prints on one sheet.
void expectEachTablePageOnASheetOfItsOwn(const std::vector<std::string>& printed, const Expected& expected,
                                         const std::string& kind)
{
    std::map<std::pair<std::string, long>, std::set<std::string>> wanted;
    for (const auto& [token, page] : expected)
        wanted[page].insert(token);
    std::map<std::pair<std::string, long>, int> sheets;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto tokens = tokensIn(printed[i]);
        if (tokens.empty()) continue;
        const auto first = expected.find(tokens.front());
        ASSERT_NE(first, expected.end()) << kind << " sheet " << i + 1 << " prints " << tokens.front();
        const auto page = first->second;
        ++sheets[page];
        // The template's footer, numbered by LibreOffice through the whole printout.
        static const std::regex footer("第([0-9]+)页\\s+共([0-9]+)页");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(printed[i], m, footer) && m[1] == std::to_string(i + 1) &&
                    m[2] == std::to_string(printed.size()))
            << kind << " sheet " << i + 1 << " of " << printed.size() << ":\n"
            << printed[i];
        const std::set<std::string> found(tokens.begin(), tokens.end());
        EXPECT_EQ(found, wanted[page])
            << kind << " sheet " << i + 1 << ": " << page.first << " page " << page.second;
    }
    for (const auto& [page, tokens] : wanted)
        EXPECT_EQ(sheets[page], 1) << kind << " " << page.first << " page " << page.second
                                   << " prints on as many sheets";
}

// The amount that a large enterprise's table holds, and what it prints as.
constexpr double kLargeAmount = 999999999999.99;
constexpr const char* kLargeAmountText = "999,999,999,999.99";

// Writes the largest amount, quantity and sequence number into row 8 of the table (its total and
// subtotal rows sum them); gives the texts that must print.
std::vector<std::string> fillLargeNumbers(World& w, const templates::TableEntry& e)
{
    const std::string tab(e.tab);
    std::vector<std::pair<std::string, office::Variant>> cells{
        {std::string(e.V.empty() ? e.book : e.V) + "8", office::Variant(kLargeAmount)}};
    std::vector<std::string> texts{kLargeAmountText};
    for (const auto& c : templates::layoutOf(e).columns) {
        const std::string letter = calc::columnLetters(c.col);
        if (c.heading.find("序号") != std::string::npos) {
            cells.push_back({letter + "8", office::Variant(99999.0)});
            texts.push_back("99999");
        } else if (c.heading.find("数量") != std::string::npos &&
                   c.formula == templates::ColumnFormula::None) {
            cells.push_back({letter + "8", office::Variant(99999999.99)});
            texts.push_back("99,999,999.99");
        }
    }
    writeCells(w, tab, cells);
    return texts;
}

// The tables whose columns were narrowed to fit the sheet (their body prints at 8 points), and 现金.
std::vector<templates::TableEntry> narrowedTablesAndCash(World& w)
{
    std::vector<templates::TableEntry> out;
    for (const auto& e : templates::projectTables().entries)
        if (e.paged() && (e.tab == std::string_view("现金") ||
                          book(w).styles().get(model(w, std::string(e.tab)).styleAt({8, 2})).font.size < 9))
            out.push_back(e);
    return out;
}

constexpr const char* kEntity = "苇舟测试股份有限公司";

// A sheet that prints its own entity and base-date lines: each once, the entity filled in; no
// header of the template repeats them empty.
void expectOwnPartyLines(const std::string& page, const std::string& what)
{
    EXPECT_NE(page.find(std::string("被评估单位：") + kEntity), std::string::npos) << what << ":\n" << page;
    for (const char* label : {"被评估单位：", "评估基准日："}) {
        const auto at = page.find(label);
        EXPECT_NE(at, std::string::npos) << what << " prints " << label << ":\n" << page;
        if (at != std::string::npos) {
            EXPECT_EQ(page.find(label, at + 1), std::string::npos)
                << what << " prints " << label << " once:\n"
                << page;
        }
    }
}

TEST(PrintedRows, LibreOfficePrintsTheProjectAsItsTablesAndSummariesAre)
{
    if (!testsupport::havePdfPrinting()) GTEST_SKIP() << "no LibreOffice or poppler tools";
    World w;
    w.open();
    Marker marker;
    const Expected expected = treatEveryTable(w, templates::projectTables(), marker);
    std::map<std::string, std::vector<std::string>> large; // table → texts
    const auto narrowed = narrowedTablesAndCash(w);
    EXPECT_EQ(narrowed.size(), 15u) << "14 narrowed tables and 现金";
    for (const auto& e : narrowed)
        large[std::string(e.tab)] = fillLargeNumbers(w, e);
    w.poke("参数", "H5", office::Variant(kEntity));

    const auto printed = testsupport::printWithLibreOffice(book(w), "rows");
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    expectEachTablePageOnASheetOfItsOwn(printed.pages, expected, "评估项目表");

    // The large numbers print as digits on the tables' first page, never as "###".
    for (const auto& [tab, texts] : large) {
        bool seen = false;
        for (const auto& page : printed.pages) {
            const auto tokens = tokensIn(page);
            if (tokens.empty() || expected.at(tokens.front()).first != tab) continue;
            EXPECT_EQ(page.find('#'), std::string::npos) << tab << ":\n" << page;
            if (expected.at(tokens.front()).second != 1) continue;
            seen = true;
            for (const auto& text : texts)
                EXPECT_NE(page.find(text), std::string::npos) << tab << " prints " << text << ":\n" << page;
        }
        EXPECT_TRUE(seen) << tab;
    }

    // The summary sheets: their own entity, date and unit lines, nothing empty or contradicting.
    struct Summary
    {
        const char* title;
        const char* unit;
        const char* wrongUnit;
    };
    for (const auto& s : {Summary{"资产评估结果汇总表", "金额单位：人民币万元", "人民币元"},
                          Summary{"资产评估结果分类汇总表（资产）", "金额单位：人民币元", "人民币万元"},
                          Summary{"资产评估结果分类汇总表（负债）", "金额单位：人民币元", "人民币万元"}}) {
        const std::string* page = nullptr;
        for (const auto& p : printed.pages)
            if (p.find(s.title) != std::string::npos) page = &p;
        ASSERT_NE(page, nullptr) << s.title;
        EXPECT_EQ(page->find(s.wrongUnit), std::string::npos) << s.title << ":\n" << *page;
        const auto unit = page->find(s.unit);
        EXPECT_NE(unit, std::string::npos) << s.title << " prints its unit whole:\n" << *page;
        EXPECT_EQ(page->find(s.unit, unit + 1), std::string::npos) << s.title << " prints its unit once";
        expectOwnPartyLines(*page, s.title);
    }
}

TEST(PrintedRows, LibreOfficePrintsTheIncomeAndMarketTablesAPageASheet)
{
    if (!testsupport::havePdfPrinting()) GTEST_SKIP() << "no LibreOffice or poppler tools";
    struct Kind
    {
        const char* file;
        templates::TableList list;
    };
    for (const auto& kind :
         {Kind{"收益法.xlt", templates::incomeTables()}, Kind{"市场法.xlt", templates::marketTables()}}) {
        World w;
        w.open(kind.file);
        Marker marker;
        const Expected expected = treatEveryTable(w, kind.list, marker);
        ASSERT_FALSE(expected.empty()) << kind.file;
        w.poke("参数", "H5", office::Variant(kEntity));
        const auto printed = testsupport::printWithLibreOffice(book(w), "kind");
        ASSERT_TRUE(printed.error.empty()) << kind.file << ": " << printed.error;
        expectEachTablePageOnASheetOfItsOwn(printed.pages, expected, kind.file);
        // No command writes the headers of these kinds: their tables print their own lines.
        for (const auto& e : kind.list.entries) {
            if (e.kind != templates::TableKind::Detail && e.kind != templates::TableKind::Fixed) continue;
            // a page of the table shows its title and its number (the sheet 参数 lists the names)
            const std::string title(e.title), number(e.tableNo);
            if (number.empty()) continue; // a working sheet, not printed
            int pages = 0;
            for (const auto& page : printed.pages)
                if (page.find(title) != std::string::npos && page.find(number) != std::string::npos) {
                    ++pages;
                    expectOwnPartyLines(page, std::string(kind.file) + " " + title);
                }
            EXPECT_GT(pages, 0) << kind.file << " " << title;
        }
    }
}

// The row commands move rows with the heights they have: a height the user set by hand (after
// lifting the system's protection) and a row the user hid stay so, and no other row changes.
TEST(PrintedRows, RowCommandsKeepTheUsersHeightsAndHiddenRows)
{
    for (const char* tab : {"现金", "机器设备"}) {
        World w;
        w.open();
        w.select(tab, "A8");
        ASSERT_TRUE(tables::AddPage(w.cx));
        auto ws = w.sheet(tab);
        workbook::unprotectSheet(ws);
        ws.Range("12:12").setRowHeight(30);
        ws.Range("40:40").setHidden(true);
        workbook::protectSheet(ws);
        auto height = [&](long row) {
            return vb::CDbl(ws.Range(std::to_string(row) + ":" + std::to_string(row)).RowHeight());
        };
        auto hidden = [&](long row) { return model(w, tab).rowHidden(static_cast<int>(row)); };
        const double page1 = height(9), page2 = height(45);
        ASSERT_NE(page1, page2) << tab << ": the pages before the last are higher";

        w.select(tab, "C10");
        tables::InsertTableRow(w.cx);
        EXPECT_EQ(height(13), 30) << tab << " the hand-set row moved down";
        EXPECT_EQ(height(12), page1) << tab;
        EXPECT_TRUE(hidden(41)) << tab << " the hidden row moved down, still hidden";
        EXPECT_FALSE(hidden(10)) << tab << " the inserted row shows";
        EXPECT_EQ(height(10), templates::height::kSpare) << tab << " as high as a spare row";
        EXPECT_EQ(height(33), page1) << tab << " the first page's last row came down unchanged";
        EXPECT_EQ(height(34), page2) << tab << " and so did the second page's first";
        EXPECT_EQ(height(45), page2) << tab;

        w.select(tab, "C9");
        tables::DeleteTableRow(w.cx);
        EXPECT_EQ(height(12), 30) << tab << " the hand-set row moved back up";
        EXPECT_TRUE(hidden(40)) << tab << " the hidden row moved back up, still hidden";
        EXPECT_FALSE(hidden(57)) << tab << " the row appended to the last page shows";
        for (long row : {8L, 11L, 13L, 32L})
            EXPECT_EQ(height(row), page1) << tab << " row " << row;
    }
}

} // namespace
