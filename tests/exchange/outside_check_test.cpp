// Projects saved and read by other software: an exported table recalculated by LibreOffice to the
// source's totals and read by openpyxl; a master split into two shares and merged again in a new
// project, whose totals LibreOffice gives as the master's.
#include "exchange/machine_rows.h"
#include "support/libreoffice.h"
#include "support/outside_tools.h"
#include "support/project_world.h"

#include "exchange/backup.h"
#include "exchange/form19.h"
#include "exchange/form21.h"
#include "office/files/workbook_file.h"
#include "tables/pages.h"
#include "tables/subtotals.h"
#include "workbook/protection.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using office::Variant;

using testsupport::csvNumber;
using testsupport::loRecalc;

TEST(ExportedProject, OtherSoftwareReadsTheSourcesTotalsAndRows)
{
    if (!testsupport::haveLibreOffice())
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

    const std::string rows = testsupport::commandOutput("/usr/bin/python3 -c \"import openpyxl; ws = openpyxl.load_workbook('" + path +
                                    "', data_only=True)['银行存款']; print('|'.join(str(ws.cell(r, 2).value) "
                                    "for r in (8, 20, 33, 58, 82)))\" 2>&1");
    EXPECT_EQ(rows, "账户8|账户20|账户33|账户58|账户82\n");
    fs::remove_all(dir);
}

void saveActive(projtest::World& w, const std::string& path)
{
    auto book = w.app.ActiveWorkbook();
    office::files::saveWorkbookFile(dynamic_cast<office::excel::Workbook&>(*book.object()).model(), path);
}

// The project is backed up, the backup saved to BACKUP, and a new project takes it back (导入数据).
void backUpAndRestore(projtest::World& w, const std::string& backup)
{
    w.okTo(2);
    exchange::BackupProject(w.cx);
    saveActive(w, backup);
    const std::string backupName = w.app.ActiveWorkbook().Name();
    w.open();
    exchange::ShowImportDialog(w.cx);
    auto* form = w.ui.find<exchange::Form21>();
    ASSERT_NE(form, nullptr);
    w.ui.select(form->List1, backupName);
    w.ui.click(form->Command1);
}

// One table of the round trip: its list row, the column that takes the figures (the first summed
// column that holds no formula) and its total as the master has it.
struct TableFigures
{
    long row;
    std::string name;
    std::string column;
    double total = 0;
};

// Exports the named tables of the active master as a share (the export for division of work).
void exportShare(projtest::World& w, const std::vector<std::string>& tables)
{
    exchange::ShowExportDialog(w.cx);
    auto* form = w.ui.find<exchange::Form19>();
    ASSERT_NE(form, nullptr);
    for (int k = 0; k < form->List1.listCount(); ++k) {
        const bool want = std::find(tables.begin(), tables.end(), form->List1.list(k)) != tables.end();
        if (want != form->List1.selected(k)) want ? w.ui.select(form->List1, k) : w.ui.deselect(form->List1, k);
    }
    w.ui.answerMsgBox(forms::vbNo);
    w.ui.click(form->Command1);
}

// A master with figures in six tables (one with page subtotals over two pages) and preparers, exported as two shares of three tables; both shares imported into a new
// project. Saved, the merged project gives LibreOffice the master's totals, and its marks are the
// master's.
TEST(MergedShares, LibreOfficeGivesTheMastersTotals)
{
    if (!testsupport::haveLibreOffice())
        GTEST_SKIP() << "no LibreOffice";
    projtest::World w;
    auto master = w.open();
    std::vector<TableFigures> tables;
    for (long row : {9L, 10L, 11L, 16L, 17L, 21L}) {
        TableFigures t{row, office::vb::CStr(w.value("参数", "B" + std::to_string(row))), {}};
        const std::string summed = office::vb::CStr(w.value("cs", "M" + std::to_string(row)));
        for (char c : summed)
            if (!office::vb::isTrue(w.sheet(t.name).Range(std::string(1, c) + "8").HasFormula())) {
                t.column = std::string(1, c);
                break;
            }
        ASSERT_FALSE(t.column.empty()) << t.name;
        tables.push_back(t);
    }
    for (long r = 9; r <= 89; ++r)
        w.poke("参数", "F" + std::to_string(r), Variant());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto& t = tables[i];
        const long last = i == 0 ? 40 : 10 + static_cast<long>(i);
        w.select(t.name, "B8");
        while (w.value(t.name, "A1").number() <= last)
            ASSERT_TRUE(tables::AddPage(w.cx));
        for (long r = 8; r <= last; ++r) {
            w.poke(t.name, "B" + std::to_string(r), t.name + std::to_string(r));
            w.poke(t.name, t.column + std::to_string(r), 100.25 * static_cast<double>(i + 1) + static_cast<double>(r));
        }
        if (i == 0) tables::AddPageSubtotals(w.cx);
        w.poke("参数", "F" + std::to_string(t.row), "√");
        w.poke("参数", "C" + std::to_string(t.row), "编制人" + std::to_string(i));
    }
    std::map<long, Variant> marks;
    for (long r = 9; r <= 89; ++r)
        marks[r] = w.value("参数", "F" + std::to_string(r));
    for (auto& t : tables)
        t.total = w.value(t.name, t.column + office::vb::CStr(w.value(t.name, "A1"))).number();

    for (std::size_t half : {0u, 3u}) {
        master.Activate();
        exportShare(w, {tables[half].name, tables[half + 1].name, tables[half + 2].name});
    }
    const std::string share1 = "评估项目表2", share2 = "评估项目表3";
    w.open(); // the new project
    const std::size_t shownBefore = w.messages().size();
    exchange::ShowImportDialog(w.cx);
    auto* form = w.ui.find<exchange::Form21>();
    ASSERT_NE(form, nullptr);
    w.ui.select(form->List1, share1);
    w.ui.select(form->List1, share2);
    w.ui.click(form->Command1);
    ASSERT_EQ(w.app.ActiveWorkbook().Name(), "评估项目表4");
    EXPECT_EQ(w.messages().size(), shownBefore) << "the import ends without a message";

    const testsupport::ScratchFolder dir("merge-check");
    const auto path = (dir.path / "merged.xlsx").string();
    std::map<std::string, long> totalRows;
    for (const auto& t : tables)
        totalRows[t.name] = static_cast<long>(w.value(t.name, "A1").number());
    for (long r = 9; r <= 89; ++r)
        EXPECT_EQ(w.value("参数", "F" + std::to_string(r)), marks[r]) << "mark of row " << r;
    saveActive(w, path);

    const fs::path out = dir.path / "out";
    const auto run = testsupport::runLibreOffice("'" + loRecalc() + "' '" + path + "' '" + out.string() + "'",
                                                 out / ("merged-" + tables.back().name + ".csv"));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& t : tables)
        EXPECT_NEAR(csvNumber(out / ("merged-" + t.name + ".csv"), totalRows[t.name],
                              static_cast<std::size_t>(t.column[0] - 'A')),
                    t.total, 1e-6)
            << t.name << " " << t.column << totalRows[t.name];
}

// A backup holds the values as they are: account numbers, codes, models and months kept as text
// come back exactly through 导入数据 into a new project, as other software reads both saved files.
TEST(ProjectBackup, TextsComeBackAsTheyWereThroughTheSavedBackup)
{
    if (testsupport::commandOutput("/usr/bin/python3 -c 'import openpyxl' 2>&1") != "")
        GTEST_SKIP() << "no openpyxl";
    struct Kept
    {
        std::string sheet, cell, typed;
    };
    const std::vector<Kept> kept = {
        {"银行存款", "C8", "6222021234567890123"}, // 账号, a Text column
        {"银行存款", "B8", "'001"},                // 开户银行, General
        {"银行存款", "J8", "'1-2"},                // 备注, the last column
        {"银行存款", "J9", "'2024.10"},
        {"银行存款", "B9", "开户行"},
        {"构筑物", "F8", "3/4"}, // 规格尺寸, a Text column
        {"构筑物", "F9", "1-2"},
        {"构筑物", "B8", "001"}, // 编号
        {"构筑物", "C8", "水塔"},
        {"构筑物", "C9", "围墙"},
        {"参数", "H4", "'2024-06"},
    };
    projtest::World w;
    w.open();
    for (const auto& k : kept)
        w.poke(k.sheet, k.cell, k.typed);

    const testsupport::ScratchFolder dir("backup-check");
    const auto backupPath = (dir.path / "backup.xlsx").string();
    const auto restoredPath = (dir.path / "restored.xlsx").string();
    backUpAndRestore(w, backupPath);
    if (HasFatalFailure()) return;
    saveActive(w, restoredPath);

    std::string cells, expected;
    for (const auto& k : kept) {
        cells += "('" + k.sheet + "', '" + k.cell + "'), ";
        expected += (k.typed.starts_with("'") ? k.typed.substr(1) : k.typed) + "/s|";
    }
    const std::string script =
        "import openpyxl, sys\n"
        "for path in sys.argv[1:]:\n"
        "    wb = openpyxl.load_workbook(path)\n"
        "    print(''.join('%s/%s|' % (wb[s][c].value, wb[s][c].data_type) for s, c in [" +
        cells + "]))\n";
    const auto scriptPath = (dir.path / "read.py").string();
    {
        std::ofstream out(scriptPath);
        out << script;
    }
    const std::string got = testsupport::commandOutput("/usr/bin/python3 '" + scriptPath + "' '" +
                                                       backupPath + "' '" + restoredPath + "' 2>&1");
    EXPECT_EQ(got, expected + "\n" + expected + "\n") << "backup, then the restored project";
}

// A project restored from a saved backup keeps the template's 净值 formula: openpyxl reads the
// formula in the saved file, and after a changed 成新率 LibreOffice's recalculation gives our 净值,
// the table's total and bg's 机器设备 评估净值; the typed 净值 stays as typed.
TEST(ProjectBackup, RestoredNetValuesStillCalculateInOtherSoftware)
{
    using namespace exchangetest;
    if (!testsupport::haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    if (testsupport::commandOutput("/usr/bin/python3 -c 'import openpyxl' 2>&1") != "")
        GTEST_SKIP() << "no openpyxl";
    projtest::World w;
    w.open();
    fillMachines(w);
    if (HasFatalFailure()) return;

    const testsupport::ScratchFolder dir("restore-formulas");
    const auto backupPath = (dir.path / "backup.xlsx").string();
    const auto restoredPath = (dir.path / "restored.xlsx").string();
    backUpAndRestore(w, backupPath);
    if (HasFatalFailure()) return;
    w.poke(kMachines, "M8", 50.0);
    saveActive(w, restoredPath);

    const std::string formulas = testsupport::commandOutput(
        "/usr/bin/python3 -c \"import openpyxl, sys; ws = openpyxl.load_workbook(sys.argv[1])['机器设备']; "
        "print('|'.join(str(ws[c].value) for c in ('N8', 'N9', 'N33')))\" '" +
        restoredPath + "' 2>&1");
    EXPECT_EQ(formulas, netFormula(8) + "|600|" + netFormula(33) + "\n");

    long bgRow = 0;
    for (long r = 56; r <= 93 && bgRow == 0; ++r)
        if (w.value("bg", at("I", r)) == Variant(kMachines)) bgRow = r;
    ASSERT_NE(bgRow, 0) << "bg lists 机器设备";
    const long totalRow = static_cast<long>(w.value(kMachines, "A1").number());
    const fs::path out = dir.path / "out";
    const auto run = testsupport::runLibreOffice(
        "'" + loRecalc() + "' '" + restoredPath + "' '" + out.string() + "'", out / "restored-bg.csv");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto machines = out / "restored-机器设备.csv";
    EXPECT_NEAR(csvNumber(machines, 9, 13), 600.0, 1e-6) << "the typed 净值";
    const struct
    {
        fs::path csv;
        long row;
        std::size_t column;
        Variant ours;
    } figures[] = {{machines, 8, 13, w.value(kMachines, "N8")},
                   {machines, totalRow, 13, w.value(kMachines, at("N", totalRow))},
                   {out / "restored-bg.csv", bgRow, 12, w.value("bg", at("M", bgRow))}};
    for (const auto& f : figures) {
        ASSERT_TRUE(f.ours.isNumber()) << f.csv << " row " << f.row;
        EXPECT_NEAR(csvNumber(f.csv, f.row, f.column), f.ours.number(), 1e-6) << f.csv << " row " << f.row;
    }
    EXPECT_EQ(w.value(kMachines, "N8"), Variant(1021307.0));
    EXPECT_EQ(w.value(kMachines, at("N", totalRow)), Variant(1021307.0 + 600.0 + 1200.0));
}

} // namespace
