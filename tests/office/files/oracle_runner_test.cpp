// Excel's own results for the worksheet functions: each file is loaded with the values Excel
// saved, recalculated by our engine and compared cell by cell. Formulas using a function we do not
// implement are skipped, and so are the cells listed in oracle_out_of_scope.txt (a larger grid,
// spilled arrays, another locale). A sheet counts as passing when every compared cell matches; the sheets
// recorded in oracle_passing.txt (beside this file) must keep passing. Run with
// WZ_ORACLE_RECORD=1 to rewrite that list after adding functions, WZ_ORACLE_VERBOSE=1 to see the
// first difference of every sheet that does not pass (WZ_ORACLE_VERBOSE=all: every difference).
#include "office/calc/formula_engine.h"
#include "office/files/workbook_file.h"
#include "office/formula/formula.h"
#include "office/formula/functions.h"
#include "office/ooxml/xlsx.h"
#include "support/files_of_the_project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace office;
using namespace office::calc;
namespace fs = std::filesystem;

const fs::path kHere = testsupport::sourceDir() / "tests" / "office" / "files";

fs::path oracleDir()
{
    return testsupport::sharedPath("oracle/excel-functions");
}

bool usesUnknownFunction(const formula::Formula& f)
{
    for (const auto& n : f.nodes())
        if (n.kind == formula::NodeKind::Function && n.fn == nullptr) return true;
    return false;
}

bool same(const Variant& expected, const Variant& actual)
{
    if (expected.isNumber())
        return actual.isNumber() && std::fabs(actual.number() - expected.number()) <=
                                        5e-8 * std::max(1.0, std::fabs(expected.number()));
    if (expected.isString()) return actual.isString() && actual.string() == expected.string();
    if (expected.isBoolean()) return actual.isBoolean() && actual.boolean() == expected.boolean();
    if (expected.isError()) return actual.isError() && actual.error() == expected.error();
    return false;
}

std::string show(const Variant& v)
{
    if (v.isNumber()) {
        std::ostringstream s;
        s.precision(17);
        s << v.number();
        return s.str();
    }
    if (v.isString()) return "\"" + v.string() + "\"";
    if (v.isBoolean()) return v.boolean() ? "TRUE" : "FALSE";
    if (v.isError()) return "error " + std::to_string(static_cast<int>(v.error()));
    return "empty";
}

// "file/sheet!A1" of every cell that is not compared.
std::set<std::string> outOfScope()
{
    std::set<std::string> cells;
    std::ifstream in(kHere / "oracle_out_of_scope.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() != '#') cells.insert(line.substr(0, line.rfind(' ')));
    return cells;
}

struct SheetResult
{
    int compared = 0, skipped = 0, outOfScope = 0;
    std::vector<std::string> mismatches;
};

std::map<std::string, SheetResult> runFile(const fs::path& path, const std::set<std::string>& excluded)
{
    std::map<std::string, SheetResult> out;
    auto engine = std::make_shared<FormulaEngine>();
    // Cells beyond our smaller grid are out of scope (opening refuses a workbook holding them).
    ooxml::Workbook file = ooxml::loadWorkbook(path.string());
    for (auto& s : file.sheets)
        std::erase_if(s.cells, [](const ooxml::Cell& c) { return c.row > kMaxRows || c.col > kMaxCols; });
    auto wb = files::fromFileModel(file, engine, path.parent_path().string());
    struct Expected
    {
        SheetId sheet;
        CellPos pos;
        Variant value;
        bool skip;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < wb->sheetCount(); ++i) {
        const Sheet& s = wb->sheetAt(i);
        out[s.name()];
        s.cells().forCells(Range::sheet(), [&](CellPos p, const Cell& c) {
            if (c.formula && !c.value.isEmpty())
                expected.push_back({s.id(), p, c.value, usesUnknownFunction(*c.formula)});
        });
    }
    // A formula we cannot calculate keeps Excel's result as a constant, so that the cells reading it
    // are compared on their own merit.
    for (const auto& e : expected)
        if (e.skip) {
            Cell c = *wb->sheet(e.sheet).cell(e.pos);
            c.formula = nullptr;
            wb->sheet(e.sheet).cells().put(e.pos, std::move(c));
        }
    engine->attach(*wb, path.string());
    engine->calculateFull();
    for (const auto& e : expected) {
        const Sheet& s = wb->sheet(e.sheet);
        SheetResult& r = out[s.name()];
        if (e.skip) {
            ++r.skipped;
            continue;
        }
        if (excluded.count(path.filename().string() + "/" + s.name() + "!" + formatA1(Range::cell(e.pos)))) {
            ++r.outOfScope;
            continue;
        }
        ++r.compared;
        const Variant actual = engine->value(*wb, e.sheet, e.pos);
        if (!same(e.value, actual))
            r.mismatches.push_back(formatA1(Range::cell(e.pos)) + " " +
                                   formulaText(*wb, s, e.pos, Notation::A1) + ": Excel " + show(e.value) +
                                   ", ours " + show(actual));
    }
    engine->detach(*wb);
    return out;
}

TEST(OracleRunner, RecordedSheetsKeepPassing)
{
    const fs::path dir = oracleDir();
    if (dir.empty()) GTEST_SKIP() << "no oracle folder";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".xlsx") files.push_back(e.path());
    std::sort(files.begin(), files.end());

    std::set<std::string> recorded;
    {
        std::ifstream in(kHere / "oracle_passing.txt");
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.front() != '#') recorded.insert(line);
    }

    const std::set<std::string> excluded = outOfScope();
    std::vector<std::string> passing;
    int compared = 0, skipped = 0, failedCells = 0, notCompared = 0;
    for (const auto& path : files) {
        std::map<std::string, SheetResult> results;
        try {
            results = runFile(path, excluded);
        } catch (const std::exception& e) {
            ADD_FAILURE() << path.filename() << ": " << e.what();
            continue;
        }
        for (const auto& [sheet, r] : results) {
            const std::string unit = path.filename().string() + "/" + sheet;
            compared += r.compared;
            skipped += r.skipped;
            notCompared += r.outOfScope;
            failedCells += static_cast<int>(r.mismatches.size());
            if (r.compared > 0 && r.mismatches.empty())
                passing.push_back(unit);
            else if (recorded.count(unit) || std::getenv("WZ_ORACLE_VERBOSE")) {
                std::string first = r.mismatches.empty() ? "no cell compared" : r.mismatches.front();
                ADD_FAILURE() << unit << " no longer passes (" << r.mismatches.size()
                              << " cells), first: " << first;
                if (std::getenv("WZ_ORACLE_VERBOSE") &&
                    std::string(std::getenv("WZ_ORACLE_VERBOSE")) == "all")
                    for (const auto& m : r.mismatches)
                        std::printf("  %s: %s\n", unit.c_str(), m.c_str());
            }
        }
    }
    std::printf(
        "oracle: %zu sheets pass; %d cells compared, %d differ, %d skipped (unknown functions), %d out "
        "of scope\n",
        passing.size(), compared, failedCells, skipped, notCompared);
    if (std::getenv("WZ_ORACLE_RECORD")) {
        std::ofstream out(kHere / "oracle_passing.txt");
        out << "# Sheets of the function oracle whose every compared cell matches Excel (file/sheet).\n";
        for (const auto& p : passing)
            out << p << "\n";
    }
}

} // namespace
