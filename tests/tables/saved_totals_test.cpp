// Tables saved and recalculated by LibreOffice: the totals, the page subtotals, the rows printed
// under the total and the summaries come out as ours.
#include "table_fixture.h"

#include "office/calc/address.h"
#include "office/files/workbook_file.h"
#include "support/files_of_the_project.h"
#include "support/libreoffice.h"
#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

#include <array>
#include <map>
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

// The project saved as `name`.xlsx in a folder of its own and recalculated by LibreOffice; the cells
// of each sheet asked for, as LibreOffice shows them, by sheet name.
struct Recalculated
{
    fs::path dir;
    std::string status; // LibreOffice's output when it failed, else empty
    std::map<std::string, std::vector<std::vector<std::string>>> sheets;

    Recalculated(Table& t, const std::string& name, const std::vector<std::string>& sheetNames)
        : dir(fs::temp_directory_path() / (name + "-lo-" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        const auto path = (dir / (name + ".xlsx")).string();
        auto book = t.w.app.ActiveWorkbook();
        office::files::saveWorkbookFile(dynamic_cast<office::excel::Workbook&>(*book.object()).model(), path);
        const auto recalc =
            testsupport::runLibreOffice("'" + loRecalc() + "' '" + path + "' '" + (dir / "out").string() + "'",
                                        dir / "out" / (name + "-" + sheetNames.front() + ".csv"));
        if (recalc.status != 0) status = recalc.output.empty() ? "failed" : recalc.output;
        for (const auto& sheet : sheetNames) {
            std::ifstream csv(dir / "out" / (name + "-" + sheet + ".csv"));
            auto& rows = sheets[sheet];
            for (std::string line; std::getline(csv, line);)
                rows.push_back(csvLine(line));
        }
    }
    ~Recalculated() { fs::remove_all(dir); }

    // The text of a cell ("F33"), empty when LibreOffice wrote none there.
    std::string text(const std::string& sheet, const std::string& a1) const
    {
        const auto p = office::calc::parseA1(a1).value().topLeft();
        const auto& rows = sheets.at(sheet);
        const auto r = static_cast<std::size_t>(p.row - 1), c = static_cast<std::size_t>(p.col - 1);
        return r < rows.size() && c < rows[r].size() ? rows[r][c] : std::string();
    }
};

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

    const Recalculated lo(t, "paged", {"应收账款"});
    ASSERT_EQ(lo.status, "");
    // subtotal rows, the total row, the provision and the net amount
    for (long r : {33L, 59L, 85L, 86L, 87L, 88L})
        for (const char* column : {"F", "G"}) {
            const std::string text = lo.text("应收账款", cell(column, r));
            ASSERT_NE(text, "") << column << r;
            EXPECT_NEAR(numberOf(text), t.number(cell(column, r)), 1e-6) << column << r;
        }
    EXPECT_NEAR(t.number("F86"), 7 * 1000.0 + 8 + 20 + 32 + 45 + 57 + 70 + 81, 1e-9);
}

// Amounts typed as appraisers write them: numbers in the table's total and in the summaries, in
// LibreOffice as in the office.
TEST(SavedTable, TypedAmountsCountInTheTotalsLibreOfficeComputes)
{
    if (run("command -v soffice") != 0 || loRecalc().empty()) GTEST_SKIP() << "no LibreOffice";
    Table t("现金");
    const std::vector<std::pair<const char*, double>> typed = {
        {"2601.50", 2601.5}, {"1,000.50", 1000.5}, {"12%", 0.12}, {"(500)", -500}};
    long row = 8;
    for (const auto& [text, value] : typed) {
        t.put(cell("F", row), Variant(text));
        EXPECT_EQ(t.value(cell("F", row)), Variant(value)) << text;
        ++row;
    }
    const double total = 2601.5 + 1000.5 + 0.12 - 500;
    EXPECT_NEAR(t.number("F33"), total, 1e-9);
    EXPECT_NEAR(office::vb::CDbl(t.w.value("汇总表", "C8")), total / 10000, 1e-12);

    const Recalculated lo(t, "typed", {"现金", "流动资产汇总", "汇总表"});
    ASSERT_EQ(lo.status, "");
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"现金", "F33"}, {"流动资产汇总", "C9"}, {"汇总表", "C8"}, {"汇总表", "C27"}};
    for (const auto& [sheet, a1] : cells) {
        const std::string text = lo.text(sheet, a1);
        ASSERT_NE(text, "") << sheet << "!" << a1;
        EXPECT_NEAR(numberOf(text), office::vb::CDbl(t.w.value(sheet, a1)), 1e-9) << sheet << "!" << a1;
    }
}

} // namespace
