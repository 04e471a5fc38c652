// Printing: PrintOut through the office's dialog host writes the pages the pagination gives, with
// the header and footer codes expanded; LibreOffice, reading the same saved file, makes as many
// pages.

#include "office/calc/pagination.h"
#include "office/calc/restyle.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/excel/workbook.h"
#include "office/files/workbook_file.h"
#include "office/host/windows/page_printer.h"
#include "office/host/windows/print_preview.h"
#include "office/host/windows/qt_dialogs.h"
#include "office/ooxml/xlsx.h"

#include "forms/qt/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

using namespace office;

namespace {

struct Output
{
    int status = -1;
    std::string text;
};

Output run(const std::string& command)
{
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.text.append(buffer, n);
    out.status = pclose(pipe);
    return out;
}

bool have(const char* program)
{
    return run(std::string("command -v ") + program).status == 0;
}

// LibreOffice prints the saved workbooks (each path quoted, after a blank) in one run, to PDFs of
// the same names in DIR/lo.
Output printedByLibreOffice(const std::string& dirPath, const std::string& files)
{
    return run("cd '" + dirPath + "' && soffice -env:UserInstallation=file://" + dirPath +
               "/profile --headless --norestore --convert-to pdf --outdir '" + dirPath + "/lo'" + files);
}

int pdfPages(const std::string& pdf)
{
    const Output info = run("pdfinfo '" + pdf + "'");
    const auto at = info.text.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.text.substr(at + 6));
}

// An office whose print jobs become PDF files in a scratch folder.
struct PrintingOffice
{
    QTemporaryDir dir;
    std::shared_ptr<windows::QtDialogHost> host =
        std::make_shared<windows::QtDialogHost>(windows::PrintSettings{true, dir.path()});
    excel::Office office{
        excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), host, "11.0"}};
    std::shared_ptr<excel::Application> app = office.create();
    xl::Application xl{app};
    PrintingOffice() { host->setOffice(&office); }
};

// A table of 90 rows under two title rows, its footer counting pages.
void fillTable(xl::Worksheet s)
{
    s.Range("A1").setValue("明细表");
    s.Range("A2:D2").setValue("项目");
    s.Range("B2").setValue("日期");
    s.Range("C2").setValue("金额");
    s.Range("D2").setValue("人数");
    s.Range("A3:D92").setValue("数据");
    s.Range("A3:D92").setRowHeight(20);
    auto ps = s.PageSetup();
    ps.setPrintArea("$A$3:$D$92");
    ps.setPrintTitleRows("$1:$2");
    ps.setCenterHeader("&A");
    ps.setRightFooter("第&P页  共&N页");
}

} // namespace

TEST(Printing, PrintOutWritesThePagesWithHeadersAndFooters)
{
    if (!have("pdfinfo") || !have("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    forms::testing::qtApp();
    PrintingOffice o;
    o.xl.Workbooks().Add();
    auto s = o.xl.ActiveSheet();
    s.setName("机器设备");
    fillTable(s);
    s.HPageBreaks().Add(s.Range("A30"));
    const int expected = calc::paginate(o.app->activeWorkbook()->model().activeSheet()).pageCount();
    ASSERT_EQ(expected, 3); // rows 3–29 to the break, then 30–62 and 63–92 by height

    s.PrintOut();
    const std::string pdf = o.host->lastPdf().toStdString();
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdfPages(pdf), expected);
    // extracted text keeps the characters, not the spacing
    std::string text = run("pdftotext '" + pdf + "' -").text;
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    // the text of the page is the text shown: searching "页" or "金额" finds them
    for (int page = 1; page <= expected; ++page)
        EXPECT_NE(text.find("第" + std::to_string(page) + "页共3页"), std::string::npos) << page << "\n"
                                                                                         << text;
    EXPECT_NE(text.find("机器设备"), std::string::npos) << "&A";
    EXPECT_NE(text.find("明细表"), std::string::npos) << "the title rows";
    for (const char* typed : {"日期", "金额", "人数"})
        EXPECT_NE(text.find(typed), std::string::npos) << typed << " as it was typed";
}

TEST(Printing, FormulasPrintTheirCurrentResults)
{
    // the engine calculates when a result is read: a result last read as "" must not stay blank
    if (!have("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    forms::testing::qtApp();
    PrintingOffice o;
    o.xl.Workbooks().Add();
    auto s = o.xl.ActiveSheet();
    s.Range("C1").setFormula("=IF(N(A1)=0,\"\",ROUND((N(B1)-A1)/A1*100,2))");
    s.Range("C1").Value();
    s.Range("A1").setValue(100.0);
    s.Range("B1").setValue(97.2);
    s.Range("C1").setNumberFormat("0.00");
    s.PrintOut();
    EXPECT_NE(run("pdftotext '" + o.host->lastPdf().toStdString() + "' -").text.find("-2.80"),
              std::string::npos);
}

TEST(Printing, EveryPrintedCellReadsBackAsItShows)
{
    // Latin, digits and Chinese in one run, in the faces the tables use and in one the machine lacks
    if (!have("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    forms::testing::qtApp();
    PrintingOffice o;
    o.xl.Workbooks().Add();
    auto s = o.xl.ActiveSheet();
    // and characters that look alike, among them two that Noto's simplified face draws with the
    // glyph of a lower code point (幐 with that of 㬺, 壿 with that of 墫)
    const std::vector<std::string> texts = {"SB-010-0",
                                            "A1b2 设备 123",
                                            "设备编号 JX-2023-07",
                                            "0.5%",
                                            "ABC-12/3 型 x9",
                                            "2023年12月31日",
                                            "开户银行 基本户",
                                            "税金 别克 黄色",
                                            "没有 吴江 温度 内部 青年 录入 幐 壿"};
    const std::vector<std::string> faces = {"宋体", "Arial", "黑体", "Times New Roman"};
    int row = 1;
    for (const std::string& face : faces)
        for (const std::string& text : texts) {
            auto cell = s.Range("A" + std::to_string(row++));
            cell.setNumberFormat("@");
            cell.setValue(text);
            cell.Font().setName(face);
        }
    s.Range("A:A").setColumnWidth(40);
    s.PrintOut();
    std::string read = run("pdftotext '" + o.host->lastPdf().toStdString() + "' -").text;
    for (std::size_t i = 0; i < faces.size() * texts.size(); ++i) {
        const std::string& text = texts[i % texts.size()];
        const auto at = read.find(text + "\n");
        EXPECT_NE(at, std::string::npos) << faces[i / texts.size()] << ": " << text << "\n" << read;
        if (at != std::string::npos) read.erase(at, text.size() + 1);
    }
}

TEST(Printing, PageCountsMatchLibreOfficeForTheSameFile)
{
    if (!have("soffice") || !have("pdfinfo")) GTEST_SKIP() << "no LibreOffice or poppler-utils";
    forms::testing::qtApp();
    struct Case
    {
        const char* name;
        std::function<void(xl::Worksheet&)> setup;
    };
    const std::vector<Case> cases = {
        {"breaks_from_heights", [](xl::Worksheet&) {}},
        {"manual_breaks",
         [](xl::Worksheet& s) {
             s.HPageBreaks().Add(s.Range("A20"));
             s.HPageBreaks().Add(s.Range("A30"));
         }},
        {"landscape_zoom",
         [](xl::Worksheet& s) {
             s.PageSetup().setOrientation(2);
             s.PageSetup().setZoom(70L);
         }},
        {"margins_and_hidden_rows",
         [](xl::Worksheet& s) {
             s.PageSetup().setTopMargin(144);
             s.PageSetup().setBottomMargin(144);
             s.Rows("10:25").setHidden(true);
         }},
    };
    QTemporaryDir dir;
    PrintingOffice o;
    std::vector<int> ours;
    std::string files;
    for (const auto& k : cases) {
        o.xl.Workbooks().Add();
        auto s = o.xl.ActiveSheet();
        fillTable(s);
        k.setup(s);
        ours.push_back(calc::paginate(o.app->activeWorkbook()->model().activeSheet()).pageCount());
        // one sheet a file: LibreOffice prints every sheet of a workbook
        while (o.xl.ActiveWorkbook().Worksheets().Count() > 1)
            o.xl.ActiveWorkbook().Worksheets(2L).Delete();
        const std::string path = dir.filePath(k.name).toStdString() + ".xlsx";
        o.xl.ActiveWorkbook().SaveAs(path);
        files += " '" + path + "'";
    }
    const std::string dirPath = dir.path().toStdString();
    const Output converted = printedByLibreOffice(dirPath, files);
    ASSERT_EQ(converted.status, 0) << converted.text;
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(pdfPages(dirPath + "/lo/" + cases[i].name + ".pdf"), ours[i]) << cases[i].name;
}

// The used range may reach far past the table: a mark in the hidden column IV, a stray value far
// below, borders or a fill on cells that hold nothing. The office prints and previews the pages that
// show something, numbered in turn, and LibreOffice prints as many from the same file.
TEST(Printing, PagesThatShowNothingAreNotPrinted)
{
    if (!have("soffice") || !have("pdfinfo") || !have("pdftotext"))
        GTEST_SKIP() << "no LibreOffice or poppler-utils";
    forms::testing::qtApp();
    struct Case
    {
        const char* name;
        std::function<void(xl::Worksheet&)> setup;
        int morePages; // than the table's own
    };
    const std::vector<Case> cases = {
        {"table_alone", [](xl::Worksheet&) {}, 0},
        {"mark_in_hidden_iv",
         [](xl::Worksheet& s) {
             s.Range("IV1").setValue(3.0);
             s.Columns("IV").setHidden(true);
         },
         0},
        {"stray_value_below", [](xl::Worksheet& s) { s.Range("A5000").setValue("备注"); }, 1},
        {"borders_and_fill_only",
         [](xl::Worksheet& s) {
             s.Range("M200:P210").Borders().setLineStyle(1);
             s.Range("A400:D410").Interior().setColorIndex(6);
         },
         0},
    };
    QTemporaryDir dir;
    PrintingOffice o;
    std::string files;
    int tablePages = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        o.xl.Workbooks().Add();
        while (o.xl.ActiveWorkbook().Worksheets().Count() > 1)
            o.xl.ActiveWorkbook().Worksheets(2L).Delete();
        auto s = o.xl.ActiveSheet();
        s.Range("A1:D100").setValue("明细"); // as wide as LibreOffice prints it with its fonts
        s.PageSetup().setRightFooter("第&P页  共&N页");
        k.setup(s);
        s.PrintOut();
        const std::string pdf = o.host->lastPdf().toStdString();
        const int pages = pdfPages(pdf);
        if (!tablePages) tablePages = pages;
        ASSERT_GE(tablePages, 2);
        EXPECT_EQ(pages, tablePages + k.morePages);
        std::string text = run("pdftotext '" + pdf + "' -").text;
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        for (int page = 1; page <= pages; ++page)
            EXPECT_NE(text.find("第" + std::to_string(page) + "页共" + std::to_string(pages) + "页"),
                      std::string::npos)
                << page << "\n"
                << text;

        const calc::Sheet& sheet = o.app->activeWorkbook()->model().activeSheet();
        windows::PrintPreview preview({&o.app->activeWorkbook()->model(), &sheet, sheet.pageSetup(), "Book"},
                                      "Book");
        EXPECT_EQ(preview.pageCount(), pages) << "the preview";

        const std::string path = dir.filePath(k.name).toStdString() + ".xlsx";
        o.xl.ActiveWorkbook().SaveAs(path);
        files += " '" + path + "'";
    }
    const std::string dirPath = dir.path().toStdString();
    const Output converted = printedByLibreOffice(dirPath, files);
    ASSERT_EQ(converted.status, 0) << converted.text;
    for (const auto& k : cases)
        EXPECT_EQ(pdfPages(dirPath + "/lo/" + k.name + ".pdf"), tablePages + k.morePages) << k.name;
}

TEST(Printing, PreviewShowsThePagesAndReturnsWhenClosed)
{
    forms::testing::qtApp();
    PrintingOffice o;
    o.xl.Workbooks().Add();
    auto s = o.xl.ActiveSheet();
    fillTable(s);
    const int expected = calc::paginate(o.app->activeWorkbook()->model().activeSheet()).pageCount();
    int shown = -1;
    std::string title;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<windows::PrintPreview*>(QApplication::activeModalWidget());
        if (!dialog || dialog->drawnPages().empty()) return;
        shown = dialog->pageCount();
        title = dialog->windowTitle().toStdString();
        dialog->close();
    });
    poll.start();
    s.PrintPreview();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(title, "Book1 - Sheet1");
}

TEST(Printing, PreviewDrawsThePagesInSightOnly)
{
    forms::testing::qtApp();
    PrintingOffice o;
    o.xl.Workbooks().Add();
    auto s = o.xl.ActiveSheet();
    s.Range("A1:D4000").setValue("明细");
    const calc::Sheet& sheet = o.app->activeWorkbook()->model().activeSheet();
    windows::PrintPreview preview({&o.app->activeWorkbook()->model(), &sheet, sheet.pageSetup(), "Book1"}, "Book1");
    ASSERT_GT(preview.pageCount(), 50);
    preview.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(preview.drawnPages().count(0)) << "the first page shows at once";
    EXPECT_LE(preview.drawnPages().size(), 2u) << "pages out of sight were drawn";
    QScrollBar* bar = preview.pagesArea().verticalScrollBar();
    bar->setValue(bar->maximum());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(preview.drawnPages().count(preview.pageCount() - 1)) << "the last page, once reached";
    EXPECT_LE(preview.drawnPages().size(), 4u);
}

TEST(OfficeDialogs, FileDialogsTakeTheCallersFiltersAndTitles)
{
    forms::testing::qtApp();
    using windows::QtOfficeDialogs;
    const auto open = QtOfficeDialogs::makeFileDialog(
        {"", "excel(*.xls), *.xls, 全部文件 (*.*), *.*", "选择项目表"}, false);
    // Qt reads the patterns from the last parentheses: a description that names them gives them once.
    EXPECT_EQ(open->nameFilters(), (QStringList{"excel (*.xls)", "全部文件 (*.*)"}));
    EXPECT_EQ(open->windowTitle().toStdString(), "选择项目表");
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);

    const auto save = QtOfficeDialogs::makeFileDialog(
        {"评估项目表1.xls", "Excel 文件 (*.xls;*.xlsx), *.xls;*.xlsx", ""}, true);
    EXPECT_EQ(save->nameFilters(), (QStringList{"Excel 文件 (*.xls *.xlsx)"}));
    EXPECT_EQ(save->windowTitle().toStdString(), "另存为");
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite)) << "the object model asks itself";

    const auto replace = QtOfficeDialogs::makeReplaceBox("/home/u/项目.xlsx");
    EXPECT_TRUE(replace->text().contains("/home/u/项目.xlsx"));
    EXPECT_EQ(static_cast<QAbstractButton*>(replace->defaultButton()), replace->button(QMessageBox::No));
    EXPECT_EQ(replace->button(QMessageBox::Cancel)->text().toStdString(), "取消");

    const auto links = QtOfficeDialogs::makeUpdateLinksBox("汇总.xlsx");
    EXPECT_EQ(links->text().toStdString(), office::kUpdateLinksQuestion);
    EXPECT_EQ(links->button(QMessageBox::Yes)->text().toStdString(), "是(&Y)");
    EXPECT_EQ(links->button(QMessageBox::No)->text().toStdString(), "否(&N)");
    EXPECT_EQ(links->button(QMessageBox::Cancel), nullptr);

    const auto notice = QtOfficeDialogs::makeNoticeBox("客户.xlsx", "此工作簿中的以下内容在保存时不会保留：图表工作表“图表1”。");
    EXPECT_EQ(notice->windowTitle().toStdString(), "客户.xlsx");
    EXPECT_EQ(notice->text().toStdString(), "此工作簿中的以下内容在保存时不会保留：图表工作表“图表1”。");
    EXPECT_EQ(notice->button(QMessageBox::Ok)->text().toStdString(), "确定");
    EXPECT_EQ(notice->button(QMessageBox::Cancel), nullptr);
}

// The first printed page of a job, a point a pixel.
// One blank sheet in an office of its own, and a print job of it as it stands.
struct OneSheet
{
    excel::Office office;
    xl::Application x{office.create()};
    xl::Worksheet s = (x.Workbooks().Add(), x.ActiveSheet());
    calc::Workbook& model() { return office.instances().front()->activeWorkbook()->model(); }
    windows::SheetPrint job()
    {
        calc::Workbook& m = model();
        return {&m, &m.activeSheet(), m.activeSheet().pageSetup(), "Book1"};
    }
};

static QImage firstPage(const windows::SheetPrint& job, int index = 0)
{
    const auto layout = calc::paginate(*job.sheet, job.setup);
    QImage page(static_cast<int>(layout.paperWidth), static_cast<int>(layout.paperHeight), QImage::Format_RGB32);
    QPainter p(&page);
    p.scale(0.1, 0.1);
    windows::paintPage(p, job, layout, index);
    p.end();
    return page;
}

TEST(Printing, BlackAndWhiteLeavesFillsAndColoursOut)
{
    forms::testing::qtApp();
    OneSheet one;
    auto& s = one.s;
    s.Range("A1:C3").setValue("x");
    s.Range("A1:C3").Interior().setColorIndex(3); // red
    s.Range("A1:C3").Interior().setPattern(1);
    for (bool mono : {false, true}) {
        windows::SheetPrint job = one.job();
        job.setup.blackAndWhite = mono;
        const QImage page = firstPage(job);
        const QColor inside = page.pixelColor(static_cast<int>(job.setup.leftMargin) + 40,
                                              static_cast<int>(job.setup.topMargin) + 20);
        EXPECT_EQ(inside == QColor(Qt::red), !mono) << mono;
    }
}

// A workbook another program wrote, with its own palette: indexed colours print as that palette
// gives them, the system's background colour as the desktop's, a shaded pattern in both its colours.
TEST(Printing, FillsOfAnotherProgramsFileShowTheirOwnColours)
{
    forms::testing::qtApp();
    QTemporaryDir dir;
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    struct Case
    {
        const char* name;
        ooxml::Fill fill;
        std::set<QRgb> shown;
    };
    const auto indexed = [](int i) { return ooxml::Color{ooxml::Color::Kind::Indexed, "", i, 0}; };
    const Case cases[] = {
        {"palette grey", {"solid", indexed(9), {}, {}}, {qRgb(0xD3, 0xD3, 0xD3)}},
        {"system background", {"solid", indexed(65), indexed(64), {}}, {window.rgb()}},
        {"light up in palette red",
         {"lightUp", indexed(10), {}, {}},
         {qRgb(0xDD, 0x08, 0x06), qRgb(0xFF, 0xFF, 0xFF)}},
    };
    std::string colors = "<colors><indexedColors>";
    for (int i = 0; i < 64; ++i)
        colors += i == 9    ? "<rgbColor rgb=\"FFD3D3D3\"/>"
                  : i == 10 ? "<rgbColor rgb=\"FFDD0806\"/>"
                            : "<rgbColor rgb=\"FF000000\"/>";
    colors += "</indexedColors></colors>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ooxml::Workbook file;
        file.styles.colorsXml = colors;
        file.styles.fills.push_back(c.fill);
        file.styles.cellXfs.push_back(ooxml::CellFormat{});
        file.styles.cellXfs.back().fillId = 2;
        file.sheets.emplace_back();
        file.sheets.back().name = "S";
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= 3; ++col)
                file.sheets.back().cell(row, col).style = 1;
        file.sheets.back().cell(3, 3).value = Variant(std::string("x")); // a page that shows nothing is not printed
        const std::string path = dir.filePath("theirs.xlsx").toStdString();
        ooxml::saveWorkbook(file, path);
        const auto loaded = files::loadWorkbookFile(path, std::make_shared<calc::FormulaHooks>());
        const calc::Sheet& sheet = loaded.book->sheetAt(0);
        const windows::SheetPrint job{loaded.book.get(), &sheet, sheet.pageSetup(), "theirs.xlsx"};
        const QImage page = firstPage(job);
        std::set<QRgb> seen;
        const int x0 = static_cast<int>(job.setup.leftMargin) + 60,
                  y0 = static_cast<int>(job.setup.topMargin) + 18;
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                seen.insert(page.pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(seen, c.shown);
    }
}

TEST(Printing, HeaderTextScalesWithTheZoom)
{
    // A header keeps its place over the rows left for it only when it shrinks with the cells.
    forms::testing::qtApp();
    OneSheet one;
    auto& s = one.s;
    s.Range("A1").setValue("x");
    auto inkHeight = [&](int zoom) {
        windows::SheetPrint job = one.job();
        job.setup.zoom = zoom;
        job.setup.topMargin = 144;
        job.setup.headerMargin = 36;
        job.setup.centerHeader = "&40页眉";
        const QImage page = firstPage(job);
        int rows = 0;
        for (int y = 0; y < 144; ++y)
            for (int x0 = 0; x0 < page.width(); ++x0)
                if (qGray(page.pixel(x0, y)) < 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const int full = inkHeight(100), half = inkHeight(50);
    ASSERT_GT(full, 10);
    EXPECT_NEAR(half, full / 2.0, full * 0.15) << full;
}

TEST(Printing, HeaderLinesAreAsHighAsTheirFont)
{
    // Three empty 12-point lines, then a 9-point one, hanging from the header margin: the text
    // ends within 68 + 36 + 9 points (and a little for the glyphs), above the table at 127.
    forms::testing::qtApp();
    OneSheet one;
    auto& s = one.s;
    s.Range("A1").setValue("x");
    windows::SheetPrint job = one.job();
    job.setup.topMargin = 127;
    job.setup.headerMargin = 68;
    job.setup.leftHeader = "\n\n\n&\"宋体,常规\"&9被评估单位：";
    const QImage page = firstPage(job);
    int lowest = -1;
    for (int y = 0; y < 127; ++y)
        for (int x0 = 0; x0 < page.width(); ++x0)
            if (qGray(page.pixel(x0, y)) < 128) lowest = y;
    EXPECT_GT(lowest, 68 + 36) << "below the empty lines";
    EXPECT_LE(lowest, 68 + 36 + 9 + 2) << "not a line lower";
}

TEST(Printing, PrintTitlesKeepTheLineUnderThemOnLaterPages)
{
    // The headings' bottom line is kept as the first data row's top border, as the templates do:
    // on page 2 the headings stand over row 40, and the line must still close them.
    forms::testing::qtApp();
    OneSheet one;
    auto& s = one.s;
    s.Range("A1:C1").setValue("项目");
    s.Range("A2:C2").setValue("数据");
    s.Range("A2:C2").Borders(8).setLineStyle(1); // the line under the headings
    for (int row = 2; row <= 60; ++row)
        s.Range("A" + std::to_string(row) + ":C" + std::to_string(row)).Borders(9).setLineStyle(1);
    s.Range("A2:C60").setValue("数据");
    auto ps = s.PageSetup();
    ps.setPrintArea("$A$2:$C$60");
    ps.setPrintTitleRows("$1:$1");
    s.HPageBreaks().Add(s.Range("A40"));
    calc::Workbook& model = one.model();
    // as a saved file may hold them: each line kept on one of its two rows alone
    calc::StyleRewriter noTop(model.styles(), [](calc::Style& st) { st.borders.top = {}; });
    calc::restyle(model.activeSheet(), calc::Range{40, 1, 40, 3}, noTop);
    calc::StyleRewriter noBottom(model.styles(), [](calc::Style& st) { st.borders.bottom = {}; });
    calc::restyle(model.activeSheet(), calc::Range{1, 1, 1, 3}, noBottom);
    windows::SheetPrint job = one.job();
    ASSERT_GE(calc::paginate(model.activeSheet(), job.setup).pageCount(), 2);
    const double below = job.setup.topMargin + calc::rowPoints(model.activeSheet(), 1);
    for (int page : {0, 1}) {
        const QImage image = firstPage(job, page);
        bool line = false;
        for (int y = static_cast<int>(below) - 2; y <= static_cast<int>(below) + 2; ++y)
            line = line || qGray(image.pixel(static_cast<int>(job.setup.leftMargin) + 20, y)) < 128;
        EXPECT_TRUE(line) << "page " << page + 1;
    }
}
