// A project printed as one numbered document: every table page on one sheet of paper, so the page
// numbers the settings sheet counts are the pages that come out, in the office and in LibreOffice.
#include "support/project_world.h"

#include "office/automation/vb.h"
#include "office/calc/pagination.h"
#include "office/excel/workbook.h"
#include "office/excel/worksheet.h"
#include "support/printed_pdf.h"
#include "tables/custom_table.h"
#include "tables/headers_footers.h"
#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"
#include "templates/catalogue.h"
#include "workbook/visibility.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using projtest::World;
namespace calc = office::calc;
namespace vb = office::vb;

constexpr const char* kUserTable = "自定义表";

const calc::Sheet& model(World& w, const std::string& name)
{
    auto ws = w.sheet(name);
    return dynamic_cast<office::excel::Worksheet&>(*ws.object()).ref().sheet();
}

// The printed pages of a detail table, checked against its table pages: page p of K rows from row
// 8 + K·(p − 1) prints on sheet p, the last one down to the end of the print area. Gives the count.
// A page that holds nothing does not print: each page's first row is given a name first, in the
// first open column that is empty.
int printedPages(World& w, const std::string& name)
{
    const long pages = vb::CLng(w.value(name, "B1"));
    const long pageRows = (vb::CLng(w.value(name, "A1")) - 8) / std::max(1L, pages);
    for (long p = 1; p <= pages; ++p) {
        const std::string row = std::to_string(8 + pageRows * (p - 1));
        for (const char* column : {"B", "C", "D"}) {
            auto cell = w.sheet(name).Range(column + row);
            if (!cell.Value().isEmpty() || vb::CBool(cell.HasFormula())) continue;
            try {
                cell.setValue("项目");
                break;
            } catch (const office::Error&) { // a locked column
            }
        }
    }
    w.app.Calculate();
    const auto& sheet = model(w, name);
    const auto layout = calc::paginate(sheet);
    for (const auto& page : layout.pages) {
        const long first = 8 + pageRows * (page.number - 1);
        EXPECT_EQ(page.area.row1, first) << name << " sheet " << page.number;
        if (page.number < layout.pageCount()) {
            EXPECT_EQ(page.area.row2, first + pageRows - 1) << name << " sheet " << page.number;
        }
    }
    return layout.pageCount();
}

void addPages(World& w, const std::string& table, int pages)
{
    w.select(table, "A8");
    for (int i = 0; i < pages; ++i)
        ASSERT_TRUE(tables::AddPage(w.cx)) << table;
}

// The tables in use in list order, with the first page and the page count "cs" gives them.
struct Listed
{
    std::string tab;
    long firstPage = 0;
    long pages = 0;
};

std::vector<Listed> tablesInUse(World& w)
{
    w.app.Calculate();
    std::vector<Listed> out;
    const long last = vb::CLng(w.value("cs", "B3")) - 2;
    for (long r = 4; r <= last; ++r) {
        const auto row = std::to_string(r);
        if (vb::CStr(w.value("参数", "F" + row)) != "√") continue;
        out.push_back({vb::CStr(w.value("参数", "B" + row)), vb::CLng(w.value("cs", "S" + row)),
                       vb::CLng(w.value("cs", "I" + row))});
    }
    return out;
}

// 现金 on 2 pages, 机器设备 on 3, 应收账款 on 2 with page subtotals, 房屋建筑物 on 1, a user-defined
// table on 2, and 银行存款 grown to 10 pages with a row inserted on page 4; headers and footers
// written.
struct PrintedProject
{
    World w;

    PrintedProject()
    {
        w.open();
        addPages(w, "现金", 1);
        addPages(w, "机器设备", 2);
        addPages(w, "应收账款", 1);
        tables::AddPageSubtotals(w.cx);
        EXPECT_TRUE(tables::BuildCustomTable(w.cx, {kUserTable, 'H', 'B', "CDE", "现金"}));
        addPages(w, kUserTable, 1);
        addPages(w, "银行存款", 9);
        w.select("银行存款", "B90");
        tables::InsertTableRow(w.cx);
        tables::UpdateHeadersFooters(w.cx);
    }

    const calc::Workbook& book()
    {
        auto wb = w.app.ActiveWorkbook();
        return dynamic_cast<office::excel::Workbook&>(*wb.object()).model();
    }
};

TEST(PrintedPages, EveryTablePagePrintsOnOneSheetAndTheFootersCountThrough)
{
    PrintedProject p;
    const auto listed = tablesInUse(p.w);
    const long total = vb::CLng(p.w.value("cs", "T4"));
    for (const auto& [tab, pages] : std::vector<std::pair<std::string, long>>{{"汇总表", 1},
                                                                              {"现金", 2},
                                                                              {"机器设备", 3},
                                                                              {"应收账款", 2},
                                                                              {"房屋建筑物", 1},
                                                                              {kUserTable, 2},
                                                                              {"银行存款", 10}})
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const Listed& t) { return t.tab == tab && t.pages == pages; }))
            << tab << " in use on " << pages << " pages";

    long printed = 0;
    std::vector<std::string> footers;
    for (const auto& t : listed) {
        const auto& sheet = model(p.w, t.tab);
        const auto layout = calc::paginate(sheet);
        EXPECT_EQ(layout.pageCount(), t.pages) << t.tab;
        EXPECT_EQ(t.firstPage, printed + 1) << t.tab;
        printed += layout.pageCount();
        for (const auto& page : layout.pages) {
            calc::HeaderFooterContext at;
            at.page = page.number;
            at.pages = layout.pageCount();
            footers.push_back(calc::headerFooterText(sheet.pageSetup().rightFooter, at));
        }
    }
    EXPECT_EQ(printed, total);
    std::vector<std::string> expected;
    for (long n = 1; n <= total; ++n)
        expected.push_back("第" + std::to_string(n) + "页  共" + std::to_string(total) + "页");
    EXPECT_EQ(footers, expected);
}

// The table number in a sheet's right header ("表3-1-1"), which LibreOffice prints on each page.
std::string tableNumber(const calc::Sheet& sheet)
{
    const std::string& header = sheet.pageSetup().rightHeader;
    const auto from = header.find("表");
    return from == std::string::npos ? "" : header.substr(from, header.find('\n', from) - from);
}

// Whether the page shows the number as a whole ("表3-9-1" is not on a page of "表3-9-10").
bool showsNumber(const std::string& page, const std::string& number)
{
    for (auto at = page.find(number); at != std::string::npos; at = page.find(number, at + 1)) {
        const auto end = at + number.size();
        if (end == page.size() || (page[end] != '-' && !std::isdigit(static_cast<unsigned char>(page[end]))))
            return true;
    }
    return false;
}

TEST(PrintedPages, LibreOfficePrintsEachTableOnAsManyPages)
{
    if (!testsupport::havePdfPrinting()) GTEST_SKIP() << "no LibreOffice or poppler tools";
    PrintedProject p;
    const auto printed = testsupport::printWithLibreOffice(p.book(), "project");
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    for (const auto& t : tablesInUse(p.w)) {
        const std::string number = tableNumber(model(p.w, t.tab));
        ASSERT_FALSE(number.empty()) << t.tab;
        const auto pages = std::count_if(printed.pages.begin(), printed.pages.end(),
                                         [&](const std::string& page) { return showsNumber(page, number); });
        EXPECT_EQ(pages, t.pages) << t.tab << " " << number;
    }
}

// Every table the templates build fills one sheet of paper a page in either layout, as pages
// come and go: three pages, the same with page subtotals, a fourth page added to those.
TEST(PrintedPages, EveryTableOfEveryTemplateKindPrintsOnePageASheet)
{
    struct Kind
    {
        const char* file;
        templates::TableList list;
    };
    for (const auto& kind :
         {Kind{"评估项目表.xlt", templates::projectTables()}, Kind{"收益法.xlt", templates::incomeTables()},
          Kind{"市场法.xlt", templates::marketTables()}}) {
        World w;
        w.open(kind.file);
        workbook::ShowAllTables(w.cx);
        for (const auto& e : kind.list.entries) {
            if (!e.paged()) continue;
            const std::string tab(e.tab);
            addPages(w, tab, 2);
            EXPECT_EQ(printedPages(w, tab), 3) << kind.file << " " << tab;
            tables::AddPageSubtotals(w.cx);
            EXPECT_EQ(printedPages(w, tab), 3) << kind.file << " " << tab << " with subtotals";
            ASSERT_TRUE(tables::AddPage(w.cx));
            EXPECT_EQ(printedPages(w, tab), 4) << kind.file << " " << tab << " a page added to those";
        }
    }
}

TEST(PrintedPages, RowEditsAndSubtotalsKeepOnePageASheet)
{
    for (const char* tab : {"现金", "应收账款", "机器设备"}) {
        World w;
        w.open();
        addPages(w, tab, 9);
        EXPECT_EQ(printedPages(w, tab), 10) << tab << " on 10 pages";
        w.select(tab, "C90");
        tables::InsertTableRow(w.cx);
        EXPECT_EQ(printedPages(w, tab), 10) << tab << " a row inserted on page 4";
        tables::AddPageSubtotals(w.cx);
        EXPECT_EQ(printedPages(w, tab), 10) << tab << " subtotals added";
        for (const char* at : {"C40", "C230", "C10"}) {
            w.select(tab, at);
            tables::DeleteTableRow(w.cx);
            EXPECT_EQ(printedPages(w, tab), 10) << tab << " a row deleted at " << at;
        }
    }
}

TEST(PrintedPages, AUserTablePrintsOnePageASheetInEitherLayout)
{
    World w;
    w.open();
    ASSERT_TRUE(tables::BuildCustomTable(w.cx, {kUserTable, 'H', 'B', "CDE", "现金"}));
    EXPECT_EQ(printedPages(w, kUserTable), 1);
    addPages(w, kUserTable, 2);
    EXPECT_EQ(printedPages(w, kUserTable), 3) << "with its page subtotals";
    tables::RemovePageSubtotals(w.cx);
    EXPECT_EQ(printedPages(w, kUserTable), 3) << "without";
    tables::AddPageSubtotals(w.cx);
    EXPECT_EQ(printedPages(w, kUserTable), 3) << "with them again";
    w.okTo(); // its last page holds the name given for printing
    ASSERT_TRUE(tables::DeleteLastPage(w.cx));
    EXPECT_EQ(printedPages(w, kUserTable), 2) << "its last page deleted";
}

} // namespace
