// An exported project saved and read by other software: LibreOffice recalculates the exported
// table to the source's totals and openpyxl reads the same data rows.
#include "support/files_of_the_project.h"
#include "support/libreoffice.h"
#include "support/project_world.h"

#include "exchange/form19.h"
#include "office/files/workbook_file.h"
#include "tables/pages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using office::Variant;

std::string loRecalc()
{
    return testsupport::sharedPath("tools/lo-recalc").string();
}

std::string output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// A number of LibreOffice's CSV of a sheet, by row (from 1) and column (from 0).
double csvNumber(const fs::path& csv, long row, std::size_t column)
{
    std::ifstream in(csv);
    std::string line;
    for (long r = 1; r <= row && std::getline(in, line); ++r) {}
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else if (c != ',') fields.back() += c;
    }
    return column < fields.size() ? std::strtod(fields[column].c_str(), nullptr) : -1;
}

TEST(ExportedProject, OtherSoftwareReadsTheSourcesTotalsAndRows)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0 || loRecalc().empty())
        GTEST_SKIP() << "no LibreOffice";
    projtest::World w;
    w.open();
    w.select("银行存款", "B8");
    ASSERT_TRUE(tables::AddPage(w.cx));
    ASSERT_TRUE(tables::AddPage(w.cx));
    for (long r : {8L, 20L, 33L, 58L, 82L}) {
        w.poke("银行存款", "B" + std::to_string(r), "账户" + std::to_string(r));
        w.poke("银行存款", "G" + std::to_string(r), 1000.5 + r);
    }
    const double sourceTotal = w.value("银行存款", "G83").number();

    exchange::ShowExportDialog(w.cx);
    auto* form = w.ui.find<exchange::Form19>();
    ASSERT_NE(form, nullptr);
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(form->Command1);
    ASSERT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表2");

    const fs::path dir = fs::temp_directory_path() / ("export-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto path = (dir / "export.xlsx").string();
    auto book = w.app.ActiveWorkbook();
    office::files::saveWorkbookFile(dynamic_cast<office::excel::Workbook&>(*book.object()).model(), path);

    const fs::path csv = dir / "out" / "export-银行存款.csv";
    const auto run = testsupport::runLibreOffice("'" + loRecalc() + "' '" + path + "' '" + (dir / "out").string() + "'", csv);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NEAR(csvNumber(csv, 83, 6), sourceTotal, 1e-6);

    const std::string rows = output("/usr/bin/python3 -c \"import openpyxl; ws = openpyxl.load_workbook('" + path +
                                    "', data_only=True)['银行存款']; print('|'.join(str(ws.cell(r, 2).value) "
                                    "for r in (8, 20, 33, 58, 82)))\" 2>&1");
    EXPECT_EQ(rows, "账户8|账户20|账户33|账户58|账户82\n");
    fs::remove_all(dir);
}

} // namespace
