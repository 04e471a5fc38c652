// Files we save, read by other software: LibreOffice recalculates them to our values, openpyxl
// reads what we wrote, and we read LibreOffice's own save of them back.
#include "support.h"
#include "support/files_of_the_project.h"
#include "support/libreoffice.h"

#include "office/calc/cell_edits.h"
#include "office/files/workbook_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

using namespace office;
using namespace office::calc;
using namespace filestest;
namespace fs = std::filesystem;

std::string loRecalc()
{
    return testsupport::sharedPath("tools/lo-recalc").string();
}

bool haveLibreOffice()
{
    return run("command -v soffice").status == 0 && !loRecalc().empty();
}

std::vector<std::vector<std::string>> readCsv(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    const std::string text = readFile(path);
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Formulas over two sheets with the functions the commands use; a print area and protection
// travel with them.
void buildCheckWorkbook(Book& b)
{
    Workbook& wb = *b.wb;
    wb.addSheet(-1, "数据");
    wb.addSheet(-1, "汇总");
    b.engine->attach(wb, "check.xlsx");
    const char* names[] = {"机器设备", "车辆", "电子设备", "房屋建筑物", "土地"};
    for (int i = 0; i < 5; ++i) {
        const std::string r = std::to_string(i + 2);
        b.set("数据", ("A" + r).c_str(), std::string(names[i]));
        b.set("数据", ("B" + r).c_str(), 1000.0 * (i + 1) + 0.125 * i);
        b.set("数据", ("C" + r).c_str(), 0.1 * (i + 3));
        b.set("数据", ("D" + r).c_str(), std::string("=ROUND(B" + r + "*C" + r + ",2)"));
        b.set("数据", ("E" + r).c_str(), std::string("=IF(D" + r + ">1000,\"大\",\"小\")"));
    }
    const std::pair<const char*, const char*> formulas[] = {
        {"A1", "=SUM(数据!B2:B6)"},
        {"A2", "=AVERAGE(数据!D2:D6)"},
        {"A3", "=MAX(数据!B2:B6)-MIN(数据!B2:B6)"},
        {"A4", "=COUNTIF(数据!E2:E6,\"大\")"},
        {"A5", "=SUMIF(数据!E2:E6,\"小\",数据!D2:D6)"},
        {"A6", "=INDEX(数据!B2:B6,MATCH(\"车辆\",数据!A2:A6,0))"},
        {"A7", "=LEFT(数据!A5,2)&MID(数据!A5,3,3)&LEN(数据!A5)"},
        {"A8", "=ROUNDUP(A1/7,3)+ROUNDDOWN(A1/7,1)+TRUNC(-2.7)+INT(-2.7)"},
        {"A9", "=MOD(A1,7)+ABS(-3)+PRODUCT(2,3)"},
        {"A10", "=AND(A1>0,OR(A2<0,A3>0))"},
        {"A11", "=DATE(2024,2,29)+YEAR(DATE(2023,12,31))"},
        {"A12", "=IFERROR(1/0,\"除零\")"},
        {"A13", "=SUBSTITUTE(UPPER(\"ab-cd\"),\"-\",\"+\")"},
        {"A14", "=COUNTA(数据!A1:E6)+COUNT(数据!B2:D6)"},
        {"A15", "=DAYS360(DATE(2024,1,31),DATE(2024,3,31))"},
        {"A16", "=CONCATENATE(TRIM(\"  评估  \"),\"表\")"},
        {"A17", "=ISNUMBER(A1)"},
    };
    for (const auto& [cell, f] : formulas)
        b.set("汇总", cell, std::string(f));
    Sheet& summary = *wb.findSheet("汇总");
    // a date result shows as a date in the other program's CSV: the serial is what we compare
    formatCells(wb, summary, parseA1("A11").value(), [](Style& st) { st.numberFormat = "0"; });
    summary.pageSetup().printArea = {parseA1("A1:B17").value()};
    summary.protection().protect("pw", {});
    wb.activate(summary.id());
}

TEST(OtherSoftware, LibreOfficeRecalculatesOurFilesToOurValues)
{
    if (!haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    ScratchDir dir;
    Book b;
    buildCheckWorkbook(b);
    const auto path = dir.file("check.xlsx");
    files::saveWorkbookFile(*b.wb, path);
    const auto result = testsupport::runLibreOffice("'" + loRecalc() + "' '" + path + "' '" + dir.file("out") + "'",
                                                    dir.file("out/check-汇总.csv"));
    ASSERT_EQ(result.status, 0) << result.output;

    int compared = 0;
    for (const char* sheetName : {"数据", "汇总"}) {
        SCOPED_TRACE(sheetName);
        const auto rows = readCsv(dir.file("out/check-" + std::string(sheetName) + ".csv"));
        const Sheet& s = *b.wb->findSheet(sheetName);
        s.cells().forCells(Range::sheet(), [&](CellPos p, const Cell& c) {
            if (!c.formula) return;
            SCOPED_TRACE(formatA1(Range::cell(p)));
            ASSERT_LT(static_cast<std::size_t>(p.row - 1), rows.size());
            const auto& row = rows[static_cast<std::size_t>(p.row - 1)];
            ASSERT_LT(static_cast<std::size_t>(p.col - 1), row.size());
            const std::string& theirs = row[static_cast<std::size_t>(p.col - 1)];
            const Variant ours = b.engine->value(*b.wb, s.id(), p);
            ++compared;
            if (ours.isBoolean()) {
                EXPECT_EQ(theirs, ours.boolean() ? "TRUE" : "FALSE");
            } else if (ours.isNumber()) {
                EXPECT_NEAR(std::strtod(theirs.c_str(), nullptr), ours.number(),
                            1e-6 * std::max(1.0, std::fabs(ours.number())))
                    << theirs;
            } else if (ours.isString()) {
                EXPECT_EQ(theirs, ours.string());
            }
        });
    }
    EXPECT_EQ(compared, 5 * 2 + 17);
}

TEST(OtherSoftware, OpenpyxlReadsWhatWeWrote)
{
    if (run(std::string(kSystemPython) + " -c 'import openpyxl'").status != 0) GTEST_SKIP() << "no openpyxl";
    ScratchDir dir;
    Book b;
    buildRichWorkbook(b);
    // openpyxl refuses template names; the content is what matters
    const auto path = dir.file("rich.xlsx");
    files::saveWorkbookFile(*b.wb, path);
    const std::string script = R"(
import sys, warnings
warnings.simplefilter("error")
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["评估明细表"]
d = wb["Data 2"]
print("sheets", "|".join(wb.sheetnames), wb.active.title, wb["参数"].sheet_state)
print("values", d["A1"].value, d["A3"].value, d["A4"].value, d["B2"].value)
print("merges", " ".join(sorted(str(m) for m in ws.merged_cells.ranges)))
print("rows", ws.row_dimensions[1].height, ws.row_dimensions[7].hidden, ws.column_dimensions["A"].width, ws.column_dimensions["G"].hidden)
print("protect", ws.protection.sheet, ws.protection.password, ws.protection.insertRows, ws.protection.formatColumns, wb.security.lockStructure)
print("print", ws.print_area, ws.print_title_rows, ws.print_title_cols)
print("page", ws.page_setup.orientation, ws.page_setup.firstPageNumber, ws.page_margins.left, ws.sheet_properties.pageSetUpPr.fitToPage, ws.page_setup.fitToHeight)
print("font", ws["A1"].font.name, ws["A1"].font.b, ws["A1"].font.sz, ws["A1"].number_format)
)";
    writeFile(dir.file("read.py"), script);
    const auto result = run(std::string(kSystemPython) + " " + dir.file("read.py") + " " + path);
    ASSERT_EQ(result.status, 0) << result.output;
    std::istringstream lines(result.output);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    char hash[8];
    std::snprintf(hash, sizeof hash, "%04X", static_cast<unsigned>(legacyPasswordHash("abc")));
    const std::vector<std::string> expected = {
        "sheets 评估明细表|Data 2|参数 Data 2 hidden",
        "values 1.5 银行存款 True =SUM(A1:A2)",
        "merges A8:D8 F1:F3",
        "rows 30.75 True 25.5 True",
        "protect True " + std::string(hash) + " False False True",
        "print ['$A$1:$H$40', '$A$50:$H$60'] $1:$3 $A:$B",
        "page landscape 3 0.5 True 0",
        "font 黑体 True 14.0 #,##0.00_);[Red](#,##0.00)",
    };
    EXPECT_EQ(got, expected) << result.output;
}

TEST(OtherSoftware, WeReadLibreOfficesSaveOfOurFile)
{
    if (!haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    ScratchDir dir;
    Book b;
    buildCheckWorkbook(b);
    const auto path = dir.file("ours.xlsx");
    files::saveWorkbookFile(*b.wb, path);
    const auto result = testsupport::runLibreOffice(
        "soffice -env:UserInstallation=file://" + dir.file("profile") +
            " --headless --norestore --convert-to xlsx:'Calc MS Excel 2007 XML' --outdir '" + dir.file("lo") +
            "' '" + path + "'",
        dir.file("lo/ours.xlsx"));
    ASSERT_EQ(result.status, 0) << result.output;
    auto theirs = files::loadWorkbookFile(dir.file("lo/ours.xlsx"), std::make_shared<FormulaHooks>()).book;
    ASSERT_EQ(theirs->sheetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Sheet& x = b.wb->sheetAt(i);
        const Sheet& y = theirs->sheetAt(i);
        SCOPED_TRACE(x.name());
        EXPECT_EQ(x.name(), y.name());
        x.cells().forCells(Range::sheet(), [&](CellPos p, const Cell& c) {
            SCOPED_TRACE(formatA1(Range::cell(p)));
            const Cell* d = y.cell(p);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(c.hasFormula(), d->hasFormula());
            const Variant v = c.value;
            if (v.isNumber()) {
                EXPECT_NEAR(d->value.number(), v.number(), 1e-9 * std::max(1.0, std::fabs(v.number())));
            } else if (v.isString()) {
                EXPECT_EQ(d->value.string(), v.string());
            }
        });
    }
    EXPECT_EQ(theirs->findSheet("汇总")->pageSetup().printArea,
              b.wb->findSheet("汇总")->pageSetup().printArea);
    EXPECT_TRUE(theirs->findSheet("汇总")->protection().isProtected());
}

} // namespace

namespace {

// The apostrophe's mark travels in the file: openpyxl reads it from our save, and a file openpyxl
// makes with it comes back marked, so that editing such a cell keeps its text. A text without the
// mark in a Text cell, and a number, stay unmarked.
TEST(OtherSoftware, TheApostrophesMarkTravelsBothWays)
{
    if (run(std::string(kSystemPython) + " -c 'import openpyxl'").status != 0) GTEST_SKIP() << "no openpyxl";
    ScratchDir dir;
    Book b;
    Sheet& sheet = b.wb->addSheet(-1, "码");
    formatCells(*b.wb, sheet, parseA1("B1").value(), [](Style& s) { s.numberFormat = kTextFormat; });
    b.set("码", "A1", "'001");
    b.set("码", "A2", "'6222021234567890123");
    b.set("码", "B1", "001");
    b.set("码", "A3", "12");
    const auto ours = dir.file("ours.xlsx");
    files::saveWorkbookFile(*b.wb, ours);

    const std::string script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["码"]
print(" ".join("%s=%r/%s" % (c, ws[c].value, ws[c].quotePrefix) for c in ("A1", "A2", "B1", "A3")))
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "别的"
ws["A1"] = "1-2"
ws["A1"].quotePrefix = True
ws["A2"] = "2024-06"
wb.save(sys.argv[2])
)";
    writeFile(dir.file("marks.py"), script);
    const auto theirs = dir.file("theirs.xlsx");
    const auto result =
        run(std::string(kSystemPython) + " " + dir.file("marks.py") + " " + ours + " " + theirs);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "A1='001'/True A2='6222021234567890123'/True B1='001'/False A3=12/False\n");

    auto back = files::loadWorkbookFile(theirs, nullptr).book;
    const Sheet& other = *back->findSheet("别的");
    const auto marked = [&](const char* a1) {
        return back->styles().get(other.styleAt(parseA1(a1)->topLeft())).quotePrefix;
    };
    EXPECT_TRUE(marked("A1"));
    EXPECT_FALSE(marked("A2"));
    EXPECT_TRUE(editsBehindApostrophe(*back, other, parseA1("A1")->topLeft()));
    // unmarked, but entered again it would be a date: the editor shows it behind an apostrophe too
    EXPECT_TRUE(editsBehindApostrophe(*back, other, parseA1("A2")->topLeft()));
    EXPECT_EQ(other.value(parseA1("A1")->topLeft()), Variant("1-2"));
}

} // namespace
