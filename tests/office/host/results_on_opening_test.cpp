// A workbook another program generated and left for its reader to calculate shows computed results
// from the moment it is open, in the office as in-process, and passes them on when saved.
#include "fixture.h"

#include "office/excel/office.h"
#include "office/ooxml/package.h"
#include "office/ooxml/xlsx.h"
#include "shell/office_connection.h"
#include "support/libreoffice.h"
#include "support/outside_tools.h"

#include <fstream>

namespace hosttest {
namespace {

using office::Variant;

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A1 10, A2 20, A3 =SUM(A1:A2), B1 =A1*2, C1 =TEXT(A1,"0.00"): as a reporting library writes it,
// every formula with 0 as its result and the file asking to be calculated when opened; or with no
// results at all.
std::string generatedWorkbook(bool cachedZeros)
{
    const std::string v = cachedZeros ? "<v>0</v>" : "";
    const std::string sheet =
        "<worksheet xmlns=\"" + kMain + "\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\"><v>10</v></c><c r=\"B1\"><f>A1*2</f>" + v + "</c>"
        "<c r=\"C1\" t=\"str\"><f>TEXT(A1,\"0.00\")</f>" + v + "</c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>20</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><f>SUM(A1:A2)</f>" + v + "</c></row>"
        "</sheetData></worksheet>";
    const std::string book = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
                             (cachedZeros ? "<calcPr fullCalcOnLoad=\"1\"/>" : "") + "</workbook>";
    office::ooxml::PackageWriter w;
    w.add("xl/workbook.xml", std::string(office::ooxml::kWorkbookContentType), book);
    w.add("xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          sheet);
    w.addRelationships("xl/workbook.xml", {{"rId1", kRel + "/worksheet", "worksheets/sheet1.xml", false}});
    w.addRelationships("", {{"rId1", kRel + "/officeDocument", "xl/workbook.xml", false}});
    return w.bytes();
}

TEST_F(OfficeTest, AGeneratedWorkbookShowsAndSavesItsComputedResults)
{
    office::excel::Office local;
    shell::InProcessOffice inProcess(local);
    shell::RemoteOffice remote(options());
    const bool python = testsupport::commandOutput("/usr/bin/python3 -c 'import openpyxl; print(1)'") == "1\n";
    const bool libreOffice = testsupport::haveLibreOffice();
    std::ofstream(parent_ + "/read.py") << R"(
import sys, openpyxl
s = openpyxl.load_workbook(sys.argv[1], data_only=True)["S"]
print(s["A3"].value, s["B1"].value, s["C1"].value)
)";
    for (const bool zeros : {true, false})
        for (const bool viaOffice : {false, true}) {
            const std::string what = std::string(zeros ? "cached zeros" : "no results") +
                                     (viaOffice ? ", through the office" : ", in-process");
            SCOPED_TRACE(what);
            const std::string stem = std::string(zeros ? "zeros" : "bare") + (viaOffice ? "-office" : "-local");
            const std::string in = parent_ + "/" + stem + ".xlsx", out = parent_ + "/" + stem + "-saved.xlsx";
            std::ofstream(in, std::ios::binary) << generatedWorkbook(zeros);

            xl::Application app = viaOffice ? remote.create() : inProcess.create();
            if (viaOffice) officePid(remote);
            auto book = app.Workbooks().Open(in);
            auto sheet = app.ActiveSheet();
            EXPECT_EQ(sheet.Range("A3").Value(), Variant(30.0));
            EXPECT_EQ(sheet.Range("B1").Value(), Variant(20.0));
            EXPECT_EQ(sheet.Range("C1").Value(), Variant("10.00"));
            book.SaveAs(out);
            book.Close(false);

            if (python) {
                EXPECT_EQ(testsupport::commandOutput("/usr/bin/python3 " + parent_ + "/read.py " + out), "30 20 10.00\n");
            }
            if (libreOffice) {
                const std::string csv = parent_ + "/lo-" + stem + "/" + stem + "-saved-S.csv";
                const auto r = testsupport::runLibreOffice(
                    "'" + testsupport::loRecalc() + "' '" + out + "' '" + parent_ + "/lo-" + stem + "'", csv);
                ASSERT_EQ(r.status, 0) << r.output;
                std::ifstream f(csv);
                const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
                EXPECT_EQ(text, "10,20,10.00\n20,,\n30,,\n");
            }
        }
    if (!python || !libreOffice) GTEST_SKIP() << "openpyxl or LibreOffice missing: saved files not read back";
}

} // namespace
} // namespace hosttest
