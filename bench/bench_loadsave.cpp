// Whole-process figures for files, driven by bench/files_vs_peers.sh, which runs the same files
// through LibreOffice and openpyxl:
//   bench_loadsave generate FILE ROWS   a project-like workbook: 60 sheets, every third one with ROWS
//                                       rows of 20 columns and a total row of SUM formulas
//   bench_loadsave loadsave IN OUT      open IN as the office does, save it as OUT
//   bench_loadsave load IN              open IN only
//   bench_loadsave recalc FOLDER        a 200,000-formula chain and 200,000 independent SUMs, each
//                                       saved, opened and fully recalculated
// Phase times go to standard error in milliseconds.
#include "office/calc/cell_edits.h"
#include "office/calc/formula_engine.h"
#include "office/files/workbook_file.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace office;
using namespace office::calc;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Amounts as an appraisal table holds them: two decimals, varied magnitudes (a regular pattern
// would compress far better than real files do).
double amount(std::uint64_t& seed)
{
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const double units = static_cast<double>((seed >> 33) % 100000000);
    return units / 100;
}

void generate(const std::string& path, int rows)
{
    std::uint64_t seed = 42;
    auto engine = std::make_shared<FormulaEngine>();
    Workbook wb(engine);
    Style money;
    money.numberFormat = "#,##0.00";
    const StyleId moneyId = wb.styles().intern(money);
    for (int s = 0; s < 60; ++s) {
        Sheet& sheet = wb.appendSheetAsLoaded("表" + std::to_string(s + 1));
        const int n = s % 3 == 0 ? rows : 10;
        for (int c = 1; c <= 20; ++c)
            sheet.cells().put({1, c}, Cell{Variant("栏目" + std::to_string(c)), nullptr, kDefaultStyle});
        for (int r = 2; r <= n + 1; ++r)
            for (int c = 1; c <= 20; ++c) {
                if (c <= 2)
                    sheet.cells().put(
                        {r, c}, Cell{Variant("资产" + std::to_string(static_cast<long long>(amount(seed)))),
                                     nullptr, kDefaultStyle});
                else
                    sheet.cells().put({r, c}, Cell{Variant(amount(seed)), nullptr, moneyId});
            }
        for (int c = 3; c <= 20; ++c) {
            const std::string col = columnLetters(c);
            auto f = engine->parse(wb, sheet.id(), {n + 2, c},
                                   "=SUM(" + col + "2:" + col + std::to_string(n + 1) + ")", Notation::A1);
            sheet.cells().put({n + 2, c}, Cell{Variant(), f, moneyId});
        }
    }
    engine->attach(wb, path);
    engine->calculateFull();
    files::saveWorkbookFile(wb, path);
}

// The peak of resident memory so far, in MiB.
long statusMiB(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const std::string pattern = std::string(field) + ": %ld kB";
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, pattern.c_str(), &kb) == 1) break;
    std::fclose(f);
    return kb / 1024;
}

long peakMiB()
{
    return statusMiB("VmHWM");
}

// What opening and saving cost the office: read the file, register it with the formula engine,
// bring results up to date as an automatic save does, write it.
void loadSave(const std::string& in, const std::string& out)
{
    const auto start = Clock::now();
    auto engine = std::make_shared<FormulaEngine>();
    auto loaded = files::loadWorkbookFile(in, engine);
    const double load = msSince(start);
    const long loadPeak = peakMiB();
    std::fprintf(stderr, "after loading: %ld MiB resident\n", statusMiB("VmRSS"));
    auto t = Clock::now();
    engine->attach(*loaded.book, in);
    engine->calculate();
    const double calc = msSince(t);
    t = Clock::now();
    files::saveWorkbookFile(*loaded.book, out);
    std::fprintf(stderr, "load %.0f ms (peak %ld MiB), recalculation %.0f ms, save %.0f ms (peak %ld MiB)\n",
                 load, loadPeak, calc, msSince(t), peakMiB());
}

// 200,000 formulas in four columns: the chain reads the cell above (each column's head the tail of
// the one before); the sums read a block of ten constants each.
void buildRecalc(const std::string& path, bool chain)
{
    auto engine = std::make_shared<FormulaEngine>();
    Workbook wb(engine);
    Sheet& s = wb.addSheet(-1, "Sheet1");
    engine->attach(wb, path);
    const int n = 200000;
    if (chain) {
        writeValue(wb, s, Range::cell(1, 1), Variant(1.0));
        for (int c = 1; c <= 4; ++c) {
            const int first = c == 1 ? 2 : 1;
            const int last = c == 4 ? n - 3 * 65536 : 65536;
            writeValue(wb, s, Range{first, c, last, c}, Variant("=R[-1]C+1"), Notation::R1C1);
            if (c > 1) writeValue(wb, s, Range::cell(1, c), Variant("=R65536C[-1]+1"), Notation::R1C1);
        }
    } else {
        writeValue(wb, s, Range{1, 10, 65536, 19}, Variant(2.0));
        for (int c = 1; c <= 4; ++c) {
            const int last = c == 4 ? n - 3 * 65536 : 65536;
            writeValue(wb, s, Range{1, c, last, c}, Variant("=SUM(RC10:RC19)"), Notation::R1C1);
        }
    }
    engine->calculateFull();
    files::saveWorkbookFile(wb, path);
}

void recalc(const std::string& folder)
{
    for (const bool chain : {true, false}) {
        const std::string path = folder + (chain ? "/chain.xlsx" : "/sums.xlsx");
        buildRecalc(path, chain);
        auto engine = std::make_shared<FormulaEngine>();
        auto loaded = files::loadWorkbookFile(path, engine);
        engine->attach(*loaded.book, path);
        auto t = Clock::now();
        engine->calculate();
        const double trusted = msSince(t);
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            t = Clock::now();
            engine->calculateFull();
            best = std::min(best, msSince(t));
        }
        std::printf("%s: full recalculation %.0f ms (best of 5), first calculation after opening %.1f ms\n",
                    chain ? "200,000-cell chain" : "200,000 independent SUMs", best, trusted);
    }
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "generate" && argc == 4)
            generate(argv[2], std::atoi(argv[3]));
        else if (mode == "loadsave" && argc == 4)
            loadSave(argv[2], argv[3]);
        else if (mode == "load" && argc == 3) // the opening alone, for its peak memory
            files::loadWorkbookFile(argv[2], std::make_shared<FormulaEngine>());
        else if (mode == "recalc" && argc == 3)
            recalc(argv[2]);
        else {
            std::fprintf(stderr, "usage: %s generate FILE ROWS | loadsave IN OUT | load IN | recalc FOLDER\n",
                         argv[0]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
