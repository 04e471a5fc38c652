// Files crossing to and from other software: openpyxl (Debian's system python) and LibreOffice.
// Each test takes a few seconds; they are skipped where the program is not installed.
#include "office/ooxml/xlsx.h"
#include "office/ooxml/xml.h"
#include "support.h"
#include "support/libreoffice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace office;
using namespace office::ooxml;
using namespace ooxml_test;

namespace {

// "key=value" lines printed by a script.
std::map<std::string, std::string> keyValues(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

const Cell* at(const Sheet& s, const char* ref)
{
    const auto r = *parseCellRef(ref);
    return s.findCell(r.row, r.col);
}

// The cells of a CSV line (quoted fields with doubled quotes).
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                out.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                out.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

} // namespace

TEST(OtherSoftware, OpenpyxlReadsWhatWeSave)
{
    if (!haveOpenpyxl()) GTEST_SKIP() << "no openpyxl for " << kSystemPython;
    ScratchDir dir;
    Workbook wb = richWorkbook();
    wb.isTemplate = true;
    saveWorkbook(wb, dir.file("评估项目表.xlt"));
    // openpyxl goes by the name: give it one it accepts. The content type stays a template's.
    std::filesystem::copy_file(dir.file("评估项目表.xlt"), dir.file("copy.xlsx"));
    writeFile(dir.file("read.py"), R"PY(
import sys, warnings
warnings.simplefilter("ignore")
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
o = wb.worksheets[1]
print("sheets=" + "|".join(wb.sheetnames))
print("states=" + "|".join(s.sheet_state for s in wb.worksheets))
print("active=%d" % wb.index(wb.active))
for ref in ["A1", "B1", "A2", "B2", "A3", "B3", "A4", "B4", "D4", "A5", "A6"]:
    print("value.%s=%r" % (ref, ws[ref].value))
print("merges=" + " ".join(sorted(str(r) for r in ws.merged_cells.ranges)))
print("height1=%r" % ws.row_dimensions[1].height)
print("hidden3=%r" % ws.row_dimensions[3].hidden)
print("outline3=%r" % ws.row_dimensions[3].outlineLevel)
print("outlineC=%r" % ws.column_dimensions["C"].outlineLevel)
print("widthA=%r" % ws.column_dimensions["A"].width)
print("protected=%r" % ws.protection.sheet)
print("formatCells=%r" % ws.protection.formatCells)
print("selectLocked=%r" % ws.protection.selectLockedCells)
print("password=%s" % ws.protection.password)
print("lockStructure=%r" % wb.security.lockStructure)
print("printArea=%s" % ws.print_area)
print("printRows=%s" % ws.print_title_rows)
print("orientation=%s" % ws.page_setup.orientation)
print("paper=%s" % ws.page_setup.paperSize)
print("scale=%s" % ws.page_setup.scale)
print("firstPage=%s" % ws.page_setup.firstPageNumber)
print("fitToPage=%r" % o.sheet_properties.pageSetUpPr.fitToPage)
print("marginLeft=%r" % ws.page_margins.left)
print("gridLines=%r" % ws.print_options.gridLines)
print("header=%s" % ws.oddHeader.center.text)
print("breaks=%s" % ",".join(str(b.id) for b in ws.row_breaks.brk))
print("showGrid=%r" % ws.sheet_view.showGridLines)
print("font=%s,%r,%r" % (ws["A1"].font.name, ws["A1"].font.b, ws["A1"].font.sz))
print("wrap=%r,%r,%r" % (ws["A1"].alignment.wrap_text, ws["A1"].alignment.textRotation, ws["A1"].protection.locked))
print("numfmt=%s" % ws["A1"].number_format)
)PY");
    const auto result =
        run(std::string(kSystemPython) + " " + dir.file("read.py") + " " + dir.file("copy.xlsx"));
    ASSERT_EQ(result.status, 0) << result.output;
    const auto kv = keyValues(result.output);
    const std::map<std::string, std::string> want = {
        {"sheets", "评估明细表|其他 表|Hidden'Very"},
        {"states", "visible|hidden|veryHidden"},
        {"active", "0"},
        {"value.A1", "'资产名称 & <编号>'"},
        {"value.B1", "'  leading and trailing  '"},
        {"value.A2", "1234.5"},
        {"value.B2", "-0.1"},
        {"value.A3", "True"},
        {"value.B3", "'#DIV/0!'"},
        {"value.A4", "'=SUM(A2:D2)'"},
        {"value.B4", "'=IF(A3,\"是\",\"否\")'"},
        {"value.D4", "'=1/0'"},
        {"value.A5", "\"='其他 表'!B2*2\""},
        {"value.A6", "'=A2:B2*2'"},
        {"merges", "A10:D10 B12:B15"},
        {"height1", "30.75"},
        {"hidden3", "True"},
        {"outline3", "1"},
        {"outlineC", "2"},
        {"widthA", "20.5"},
        {"protected", "True"},
        {"formatCells", "False"},
        {"selectLocked", "True"},
        {"password", "CC3D"},
        {"lockStructure", "True"},
        {"printArea", "['$A$1:$L$40']"}, // openpyxl 3.0 shows the ranges of its own sheet only
        {"printRows", "$1:$2"},
        {"orientation", "landscape"},
        {"paper", "9"},
        {"scale", "85"},
        {"firstPage", "3"},
        {"fitToPage", "True"},
        {"marginLeft", "0.5"},
        {"gridLines", "True"},
        {"header", "资产评估明细表"},
        {"breaks", "20,40"},
        {"showGrid", "False"},
        {"font", "宋体,True,12.0"},
        {"wrap", "True,45,False"},
        {"numfmt", "#,##0.00_);[Red]\\(#,##0.00\\)"},
    };
    for (const auto& [key, value] : want)
        EXPECT_EQ(kv.count(key) ? kv.at(key) : "(missing)", value) << key;
}

TEST(OtherSoftware, WeReadWhatOpenpyxlWrites)
{
    if (!haveOpenpyxl()) GTEST_SKIP() << "no openpyxl for " << kSystemPython;
    ScratchDir dir;
    writeFile(dir.file("make.py"), R"PY(
import sys, datetime
import openpyxl
from openpyxl.styles import Font, PatternFill, Border, Side, Alignment, Protection
from openpyxl.worksheet.pagebreak import Break
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "明细"
ws["A1"] = "资产"
ws["B1"] = 12.5
ws["C1"] = True
ws["D1"] = "=B1*2"
ws["E1"] = datetime.date(2024, 3, 1)
ws["A2"] = "=SUM(B1:B1)"
ws.merge_cells("A4:C5")
ws.row_dimensions[2].height = 33
ws.row_dimensions[3].hidden = True
ws.column_dimensions["B"].width = 18
ws["A1"].font = Font(name="黑体", bold=True, color="FFFF0000")
ws["A1"].fill = PatternFill("solid", fgColor="FFFFFF00")
ws["A1"].border = Border(left=Side(style="thin"), diagonal=Side(style="thin"), diagonalDown=True)
ws["A1"].alignment = Alignment(horizontal="center", wrap_text=True, shrink_to_fit=True, indent=1)
ws["A1"].protection = Protection(locked=False)
ws["B1"].number_format = "0.000"
ws.protection.sheet = True
ws.protection.password = "abc"
ws.print_area = "A1:E10"
ws.page_setup.orientation = "landscape"
ws.page_setup.paperSize = 9
ws.page_margins.left = 0.25
ws.row_breaks.append(Break(id=10))
other = wb.create_sheet("Other")
other["A1"] = "=明细!B1+1"
other.sheet_state = "hidden"
wb.save(sys.argv[1])
)PY");
    const auto result =
        run(std::string(kSystemPython) + " " + dir.file("make.py") + " " + dir.file("made.xlsx"));
    ASSERT_EQ(result.status, 0) << result.output;

    const Workbook wb = loadWorkbook(dir.file("made.xlsx"));
    ASSERT_EQ(wb.sheets.size(), 2u);
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.name, "明细");
    EXPECT_EQ(wb.sheets[1].state, Sheet::State::Hidden);
    EXPECT_EQ(at(s, "A1")->value, Variant("资产"));
    EXPECT_EQ(at(s, "B1")->value, Variant(12.5));
    EXPECT_EQ(at(s, "C1")->value, Variant(true));
    EXPECT_EQ(at(s, "D1")->formula, "B1*2");
    EXPECT_EQ(at(s, "E1")->value, Variant(45352.0));
    EXPECT_EQ(at(wb.sheets[1], "A1")->formula, "明细!B1+1");
    EXPECT_EQ(s.merges, (std::vector<CellRange>{*parseRange("A4:C5")}));
    EXPECT_EQ(s.rows.at(2).height, 33);
    EXPECT_TRUE(s.rows.at(3).hidden);
    ASSERT_FALSE(s.columns.empty());
    EXPECT_EQ(s.columns[0].min, 2);
    EXPECT_EQ(s.columns[0].width, 18);
    EXPECT_TRUE(s.protection.sheet);
    EXPECT_EQ(s.protection.password.size(), 4u);
    EXPECT_EQ(s.pageSetup.orientation, "landscape");
    EXPECT_EQ(s.pageSetup.paperSize, 9);
    EXPECT_EQ(s.margins.left, 18); // 0.25 inch
    EXPECT_EQ(s.rowBreaks, std::vector<int>{10});

    const CellFormat& a1 = wb.styles.cellXfs.at(static_cast<std::size_t>(at(s, "A1")->style));
    EXPECT_EQ(wb.styles.fonts.at(static_cast<std::size_t>(a1.fontId)).name, "黑体");
    EXPECT_TRUE(wb.styles.fonts.at(static_cast<std::size_t>(a1.fontId)).bold);
    EXPECT_EQ(wb.styles.fills.at(static_cast<std::size_t>(a1.fillId)).fg.rgb, "FFFFFF00");
    EXPECT_TRUE(wb.styles.borders.at(static_cast<std::size_t>(a1.borderId)).diagonalDown);
    EXPECT_EQ(a1.alignment, (Alignment{"center", "", true, true, 1, 0}));
    EXPECT_FALSE(a1.locked);
    const CellFormat& b1 = wb.styles.cellXfs.at(static_cast<std::size_t>(at(s, "B1")->style));
    EXPECT_EQ(wb.styles.numFmts.at(b1.numFmtId), "0.000");

    bool printArea = false;
    for (const auto& d : wb.definedNames)
        if (d.name == "_xlnm.Print_Area" && d.sheet == 0) {
            printArea = true;
            EXPECT_NE(d.formula.find("$A$1:$E$10"), std::string::npos) << d.formula;
        }
    EXPECT_TRUE(printArea);
}

TEST(OtherSoftware, LibreOfficeRecalculatesOurFileToOurValues)
{
    if (!haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    // What the engine would have cached: LibreOffice recomputes every formula and must agree.
    Workbook wb;
    Sheet data;
    data.name = "数据";
    for (int r = 1; r <= 5; ++r) {
        data.cell(r, 1).value = Variant(r * 1.5);
        data.cell(r, 2).value = Variant("项" + std::to_string(r));
    }
    Sheet sum;
    sum.name = "汇总";
    struct F
    {
        const char* ref;
        const char* formula;
        Variant value;
    };
    const std::vector<F> formulas = {
        {"A1", "SUM(数据!A1:A5)", Variant(22.5)},
        {"A2", "AVERAGE(数据!A1:A5)", Variant(4.5)},
        {"A3", "ROUND(A1/7,3)", Variant(3.214)},
        {"A4", "IF(A1>20,\"大\",\"小\")", Variant("大")},
        {"A5", "数据!B2&\"-\"&COUNT(数据!A1:A5)", Variant("项2-5")},
        {"A6", "MAX(数据!A1:A5)-MIN(数据!A1:A5)", Variant(6.0)},
        {"A7", "A1*2", Variant(45.0)},
    };
    for (const auto& f : formulas) {
        const auto r = *parseCellRef(f.ref);
        sum.cell(r.row, r.col).formula = f.formula;
        sum.cell(r.row, r.col).value = f.value;
    }
    sum.protection.sheet = true;
    wb.sheets = {data, sum};
    wb.definedNames.push_back({"_xlnm.Print_Area", 1, "'汇总'!$A$1:$A$7", false});

    ScratchDir dir;
    saveWorkbook(wb, dir.file("calc.xlsx"));
    const auto recalc = sharedDir() / "tools" / "lo-recalc";
    if (!std::filesystem::exists(recalc)) GTEST_SKIP() << "no " << recalc;
    const auto result = testsupport::runLibreOffice(recalc.string() + " " + dir.file("calc.xlsx") + " " +
                                                        dir.file("out"),
                                                    dir.file("out/calc-汇总.csv"));
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string csv = readFile(dir.file("out/calc-汇总.csv"));
    ASSERT_FALSE(csv.empty()) << result.output;
    std::istringstream lines(csv);
    std::string line;
    for (const auto& f : formulas) {
        ASSERT_TRUE(std::getline(lines, line)) << f.ref;
        const std::string got = csvFields(line).at(0);
        if (f.value.isString()) {
            EXPECT_EQ(got, f.value.string()) << f.ref << " " << f.formula;
        } else {
            double d = 0;
            ASSERT_TRUE(parseNumber(got, d)) << f.ref << " gave " << got;
            EXPECT_NEAR(d, f.value.number(), 1e-9 * std::abs(f.value.number())) << f.ref << " " << f.formula;
        }
    }
}

namespace {

// "ours.xlsx" of the folder as LibreOffice saves it again, read back.
void savedAgainByLibreOffice(const ScratchDir& dir, Workbook& out)
{
    std::filesystem::create_directories(dir.file("lo"));
    const auto result = testsupport::runLibreOffice("soffice -env:UserInstallation=file://" + dir.file("profile") +
                                                        " --headless --norestore --convert-to xlsx --outdir " +
                                                        dir.file("lo") + " " + dir.file("ours.xlsx"),
                                                    dir.file("lo/ours.xlsx"));
    ASSERT_EQ(result.status, 0) << result.output;
    out = loadWorkbook(dir.file("lo/ours.xlsx"));
}

} // namespace

TEST(OtherSoftware, WeReadWhatLibreOfficeSavesFromOurFile)
{
    if (!haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    ScratchDir dir;
    Workbook wb = richWorkbook();
    wb.externalLinks.clear();
    wb.sheets[0].cells.erase(
        std::remove_if(wb.sheets[0].cells.begin(), wb.sheets[0].cells.end(),
                       [](const Cell& c) { return c.formula.find('[') != std::string::npos; }),
        wb.sheets[0].cells.end());
    saveWorkbook(wb, dir.file("ours.xlsx"));
    Workbook lo;
    ASSERT_NO_FATAL_FAILURE(savedAgainByLibreOffice(dir, lo));
    ASSERT_EQ(lo.sheets.size(), wb.sheets.size());
    const Sheet& want = wb.sheets[0];
    const Sheet& got = lo.sheets[0];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(lo.sheets[1].state, Sheet::State::Hidden);
    for (const auto& c : want.cells) {
        if (c.value.isEmpty() && c.formula.empty()) continue;
        if (c.formula == "NOW()") continue; // volatile
        const Cell* g = got.findCell(c.row, c.col);
        const std::string where = cellName({c.row, c.col});
        ASSERT_TRUE(g) << where;
        // LibreOffice has no Boolean or error constants: it saves TRUE as the formula TRUE() and
        // #DIV/0! as a formula, and the Boolean result of a formula as a number.
        const bool constantOfOtherKind = c.formula.empty() && (c.value.isBoolean() || c.value.isError());
        if (!constantOfOtherKind) {
            EXPECT_EQ(g->formula, c.formula) << where;
        }
        if (c.value.isNumber())
            EXPECT_NEAR(g->value.number(), c.value.number(), 1e-12 * std::abs(c.value.number())) << where;
        else if (c.value.isBoolean() && g->value.isNumber())
            EXPECT_EQ(g->value.number(), c.value.boolean() ? 1 : 0) << where;
        else
            EXPECT_EQ(g->value, c.value) << where;
    }
    EXPECT_EQ(got.merges, want.merges);
    EXPECT_TRUE(got.rows.at(3).hidden);
    EXPECT_NEAR(got.rows.at(1).height, 30.75, 0.01);
    EXPECT_TRUE(got.protection.sheet);
    EXPECT_EQ(got.pageSetup.orientation, "landscape");
    EXPECT_EQ(got.rowBreaks, want.rowBreaks);
    bool printArea = false;
    for (const auto& d : lo.definedNames)
        printArea |= d.name == "_xlnm.Print_Area" && d.sheet == 0;
    EXPECT_TRUE(printArea);
}

TEST(OtherSoftware, CommentsValidationsAndConditionalFormatsSurviveOurSave)
{
    if (!haveOpenpyxl()) GTEST_SKIP() << "no openpyxl for " << kSystemPython;
    ScratchDir dir;
    writeFile(dir.file("make.py"), R"PY(
import sys
import openpyxl
from openpyxl.comments import Comment
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "评估"
ws["A1"] = 5
ws["A1"].comment = Comment("请核对数量", "评估师")
dv = DataValidation(type="list", formula1='"是,否"', allow_blank=True)
ws.add_data_validation(dv)
dv.add("B2:B9")
ws.conditional_formatting.add("A1:A9", CellIsRule(operator="greaterThan", formula=["3"], fill=PatternFill("solid", fgColor="FFFF0000")))
wb.save(sys.argv[1])
)PY");
    writeFile(dir.file("read.py"), R"PY(
import sys, warnings
warnings.simplefilter("ignore")
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print("comment=%s|%s" % (ws["A1"].comment.text, ws["A1"].comment.author))
dv = ws.data_validations.dataValidation[0]
print("validation=%s %s %s" % (dv.type, dv.formula1, dv.sqref))
for rng in ws.conditional_formatting:
    for rule in rng.rules:
        print("conditional=%s %s %s %s" % (rng.sqref, rule.operator, rule.formula[0], rule.dxf.fill.fgColor.rgb if rule.dxf else None))
)PY");
    auto result = run(std::string(kSystemPython) + " " + dir.file("make.py") + " " + dir.file("made.xlsx"));
    ASSERT_EQ(result.status, 0) << result.output;
    const Workbook wb = loadWorkbook(dir.file("made.xlsx"));
    saveWorkbook(wb, dir.file("ours.xlsx"));
    result = run(std::string(kSystemPython) + " " + dir.file("read.py") + " " + dir.file("ours.xlsx"));
    ASSERT_EQ(result.status, 0) << result.output;
    const auto kv = keyValues(result.output);
    EXPECT_EQ(kv.count("comment") ? kv.at("comment") : "", "请核对数量|评估师") << result.output;
    EXPECT_EQ(kv.count("validation") ? kv.at("validation") : "", "list \"是,否\" B2:B9") << result.output;
    EXPECT_EQ(kv.count("conditional") ? kv.at("conditional") : "", "A1:A9 greaterThan 3 FFFF0000")
        << result.output;
}

// A strict workbook of another writer, with a plain text before formatted runs: what we save of it
// LibreOffice reads to the same values.
TEST(OtherSoftware, LibreOfficeReadsOurSaveOfAStrictWorkbook)
{
    if (!haveLibreOffice()) GTEST_SKIP() << "no LibreOffice";
    const std::string bytes = ooxml_test::strictWorkbook(
        "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v/></c></row>",
        "<si><t>tval</t><r><rPr><b/></rPr><t>rval1</t></r><r><t>rval2</t></r></si>");
    ScratchDir dir;
    saveWorkbook(loadWorkbookFromBytes(bytes), dir.file("ours.xlsx"));
    Workbook lo;
    ASSERT_NO_FATAL_FAILURE(savedAgainByLibreOffice(dir, lo));
    ASSERT_EQ(lo.sheets.size(), 1u);
    EXPECT_EQ(lo.sheets[0].findCell(1, 1)->value, Variant(1.5));
    EXPECT_EQ(lo.sheets[0].findCell(1, 2)->value, Variant("tvalrval1rval2"));
}
