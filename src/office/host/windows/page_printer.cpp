/*
 * Draws a sheet's printed pages from the pagination that calc::paginate returns. paintPage lays
 * each page out as strips of rows and columns, with print titles first. It centres the block and
 * clips it to the margins for paintCells, then draws the six header and footer sections.
 * printSheet and writePdf both paginate, give the device a zero-margin page of the sheet's paper,
 * and loop through paintAll, which scales the painter from tenths of a point to device units.
 * writePdf builds the PDF in memory and rewrites its text map so that copied text matches the
 * drawn characters; only then does it save.
 */
#include "office/host/windows/page_printer.h"

#include "office/host/windows/pdf_text.h"
#include "office/host/windows/sheet_painter.h"

#include <QBuffer>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace office::windows {

namespace {

// The baseline's depth below a line's top, in em, used for every header and footer line whatever
// face is actually drawn.
constexpr double kAscentEm = 0.86;

// Concatenates the spans in order, giving each index a strip that starts where the previous one
// ended. Hidden rows or columns (size 0) get no strip and take no space. Example: rows 1–2 at
// 15pt, scale 1 and start 720 give (1, 720, 150) and (2, 870, 150).
std::vector<Strip> strips(const std::vector<std::pair<int, int>>& spans, const calc::Sheet& sheet, bool rows,
                          double start, double scale)
{
    std::vector<Strip> out;
    double at = start;
    for (const auto& [first, last] : spans)
        for (int i = first; i <= last; ++i) {
            const double size =
                (rows ? calc::rowPoints(sheet, i) : calc::columnPoints(sheet, i)) * scale * kUnitsPerPoint;
            if (size <= 0) continue;
            out.push_back({i, at, size});
            at += size;
        }
    return out;
}

double extent(const std::vector<Strip>& s)
{
    // The distance from the first strip's start to the last strip's end; for the example above,
    // 870 + 150 − 720 = 300.
    return s.empty() ? 0 : s.back().start + s.back().size - s.front().start;
}

// One header or footer section, drawn from its left, centre or right anchor. Line feeds start new
// lines: a header's lines hang from its margin downwards, a footer's stand on its margin. An empty
// line is as high as the font in force where it is. The text scales with the page's zoom, as the
// cells do, so that a header keeps its place over the rows left empty for it.
void paintSection(QPainter& p, const std::string& codes, const calc::HeaderFooterContext& cx,
                  const calc::Font& base, double scale, double x, double y, Qt::Alignment align, bool footer)
{
    struct Piece
    {
        QString text;
        QFont font;
    };
    struct Line
    {
        std::vector<Piece> pieces;
        double ascent = 0, height = 0, width = 0;
    };
    const auto runs = calc::expandHeaderFooter(codes, cx);
    if (runs.empty()) return;
    // Starts with one line so that the first run's text has a line to join.
    std::vector<Line> lines(1);
    for (const auto& run : runs) {
        // Each run starts from the workbook's default font; name and size change only when the run
        // gives them, but bold, italic and underline always come from the run.
        calc::Font f = base;
        if (!run.fontName.empty()) f.name = run.fontName;
        if (run.size > 0) f.size = run.size;
        f.bold = run.bold;
        f.italic = run.italic;
        f.underline = run.underline ? calc::Underline::Single : calc::Underline::None;
        const QFont font = cellFont(f, kUnitsPerPoint * scale);
        const QFontMetricsF m(font, p.device());
        // lines as high as the faces the sheets were laid out with (宋体: one em, its baseline
        // at 0.86 em), not as the fallback face: Noto CJK's lines are 1.45 em, and a header's
        // third line would land on the table below it
        const double em = f.size * kUnitsPerPoint * scale;
        // Only a part after a line feed opens a new line, so a run with no line feed continues the
        // previous run's last line.
        const QStringList parts = QString::fromStdString(run.text).split('\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) lines.emplace_back();
            Line& line = lines.back();
            // An empty part still raises the line to this run's em, which is how an empty line
            // gets the height of its font.
            line.ascent = std::max(line.ascent, kAscentEm * em);
            line.height = std::max(line.height, em);
            if (parts[i].isEmpty()) continue;
            line.pieces.push_back({parts[i], font});
            line.width += m.horizontalAdvance(parts[i]);
        }
    }
    double total = 0;
    for (const Line& line : lines)
        total += line.height;
    // A footer's block is lifted by its total height so that its last line stands on the margin;
    // two 10pt lines at scale 1 put the top 200 units above fy.
    double top = footer ? y - total : y;
    p.setPen(Qt::black);
    for (const Line& line : lines) {
        double left = align == Qt::AlignLeft    ? x
                      : align == Qt::AlignRight ? x - line.width
                                                : x - line.width / 2;
        for (const Piece& piece : line.pieces) {
            p.setFont(piece.font);
            p.drawText(QPointF(left, top + line.ascent), piece.text);
            left += QFontMetricsF(piece.font, p.device()).horizontalAdvance(piece.text);
        }
        top += line.height;
    }
}

QPageLayout pageLayoutOf(const calc::PageLayout& layout)
{
    // QPageSize is given the short side first, and the orientation comes from whether the paper is
    // wider than high. For example, 842×595 becomes a 595×842 Landscape page. Margins are zero
    // because paintPage draws the margins itself.
    const double w = std::min(layout.paperWidth, layout.paperHeight);
    const double h = std::max(layout.paperWidth, layout.paperHeight);
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point),
                       layout.paperWidth > layout.paperHeight ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The text the pages print: their cells as shown, and the header and footer codes with what they
// name.
QString drawnText(const SheetPrint& job, const calc::PageLayout& layout)
{
    const calc::Sheet& sheet = *job.sheet;
    const calc::PageSetup& ps = job.setup;
    // The header and footer codes go in raw, and every page adds its cells again. This text only
    // collects characters, so repeats do no harm.
    QString text = QString::fromStdString(sheet.name() + job.fileName + ps.leftHeader + ps.centerHeader +
                                          ps.rightHeader + ps.leftFooter + ps.centerFooter + ps.rightFooter);
    auto add = [&](const calc::Range& area) {
        sheet.cells().forCells(area, [&](calc::CellPos pos, const calc::Cell&) {
            text += displayText(*job.workbook, sheet, pos, sheet.view().displayZeros);
        });
    };
    for (const calc::PrintedPage& page : layout.pages) {
        add(page.area);
        // Title rows are taken across the columns of the page they print on, as paintPage draws
        // them.
        if (page.titleRows)
            add({page.titleRows->first, page.area.col1, page.titleRows->second, page.area.col2});
        if (page.titleCols)
            add({page.area.row1, page.titleCols->first, page.area.row2, page.titleCols->second});
    }
    return text;
}

bool paintAll(QPagedPaintDevice& device, QPainter& p, const SheetPrint& job, const calc::PageLayout& layout,
              const PageProgress& progress)
{
    // Device dots per painter unit; at 600 dpi that is 600 / 72 / 10 ≈ 0.83.
    const double toDevice = device.logicalDpiX() / 72.0 / kUnitsPerPoint;
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (progress && !progress(i, layout.pageCount())) return false;
        // The first page exists once the painter has begun, so only later pages need newPage.
        if (i > 0 && !device.newPage()) return false;
        // The save and restore keep the scale from compounding from one page to the next.
        p.save();
        p.scale(toDevice, toDevice);
        paintPage(p, job, layout, i);
        p.restore();
    }
    return true;
}

} // namespace

void paintPage(QPainter& p, const SheetPrint& job, const calc::PageLayout& layout, int index)
{
    const calc::PrintedPage& page = layout.pages.at(static_cast<std::size_t>(index));
    const calc::PageSetup& ps = job.setup;
    const calc::Sheet& sheet = *job.sheet;
    const double u = kUnitsPerPoint;

    // Title spans come first so that titles print above and to the left of the page's area.
    std::vector<std::pair<int, int>> rowSpans, colSpans;
    if (page.titleRows) rowSpans.push_back(*page.titleRows);
    rowSpans.push_back({page.area.row1, page.area.row2});
    if (page.titleCols) colSpans.push_back(*page.titleCols);
    colSpans.push_back({page.area.col1, page.area.col2});

    SheetPaint paint;
    paint.workbook = job.workbook;
    paint.sheet = &sheet;
    paint.unitsPerPoint = u * layout.scale;
    paint.gridlines = ps.printGridlines;
    paint.blackAndWhite = ps.blackAndWhite;
    paint.displayZeros = sheet.view().displayZeros;
    // These are where the block starts before centring; the clip below keeps these margins even
    // when the block moves.
    double left = ps.leftMargin * u;
    double top = ps.topMargin * u;
    paint.rows = strips(rowSpans, sheet, true, top, layout.scale);
    paint.cols = strips(colSpans, sheet, false, left, layout.scale);
    // centring moves the whole block
    const double frameW = (layout.paperWidth - ps.leftMargin - ps.rightMargin) * u;
    const double frameH = (layout.paperHeight - ps.topMargin - ps.bottomMargin) * u;
    // The offset is half the spare room, and never negative, so a block wider than the frame stays
    // at the margin. For example, a frame of 5000 units and columns of 3000 give dx = 1000.
    const double dx = ps.centerHorizontally ? std::max(0.0, (frameW - extent(paint.cols)) / 2) : 0;
    const double dy = ps.centerVertically ? std::max(0.0, (frameH - extent(paint.rows)) / 2) : 0;
    for (auto& s : paint.cols)
        s.start += dx;
    for (auto& s : paint.rows)
        s.start += dy;

    p.save();
    p.fillRect(QRectF(0, 0, layout.paperWidth * u, layout.paperHeight * u), Qt::white);
    // cells never spill into the margins
    p.setClipRect(QRectF(left, top, frameW, frameH));
    paintCells(p, paint);
    // Restoring drops the clip, so headers and footers can draw inside the margins.
    p.restore();

    calc::HeaderFooterContext cx;
    cx.page = page.number;
    cx.pages = layout.pageCount();
    cx.sheetName = sheet.name();
    cx.fileName = job.fileName;
    // The date and time come from the job, so every page of one job shows the same moment.
    cx.date = job.when.date().toString("yyyy/M/d").toStdString();
    cx.time = job.when.time().toString("H:mm").toStdString();
    const calc::Font base = job.workbook->styles().get(calc::kDefaultStyle).font;
    // The centre anchor is the paper's centre, not the centre of the frame between the margins.
    const double l = ps.leftMargin * u, r = (layout.paperWidth - ps.rightMargin) * u,
                 c = layout.paperWidth * u / 2;
    const double hy = ps.headerMargin * u, fy = (layout.paperHeight - ps.footerMargin) * u;
    paintSection(p, ps.leftHeader, cx, base, layout.scale, l, hy, Qt::AlignLeft, false);
    paintSection(p, ps.centerHeader, cx, base, layout.scale, c, hy, Qt::AlignHCenter, false);
    paintSection(p, ps.rightHeader, cx, base, layout.scale, r, hy, Qt::AlignRight, false);
    paintSection(p, ps.leftFooter, cx, base, layout.scale, l, fy, Qt::AlignLeft, true);
    paintSection(p, ps.centerFooter, cx, base, layout.scale, c, fy, Qt::AlignHCenter, true);
    paintSection(p, ps.rightFooter, cx, base, layout.scale, r, fy, Qt::AlignRight, true);
}

bool printSheet(QPrinter& printer, const SheetPrint& job, const PageProgress& progress)
{
    const calc::PageLayout layout = calc::paginate(*job.sheet, job.setup);
    if (layout.pages.empty()) return false;
    // With a full page, the painter's origin is the paper's corner, which is what paintPage's
    // coordinates assume.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(layout));
    QPainter p;
    if (!p.begin(&printer)) return false;
    const bool done = paintAll(printer, p, job, layout, progress);
    // A job that was stopped, or whose newPage failed, is aborted rather than sent with part of
    // its pages.
    if (!done) printer.abort();
    p.end();
    return done;
}

bool writePdf(const SheetPrint& job, const QString& path, const PageProgress& progress)
{
    const calc::PageLayout layout = calc::paginate(*job.sheet, job.setup);
    if (layout.pages.empty()) return false;
    // The PDF is built in memory so that its text map can be rewritten before anything reaches the
    // disk.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        pdf.setPageLayout(pageLayoutOf(layout));
        pdf.setTitle(QString::fromStdString(job.fileName + " - " + job.sheet->name()));
        QPainter p;
        if (!p.begin(&pdf)) return false;
        const bool done = paintAll(pdf, p, job, layout, progress);
        p.end();
        if (!done) return false;
    }
    // searching and copying the page's text finds what the cells show
    static const auto layerCharacters = textLayerCharacters(cjkFamilies());
    auto characters = layerCharacters;
    for (const auto& [named, drawn] : drawnCharacters(cjkFamilies(), drawnText(job, layout)))
        characters[named] = drawn;
    mendTextLayer(bytes, characters);
    QSaveFile file(path);
    // QSaveFile replaces the path only when every byte was written and the commit succeeds;
    // otherwise the file at path stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace office::windows
