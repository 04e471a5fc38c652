#include "office/calc/address.h"
#include "templates/columns.h"
#include "templates/detail_table.h"
#include "templates/sheet_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace templates {

namespace {

constexpr const char* kFontCode = "&\"宋体,常规\"&9";
constexpr double kCm = 72 / 2.54;
constexpr double kA4Long = 841.89, kA4Short = 595.28;
constexpr double kMinBottomMargin = 2 * kCm;
// Between the bottom margin and the footer margin. LibreOffice grows a footer whose text fits
// this room to the height its font draws, about 7 points more, and the page body shrinks by as
// much; a footer whose two 9-point lines do not fit keeps the room as it is, as the office does.
constexpr double kFooterRoom = 0.6 * kCm;
constexpr double kBodyFontSize = 9, kNarrowedFontSize = 8;

double printableWidth(const calc::PageSetup& ps)
{
    const bool landscape = ps.orientation == calc::Orientation::Landscape;
    return (landscape ? kA4Long : kA4Short) - ps.leftMargin - ps.rightMargin;
}

// A column of w characters at 10 pixels a character and 5 of padding, in points.
double estimatedColumnPoints(double chars)
{
    return (chars * 10 + 5) * 0.75;
}

// The factor by which the widths of a table too wide for the smallest zoom are narrowed, 1 for
// the others.
double narrowing(const TableLayout& layout, double printable)
{
    double chars = 0, padding = 0;
    for (const auto& c : layout.columns) {
        chars += c.format.width;
        padding += estimatedColumnPoints(0);
    }
    const double room = printable * 100 / kMinTableZoom;
    const double perChar = estimatedColumnPoints(1) - estimatedColumnPoints(0);
    return std::min(1.0, (room - padding) / (chars * perChar));
}

std::string sumAbove(int rows)
{
    return "=SUM(R[-" + std::to_string(rows) + "]C:R[-1]C)";
}

// The label cells of a total, provision, net or subtotal row: A merged up to the column before the
// first summed column, which always covers B and C, so B and C of these rows stay empty.
int labelLastColumn(const TableEntry& e, int lastCol)
{
    int first = lastCol + 1;
    for (char c : e.M)
        first = std::min(first, columnOf(std::string_view(&c, 1)));
    return std::max(3, first - 1);
}

void writeDataRowFormulas(SheetWriter& w, const TableEntry& e, const TableLayout& layout, int first, int last)
{
    for (const auto& c : layout.columns) {
        if (c.formula == ColumnFormula::None) continue;
        const auto text = dataRowFormula(e, c);
        for (int row = first; row <= last; ++row)
            w.r1c1({row, c.col}, text, office::Variant(""));
    }
}

void writeLabelRow(SheetWriter& w, int row, int labelEnd, std::string_view label)
{
    w.text({row, 1}, label);
    w.merge(calc::Range{row, 1, row, labelEnd});
    w.format(calc::Range{row, 1, row, labelEnd}, [](calc::Style& s) {
        s.alignment.horizontal = calc::HAlign::Center;
        s.font.bold = true;
    });
}

// Sums of M over the rows above, and the rate formula kept as in the data rows.
void writeSumRow(SheetWriter& w, const TableEntry& e, const TableLayout& layout, int row, int rowsAbove)
{
    for (char c : e.M)
        w.r1c1({row, columnOf(std::string_view(&c, 1))}, sumAbove(rowsAbove), office::Variant(0.0));
    for (const auto& c : layout.columns)
        if (c.formula == ColumnFormula::Rate) w.r1c1({row, c.col}, dataRowFormula(e, c), office::Variant(""));
}

void writeProvisionRows(SheetWriter& w, const TableEntry& e, const TableLayout& layout, int totalRow,
                        int labelEnd)
{
    const int book = columnOf(e.book), appraised = columnOf(e.appraised);
    const int lessRow = totalRow + 1, netRow = totalRow + 2;
    const auto k = std::to_string(e.provision.provisionRow);
    writeLabelRow(w, lessRow, labelEnd, e.provision.label);
    w.formula({lessRow, book}, "=资产减值准备!C" + k, calc::Notation::A1, office::Variant(0.0));
    w.formula({lessRow, appraised}, "=资产减值准备!D" + k, calc::Notation::A1, office::Variant(0.0));
    writeLabelRow(w, netRow, labelEnd, kNetLabel);
    w.r1c1({netRow, book}, "=R[-2]C-R[-1]C", office::Variant(0.0));
    w.r1c1({netRow, appraised}, "=R[-2]C-R[-1]C", office::Variant(0.0));
    for (const auto& c : layout.columns)
        if (c.formula == ColumnFormula::Rate)
            w.r1c1({netRow, c.col}, dataRowFormula(e, c), office::Variant(""));
}

void writeHeadings(SheetWriter& w, const TableLayout& layout)
{
    const int last = layout.lastCol();
    for (const auto& c : layout.columns) {
        if (const auto* g = layout.groupOf(c.col)) {
            if (g->first == c.col) {
                w.text({6, c.col}, g->label);
                if (g->last > g->first) w.merge(calc::Range{6, g->first, 6, g->last});
            }
            w.text({7, c.col}, c.heading);
        } else {
            w.text({6, c.col}, c.heading);
            w.merge(calc::Range{6, c.col, 7, c.col});
        }
    }
    w.format(calc::Range{6, 1, 7, last}, headingStyle);
    w.grid(calc::Range{6, 1, 7, last});
}

// Formats of one band of data-like rows: each column's number format and alignment, the body
// font, and the lock: input columns up to AA and the last column are open.
void formatBodyRows(SheetWriter& w, const TableEntry& e, const TableLayout& layout, int first, int last,
                    double fontSize)
{
    const int lastCol = layout.lastCol();
    const int openThrough = e.AA.empty() ? lastCol : columnOf(e.AA);
    const int lastColumn = columnOf(e.L);
    for (const auto& c : layout.columns) {
        const bool open = c.col <= openThrough || c.col == lastColumn;
        w.format(calc::Range{first, c.col, last, c.col}, [&](calc::Style& s) {
            bodyFont(s);
            s.font.size = fontSize;
            s.numberFormat = std::string(c.format.numberFormat);
            s.alignment.horizontal = c.format.align;
            s.alignment.vertical = calc::VAlign::Center;
            // Amounts of a large enterprise (and their totals), quantities and numbers print as
            // digits in the narrowed columns: what does not fit shrinks, in every suite, rather
            // than show as ###. Codes (accounts, certificate numbers, models: the Text columns, and
            // a vehicle's name with its model) must print whole and shrink too. Names keep their
            // size (and flow into empty neighbours).
            s.alignment.shrinkToFit = c.format.numberFormat != calc::kGeneralFormat ||
                                      c.heading.find("规格型号") != std::string::npos;
            s.locked = !open;
        });
    }
}

} // namespace

void setTablePageSetup(calc::Sheet& sheet, std::string_view tableNo, bool landscape)
{
    auto& ps = sheet.pageSetup();
    const std::string font = kFontCode;
    ps.orientation = landscape ? calc::Orientation::Landscape : calc::Orientation::Portrait;
    ps.paperSize = calc::kPaperA4;
    // Centimetres in points: 1 cm left and right, 2.1 top, 2 bottom, header 2.4 (the page header
    // prints over the empty rows 3–5), footer 1.2.
    constexpr double cm = 72 / 2.54;
    ps.leftMargin = ps.rightMargin = 1 * cm;
    ps.topMargin = 2.1 * cm;
    ps.bottomMargin = 2 * cm;
    ps.headerMargin = 2.4 * cm;
    ps.footerMargin = 1.2 * cm;
    ps.leftHeader = "\n\n\n" + font + "被评估单位：\n";
    ps.centerHeader = "&10\n\n" + font + "评估基准日：";
    ps.rightHeader = font + "\n\n" + std::string(tableNo) + "\n共&N页,第&P页\n金额单位：人民币元";
    ps.leftFooter = font + "被评估单位填表人：\n填表日期：";
    ps.centerFooter = font + "评估人员：";
    ps.rightFooter = font + "第&P页  共&N页";
    ps.centerHorizontally = true;
    ps.centerVertically = false;
    ps.printQuality = 300;
    ps.titleRows = std::pair{2, 7};
    ps.zoom = 100;
}

void keepOwnPartyLines(calc::Sheet& sheet, std::string_view tableNo)
{
    auto& ps = sheet.pageSetup();
    ps.leftHeader.clear();
    ps.centerHeader.clear();
    ps.leftFooter.clear();
    ps.centerFooter.clear();
    ps.rightHeader = std::string(kFontCode) + std::string(tableNo);
    // Above the title row (the top margin is 2.1 cm), where it covers none of the sheet's lines.
    ps.headerMargin = 1 * kCm;
}

void writeOwnPartyLines(calc::Workbook& wb, calc::Sheet& sheet, const TableEntry& e, int lastCol)
{
    SheetWriter w(wb, sheet);
    w.formula("A3", "=参数!G5&参数!H5", calc::Notation::A1, office::Variant(""));
    w.formula("A4", "=参数!G6&TEXT(参数!H6,\"yyyy年m月d日\")", calc::Notation::A1, office::Variant(""));
    // Right-aligned, the unit flows left over the empty cells and stays inside the print.
    w.text({5, lastCol}, "金额单位：人民币元");
    w.format(calc::Range::cell(5, lastCol),
             [](calc::Style& s) { s.alignment.horizontal = calc::HAlign::Right; });
    keepOwnPartyLines(sheet, e.tableNo);
}

void fitToOnePage(calc::Sheet& sheet)
{
    auto& ps = sheet.pageSetup();
    ps.zoom.reset();
    ps.fitToPagesWide = 1;
    ps.fitToPagesTall = 1;
}

int zoomForWidth(const calc::Sheet& sheet, int lastCol)
{
    double width = 0;
    for (int c = 1; c <= lastCol; ++c)
        width += estimatedColumnPoints(sheet.columnWidth(c));
    return std::clamp(static_cast<int>(std::floor(printableWidth(sheet.pageSetup()) / width * 100)), 10, 100);
}

int fitTablePage(calc::Sheet& sheet, int lastCol)
{
    auto& ps = sheet.pageSetup();
    double titles = 0;
    for (int r = 2; r <= 7; ++r)
        titles += sheet.rowHeight(r);
    // A manual break ends every table page, so a page need only fit its sheet of paper: the
    // tallest is an earlier page with its subtotal row, 26 rows of 15.25 points (the last page's
    // rows, total and extra rows included, are lower), and one row more of room leaves every
    // suite its own measure of rows.
    const double page = (DetailGeometry::kPageRows + 2) * height::kEarlierPage;
    const double room = kA4Short - ps.topMargin - kMinBottomMargin;
    const int zoom =
        std::min(zoomForWidth(sheet, lastCol), static_cast<int>(std::floor(room / (titles + page) * 100)));
    ps.zoom = zoom;
    ps.bottomMargin = kMinBottomMargin;
    ps.footerMargin = ps.bottomMargin - kFooterRoom;
    return zoom;
}

void buildDetailTable(calc::Workbook& wb, calc::Sheet& sheet, const TableEntry& e,
                      const DetailOptions& options)
{
    const TableLayout layout = layoutOf(e);
    const int lastCol = layout.lastCol();
    if (lastCol == 0 || columnOf(e.L) != lastCol)
        throw std::invalid_argument(std::string(e.tab) + ": the last column does not match the headings");
    const DetailGeometry g = geometryOf(e);
    const int labelEnd = labelLastColumn(e, lastCol);
    SheetWriter w(wb, sheet);
    setTablePageSetup(sheet, e.tableNo, true);

    // A table too wide for the smallest zoom gets narrower columns, and a smaller font to fit them.
    const double narrowed = narrowing(layout, printableWidth(sheet.pageSetup()));
    const double fontSize = narrowed < 1 ? kNarrowedFontSize : kBodyFontSize;
    for (const auto& c : layout.columns)
        w.width(c.col, std::floor(c.format.width * narrowed * 4) / 4);

    // Row 1: the system cells the paging commands read.
    w.r1c1({1, 1}, "=ROW(R[" + std::to_string(g.totalRow() - 1) + "]C)",
           office::Variant(double(g.totalRow())));
    w.number({1, 2}, e.pages);
    w.formula("R1", "=IF(Q1=TRUE,A1-2,A1-1)", calc::Notation::A1, office::Variant(double(g.totalRow() - 1)));
    w.formula("S1", "=IF(R1=TRUE,A1-2,A1-1)", calc::Notation::A1, office::Variant(double(g.totalRow() - 1)));
    if (options.assetMarks)
        w.formula("IV1", "=COUNTIF(IV8:IV30000,\"√\")", calc::Notation::A1, office::Variant(0.0));
    w.hideRows(1, 1);

    // Title and headings.
    w.text({2, 1}, e.title);
    w.merge(calc::Range{2, 1, 2, lastCol});
    w.format(calc::Range{2, 1, 2, lastCol}, titleStyle);
    writeHeadings(w, layout);

    // Pages, total and extra rows, spare page and model row share the body formats.
    formatBodyRows(w, e, layout, DetailGeometry::kFirstDataRow, g.modelRow(), fontSize);
    writeDataRowFormulas(w, e, layout, DetailGeometry::kFirstDataRow, g.lastDataRow());
    writeDataRowFormulas(w, e, layout, g.spareFirst(), g.spareLast());

    writeLabelRow(w, g.totalRow(), labelEnd, kTotalLabel);
    writeSumRow(w, e, layout, g.totalRow(), DetailGeometry::kPageRows * g.pages);
    if (e.provision.present()) writeProvisionRows(w, e, layout, g.totalRow(), labelEnd);
    writeLabelRow(w, g.modelRow(), labelEnd, kSubtotalLabel);
    writeSumRow(w, e, layout, g.modelRow(), DetailGeometry::kPageRows);
    for (int row : {g.totalRow(), g.modelRow()})
        w.locked(calc::Range{row, 1, row, lastCol}, true);
    if (g.extraRows > 0) w.locked(calc::Range{g.totalRow() + 1, 1, g.lastPrintedRow(), lastCol}, true);

    w.grid(calc::Range{DetailGeometry::kFirstDataRow, 1, g.modelRow(), lastCol});

    // Heights: the pages before the last, then the last page with its total (and extra) rows.
    w.rowHeight(2, 2, height::kTitle);
    w.rowHeight(3, 5, height::kHeaderSpace);
    w.rowHeight(6, 7, height::kHeading);
    // narrowed columns wrap their own labels under a group onto two lines
    if (narrowed < 1) w.rowHeight(7, 7, height::kTwoLineHeading);
    const int lastPageFirst = g.pageFirst(g.pages);
    if (lastPageFirst > DetailGeometry::kFirstDataRow)
        w.rowHeight(DetailGeometry::kFirstDataRow, lastPageFirst - 1, height::kEarlierPage);
    const double last = g.extraRows > 0 ? height::kLastPageWithExtraRows : height::kLastPage;
    w.rowHeight(lastPageFirst, g.lastPrintedRow(), last);
    w.rowHeight(g.spareFirst(), g.spareLast(), height::kSpare);
    w.rowHeight(g.modelRow(), g.modelRow(), height::kSubtotal);
    w.hideRows(g.spareFirst(), g.modelRow());

    sheet.pageSetup().printArea = {
        calc::Range{DetailGeometry::kFirstDataRow, 1, g.lastPrintedRow(), lastCol}};
    for (int p = 2; p <= g.pages; ++p)
        sheet.addRowBreak(g.pageFirst(p));
    fitTablePage(sheet, lastCol);
    if (options.partyLines) writeOwnPartyLines(wb, sheet, e, lastCol);

    auto& view = sheet.view();
    view.displayGridlines = false;
    view.displayZeros = false;
    view.selection = {calc::Range::cell(8, 1)};
    view.activeCell = {8, 1};

    protectWithOptions(sheet);
}

} // namespace templates
