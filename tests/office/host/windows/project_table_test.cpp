// A project table as the user fills it in: values typed into the grid, the formulas of the table
// showing their results at once on the screen and on the printed page, without a save.

#include "fixture.h"

#include "office/host/windows/qt_dialogs.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace wintest;

namespace {

std::string pdfText(const QString& pdf)
{
    std::string text;
    if (FILE* pipe = ::popen(("pdftotext '" + pdf.toStdString() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

bool havePdfToText()
{
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// How many pixels inside a cell (its edges left out) are not white: zero for a blank cell.
int inkIn(GridView& grid, calc::CellPos pos)
{
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect r = grid.cellRect(pos).adjusted(3, 3, -3, -3);
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 160) ++ink;
    return ink;
}

struct ProjectTable
{
    QTemporaryDir pdfs;
    std::shared_ptr<windows::QtDialogHost> printing =
        std::make_shared<windows::QtDialogHost>(windows::PrintSettings{true, pdfs.path()});
    Office o{
        excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), printing, "11.0"},
        std::string(WZ_PROGRAM_DIR) + "/评估项目表.xlt"};

    explicit ProjectTable(const char* sheet)
    {
        printing->setOffice(&o.office);
        o.xl.Sheets(sheet).Activate();
        o.windows->sync();
        o.window().show();
        o.window().activateWindow();
        Office::settle();
    }
};

} // namespace

TEST(ProjectTable, TypedValuesShowTheirRateOnScreenAndOnPaper)
{
    forms::testing::qtApp();
    ProjectTable t("现金");
    Office& o = t.o;
    // the rate of increase: blank until both values are there
    ASSERT_EQ(o.sheet().Range("H8").Formula(), "=IF(N(F8)=0,\"\",ROUND((N(G8)-F8)/F8*100,2))");
    o.grid().scrollTo(o.at("H8"));
    Office::settle();
    ASSERT_EQ(inkIn(o.grid(), o.at("H8")), 0) << "a blank cell shows no ink";

    // as the user types: 100, Tab, 97.2, Enter
    o.click("F8");
    Office::keys(o.grid().viewport(), "1");
    Office::keys(o.grid().editor(), "00");
    QTest::keyClick(o.grid().editor(), Qt::Key_Tab);
    Office::keys(o.grid().viewport(), "9");
    Office::keys(o.grid().editor(), "7.2");
    QTest::keyClick(o.grid().editor(), Qt::Key_Return);
    o.windows->sync();
    Office::settle();

    EXPECT_GT(inkIn(o.grid(), o.at("H8")), 0) << "the rate is painted";
    o.click("H8");
    EXPECT_EQ(o.window().formulaBar().text().toStdString(), "=IF(N(F8)=0,\"\",ROUND((N(G8)-F8)/F8*100,2))");

    if (!havePdfToText()) GTEST_SKIP() << "no pdftotext";
    // printed from the office's own menu: the pages say where they went
    const std::string told = answeringBox([&] { menuItem(o.window(), "打印(&P)...").trigger(); });
    const QString pdf = t.printing->lastPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_NE(told.find(pdf.toStdString()), std::string::npos) << told;
    o.windows->sync();
    EXPECT_TRUE(o.window().status().text().contains(pdf)) << "and so does the status bar";
    EXPECT_NE(pdfText(pdf).find("-2.80"), std::string::npos) << pdfText(pdf);
    // nothing was saved on the way
    EXPECT_FALSE(o.app->activeWorkbook()->saved());
    EXPECT_TRUE(o.app->activeWorkbook()->path().empty());
}

// Amounts of a large enterprise print as digits in every table, the 14 whose columns were narrowed
// to fit the sheet (their body is set at 8 points) and 现金 among them: in the first summed amount
// column of row 8 and in the total row under it.
TEST(ProjectTable, LargeAmountsPrintAsDigits)
{
    if (!havePdfToText()) GTEST_SKIP() << "no pdftotext";
    forms::testing::qtApp();
    ProjectTable t("现金");
    Office& o = t.o;
    const auto& wb = o.app->activeWorkbook()->model();
    int printed = 0;
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const calc::Sheet& sheet = wb.sheetAt(i);
        if (sheet.name() != "现金" && wb.styles().get(sheet.styleAt({8, 2})).font.size >= 9) continue;
        int amount = 0;
        for (int c = 3; c <= 30 && amount == 0; ++c) {
            const calc::Style& s = wb.styles().get(sheet.styleAt({8, c}));
            const calc::Cell* total = sheet.cell({33, c});
            if (s.numberFormat == "#,##0.00" && !s.locked && total && total->hasFormula()) amount = c;
        }
        ASSERT_NE(amount, 0) << sheet.name();
        auto ws = o.xl.Sheets(sheet.name());
        ws.Cells(8L, static_cast<long>(amount)).setValue(999999999999.99);
        ws.PrintOut();
        const std::string text = pdfText(t.printing->lastPdf());
        const auto at = text.find("999,999,999,999.99");
        EXPECT_NE(at, std::string::npos) << sheet.name() << ":\n" << text;
        EXPECT_NE(text.find("999,999,999,999.99", at + 1), std::string::npos)
            << sheet.name() << " in its total";
        EXPECT_EQ(text.find('#'), std::string::npos) << sheet.name() << ":\n" << text;
        ++printed;
    }
    EXPECT_EQ(printed, 15) << "14 narrowed tables and 现金";
}
