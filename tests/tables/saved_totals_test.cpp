// A table after page operations, saved and recalculated by LibreOffice: the totals, the page
// subtotals and the rows printed under the total come out as ours.
#include "table_fixture.h"

#include "office/files/workbook_file.h"
#include "support/files_of_the_project.h"
#include "support/libreoffice.h"
#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace tabletest;
namespace fs = std::filesystem;

std::string loRecalc()
{
    return testsupport::sharedPath("tools/lo-recalc").string();
}

int run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// The cells of one CSV line, quotes removed (the values we read have no commas inside quotes
// once the thousands separators are dropped).
std::vector<std::string> csvLine(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            out.push_back(field);
            field.clear();
        } else if (c != '\r')
            field += c;
    }
    out.push_back(field);
    return out;
}

double numberOf(std::string text)
{
    std::erase(text, ',');
    return std::strtod(text.c_str(), nullptr);
}

TEST(SavedTable, LibreOfficeGetsTheSameTotals)
{
    if (run("command -v soffice") != 0 || loRecalc().empty()) GTEST_SKIP() << "no LibreOffice";
    Table t("应收账款");
    tables::AddPage(t.w.cx);
    tables::AddPage(t.w.cx);
    for (long r : {8L, 20L, 32L, 45L, 57L, 70L, 81L}) {
        t.put(cell("B", r), "debtor " + std::to_string(r));
        t.put(cell("F", r), 1000.0 + r);
        t.put(cell("G", r), 900.0 + r / 2.0);
    }
    t.at("C40");
    tables::InsertTableRow(t.w.cx);
    t.at("C10");
    tables::DeleteTableRow(t.w.cx);
    tables::AddPageSubtotals(t.w.cx);
    ASSERT_EQ(t.a1(), 86);

    const fs::path dir = fs::temp_directory_path() / ("paging-lo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto path = (dir / "paged.xlsx").string();
    auto book = t.w.app.ActiveWorkbook();
    office::files::saveWorkbookFile(dynamic_cast<office::excel::Workbook&>(*book.object()).model(), path);
    const auto recalc =
        testsupport::runLibreOffice("'" + loRecalc() + "' '" + path + "' '" + (dir / "out").string() + "'",
                                    dir / "out" / "paged-应收账款.csv");
    ASSERT_EQ(recalc.status, 0) << recalc.output;

    std::ifstream csv(dir / "out" / "paged-应收账款.csv");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(csv, line);)
        rows.push_back(csvLine(line));
    ASSERT_GE(rows.size(), 88u);
    // subtotal rows, the total row, the provision and the net amount
    for (long r : {33L, 59L, 85L, 86L, 87L, 88L})
        for (const char* column : {"F", "G"}) {
            const std::size_t col = static_cast<std::size_t>(column[0] - 'A');
            ASSERT_LT(col, rows[r - 1].size()) << r;
            EXPECT_NEAR(numberOf(rows[r - 1][col]), t.number(cell(column, r)), 1e-6) << column << r;
        }
    EXPECT_NEAR(t.number("F86"), 7 * 1000.0 + 8 + 20 + 32 + 45 + 57 + 70 + 81, 1e-9);
    fs::remove_all(dir);
}

} // namespace
