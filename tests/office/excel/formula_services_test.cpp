// The office's own formula layer: formulas calculate, a reference into an open workbook is live, and
// a closed workbook is read through the values saved in its file.
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/excel/workbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using namespace office;
namespace fs = std::filesystem;

struct DefaultOffice
{
    fs::path dir = fs::temp_directory_path() / ("wz-excel-formulas-" + std::to_string(std::random_device{}()));
    excel::Office office{excel::OfficeServices{}};
    xl::Application app{office.create()};

    DefaultOffice() { fs::create_directories(dir); }
    ~DefaultOffice()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
};

TEST(FormulaServices, ReferencesReadOpenWorkbooksLiveAndClosedOnesFromTheirFile)
{
    DefaultOffice o;
    auto source = o.app.Workbooks().Add();
    const std::string sheet = source.Worksheets(1).Name();
    source.Worksheets(1).Range("A1").setValue(Variant(7.0));
    const std::string path = o.file("分公司A.xlsx");
    source.SaveAs(path);

    auto summary = o.app.Workbooks().Add();
    auto cell = summary.Worksheets(1).Range("B2");
    cell.setFormula("='" + o.dir.string() + "/[分公司A.xlsx]" + sheet + "'!A1*2");
    EXPECT_EQ(cell.Value(), Variant(14.0));

    source.Worksheets(1).Range("A1").setValue(Variant(10.0));
    EXPECT_EQ(cell.Value(), Variant(20.0)) << "a reference into an open workbook is live";

    source.Close(Variant(false));
    EXPECT_EQ(cell.Value(), Variant(14.0)) << "once closed, the value saved in the file is read";
}

TEST(FormulaServices, ManualCalculationWaitsForCalculate)
{
    DefaultOffice o;
    auto book = o.app.Workbooks().Add();
    auto sheet = book.Worksheets(1);
    sheet.Range("A1").setValue(Variant(1.0));
    sheet.Range("A2").setFormula("=A1+1");
    EXPECT_EQ(sheet.Range("A2").Value(), Variant(2.0));

    sheet.Range("A1").setValue(Variant(2.0));
    EXPECT_EQ(sheet.Range("A2").Value2(), Variant(3.0)) << "Value2 reads current results too";

    o.app.setCalculation(-4135);
    sheet.Range("A1").setValue(Variant(5.0));
    EXPECT_EQ(sheet.Range("A2").Value(), Variant(3.0));
    o.app.setCalculation(-4105);
    EXPECT_EQ(sheet.Range("A2").Value(), Variant(6.0));
}

TEST(FormulaServices, CalculateInManualModeCalculatesOnceAndStaysManual)
{
    DefaultOffice o;
    auto sheet = o.app.Workbooks().Add().Worksheets(1);
    sheet.Range("A2").setFormula("=A1+1");
    o.app.setCalculation(-4135);
    for (const bool full : {false, true}) {
        sheet.Range("A1").setValue(Variant(5.0));
        full ? o.app.CalculateFull() : o.app.Calculate();
        EXPECT_EQ(sheet.Range("A2").Value(), Variant(6.0)) << full;
        sheet.Range("A1").setValue(Variant(7.0));
        EXPECT_EQ(sheet.Range("A2").Value(), Variant(6.0)) << full << ": still manual";
        EXPECT_EQ(o.app.Calculation(), -4135);
    }
}

TEST(FormulaServices, ASavedFileHoldsCurrentResultsEvenWhenNobodyReadThem)
{
    DefaultOffice o;
    auto source = o.app.Workbooks().Add();
    const std::string sheet = source.Worksheets(1).Name();
    source.Worksheets(1).Range("B1").setFormula("=A1*3");
    source.Worksheets(1).Range("A1").setValue(Variant(5.0)); // B1 is not read after this
    const std::string path = o.file("source.xlsx");
    source.SaveAs(path);
    source.Close(Variant(false));

    auto summary = o.app.Workbooks().Add();
    auto cell = summary.Worksheets(1).Range("A1");
    cell.setFormula("='" + o.dir.string() + "/[source.xlsx]" + sheet + "'!B1");
    EXPECT_EQ(cell.Value(), Variant(15.0));
}

// The road of adding a page, through the object model: copy the hidden spare page and insert it at
// the total row of a one-page table.
TEST(FormulaServices, InsertingTheCopiedSparePageMovesTheTotalRowAndWhatPointsAtIt)
{
    DefaultOffice o;
    auto book = o.app.Workbooks().Add();
    auto table = book.Worksheets(1);
    table.setName("机器设备");
    auto other = book.Worksheets().Add();
    other.setName("汇总");

    table.Range("A1").setFormula("=ROW(A33)");
    for (int row = 8; row <= 32; ++row)
        table.Range("C" + std::to_string(row)).setValue(Variant(1.0));
    table.Range("C33").setFormula("=SUM(C8:C32)");
    table.Range("A34:H58").setValue(Variant(""));
    table.Rows("34:58").setHidden(true);
    table.PageSetup().setPrintArea("$A$8:$H$33");
    other.Range("B2").setFormula("=机器设备!C33");

    table.Rows("34:58").Copy();
    table.Rows(33).Insert(xl::ShiftDown);
    o.app.setCutCopyMode(false);

    EXPECT_EQ(table.Range("A1").Value(), Variant(58.0));
    EXPECT_EQ(table.Range("C58").Formula(), Variant("=SUM(C8:C32)"))
        << "a range that ends just above the insertion point does not grow";
    EXPECT_EQ(other.Range("B2").Formula(), Variant("=机器设备!C58"));
    EXPECT_EQ(other.Range("B2").Value(), Variant(25.0));
    EXPECT_EQ(table.PageSetup().PrintArea(), Variant("$A$8:$H$58"));
    EXPECT_EQ(table.Rows(40).Hidden(), Variant(true)) << "the copies arrive hidden";
}

} // namespace
