#include "office/host/windows/sheet_painter.h"

#include "office/automation/numfmt.h"
#include "office/excel/range.h"
#include "office/files/carried.h"
#include "office/files/style_map.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace office::windows {

namespace {

using calc::CellPos;

// Fallback faces for the CJK text of a font the machine lacks (宋体, 黑体 …).
QStringList fallbackFamilies(const std::string& name)
{
    const bool serif = name == "宋体" || name == "新宋体" || name == "仿宋" || name == "仿宋_GB2312" ||
                       name == "楷体" || name == "楷体_GB2312" || name == "Times New Roman";
    QStringList families = cjkFamilies();
    if (serif && families.size() > 1 && families[1] == "Noto Serif CJK SC") families.swapItemsAt(0, 1);
    families.prepend(QString::fromStdString(name));
    return families;
}

const calc::Style& styleOf(const calc::Workbook& wb, const calc::Sheet& sheet, CellPos p)
{
    return wb.styles().get(sheet.styleAt(p));
}

struct Box
{
    QRectF rect;
    bool valid = false;
};

// Where an area lies on the strips: the union of its rows and columns that are drawn.
Box boxOf(const SheetPaint& paint, const calc::Range& area)
{
    auto span = [](const std::vector<Strip>& strips, int first,
                   int last) -> std::optional<std::pair<double, double>> {
        auto lo = std::lower_bound(strips.begin(), strips.end(), first,
                                   [](const Strip& s, int i) { return s.index < i; });
        if (lo == strips.end() || lo->index > last) return std::nullopt;
        auto hi = lo;
        while (hi + 1 != strips.end() && (hi + 1)->index <= last)
            ++hi;
        return std::pair{lo->start, hi->start + hi->size};
    };
    const auto r = span(paint.rows, area.row1, area.row2);
    const auto c = span(paint.cols, area.col1, area.col2);
    if (!r || !c) return {};
    return {QRectF(QPointF(c->first, r->first), QPointF(c->second, r->second)), true};
}

QPen linePen(const calc::BorderLine& line, double unitsPerPoint, bool black, const files::Palette* palette)
{
    double points = 0.75;
    Qt::PenStyle style = Qt::SolidLine;
    switch (line.weight) {
    case calc::BorderWeight::Hairline:
        points = 0.5;
        break;
    case calc::BorderWeight::Thin:
        points = 0.75;
        break;
    case calc::BorderWeight::Medium:
        points = 1.5;
        break;
    case calc::BorderWeight::Thick:
        points = 2.25;
        break;
    }
    switch (line.style) {
    case calc::LineStyle::Dash:
        style = Qt::DashLine;
        break;
    case calc::LineStyle::Dot:
        style = Qt::DotLine;
        break;
    case calc::LineStyle::DashDot:
    case calc::LineStyle::SlantDashDot:
        style = Qt::DashDotLine;
        break;
    case calc::LineStyle::DashDotDot:
        style = Qt::DashDotDotLine;
        break;
    default:
        break;
    }
    QPen pen(black ? QColor(Qt::black) : paletteColor(line.colorIndex, Qt::black, line.given, palette));
    pen.setWidthF(std::max(1.0, points * unitsPerPoint));
    pen.setStyle(style);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// The Qt brush nearest to a shaded pattern.
Qt::BrushStyle brushOf(calc::Pattern pattern)
{
    using P = calc::Pattern;
    switch (pattern) {
    case P::Gray75:
    case P::SemiGray75:
        return Qt::Dense3Pattern;
    case P::Gray50:
    case P::Checker:
        return Qt::Dense4Pattern;
    case P::Gray25:
        return Qt::Dense5Pattern;
    case P::Gray16:
        return Qt::Dense6Pattern;
    case P::Gray8:
        return Qt::Dense7Pattern;
    case P::Horizontal:
    case P::LightHorizontal:
        return Qt::HorPattern;
    case P::Vertical:
    case P::LightVertical:
        return Qt::VerPattern;
    case P::Down:
    case P::LightDown:
        return Qt::FDiagPattern;
    case P::Up:
    case P::LightUp:
        return Qt::BDiagPattern;
    case P::Grid:
        return Qt::CrossPattern;
    case P::CrissCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// A cell's interior: its colour, and a shaded pattern over it in the pattern's colour.
void fillCell(QPainter& p, const QRectF& r, const calc::Fill& fill, const files::Palette* palette)
{
    if (fill.pattern == calc::Pattern::None) return;
    if (fill.colorIndex != calc::kColorNone)
        p.fillRect(r, paletteColor(fill.colorIndex, Qt::white, fill.given, palette));
    if (fill.pattern == calc::Pattern::Solid) return;
    p.fillRect(r, QBrush(paletteColor(fill.patternColorIndex, Qt::black, fill.givenPattern, palette),
                         brushOf(fill.pattern)));
}

void drawLine(QPainter& p, const calc::BorderLine& line, QPointF a, QPointF b, double unitsPerPoint,
              bool black, const files::Palette* palette)
{
    if (!line.present()) return;
    const QPen pen = linePen(line, unitsPerPoint, black, palette);
    p.setPen(pen);
    if (line.style == calc::LineStyle::Double) {
        const bool horizontal = a.y() == b.y();
        const QPointF off = horizontal ? QPointF(0, pen.widthF()) : QPointF(pen.widthF(), 0);
        p.drawLine(a - off, b - off);
        p.drawLine(a + off, b + off);
        return;
    }
    p.drawLine(a, b);
}

bool isNumeric(const Variant& v)
{
    return v.isNumber() || v.isDate();
}

// The horizontal alignment a cell's value takes.
Qt::Alignment horizontal(const calc::Alignment& a, const Variant& v)
{
    switch (a.horizontal) {
    case calc::HAlign::Left:
        return Qt::AlignLeft;
    case calc::HAlign::Right:
        return Qt::AlignRight;
    case calc::HAlign::Center:
    case calc::HAlign::CenterAcrossSelection:
    case calc::HAlign::Distributed:
        return Qt::AlignHCenter;
    case calc::HAlign::Justify:
        return Qt::AlignJustify;
    default:
        break;
    }
    if (isNumeric(v)) return Qt::AlignRight;
    if (v.isBoolean() || v.isError()) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

Qt::Alignment vertical(const calc::Alignment& a)
{
    switch (a.vertical) {
    case calc::VAlign::Top:
        return Qt::AlignTop;
    case calc::VAlign::Bottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignVCenter;
    }
}

bool blank(const calc::Sheet& sheet, CellPos p)
{
    const calc::Cell* c = sheet.cell(p);
    return !c || !c->hasContent() || (c->value.isString() && c->value.string().empty());
}

// The fonts of one drawing, by format: making a font and its metrics is the costly part of a cell.
struct FontCache
{
    std::unordered_map<calc::StyleId, std::pair<QFont, QFontMetricsF>> fonts;
    const std::pair<QFont, QFontMetricsF>& get(QPainter& p, const SheetPaint& paint, calc::StyleId id,
                                               const calc::Font& f)
    {
        auto it = fonts.find(id);
        if (it == fonts.end()) {
            QFont font = cellFont(f, paint.unitsPerPoint);
            it = fonts.emplace(id, std::pair{font, QFontMetricsF(font, p.device())}).first;
        }
        return it->second;
    }
};

void drawText(QPainter& p, const SheetPaint& paint, FontCache& cache, CellPos pos, QRectF cellRect,
              std::size_t colIndex, bool merged, const files::Palette* palette)
{
    const calc::Workbook& wb = *paint.workbook;
    const calc::Sheet& sheet = *paint.sheet;
    const QString text = displayText(wb, sheet, pos, paint.displayZeros);
    if (text.isEmpty()) return;
    const calc::Style& style = styleOf(wb, sheet, pos);
    const Variant value = excel::cellValue(wb, sheet, pos);
    const auto& cached = cache.get(p, paint, sheet.styleAt(pos), style.font);
    QFont font = cached.first;
    const double pad = 2 * paint.unitsPerPoint * 0.75;
    const double indent = style.alignment.indent * 9 * paint.unitsPerPoint;
    QRectF inner =
        cellRect.adjusted(pad + (style.alignment.horizontal == calc::HAlign::Left ? indent : 0), 0,
                          -pad - (style.alignment.horizontal == calc::HAlign::Right ? indent : 0), 0);
    Qt::Alignment align = horizontal(style.alignment, value) | vertical(style.alignment);
    QString shown = text;
    QFontMetricsF metrics = cached.second;
    const bool wrap = style.alignment.wrapText;

    if (!wrap && metrics.horizontalAdvance(shown) > inner.width()) {
        if (style.alignment.shrinkToFit) {
            const double factor = inner.width() / metrics.horizontalAdvance(shown);
            font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * factor))));
            metrics = QFontMetricsF(font, p.device());
        } else if (isNumeric(value)) {
            // a number that does not fit shows as #### rather than cut
            const int n =
                std::max(1, static_cast<int>(inner.width() / std::max(1.0, metrics.horizontalAdvance('#'))));
            shown = QString(n, '#');
        } else if (!merged) {
            // text flows into empty neighbours on the side it is aligned from
            const double need = metrics.horizontalAdvance(shown) + 2 * pad;
            if (align & Qt::AlignLeft)
                for (std::size_t c = colIndex + 1; c < paint.cols.size() && inner.width() + 2 * pad < need;
                     ++c) {
                    const CellPos next{pos.row, paint.cols[c].index};
                    if (!blank(sheet, next) || sheet.mergeAt(next)) break;
                    inner.setRight(paint.cols[c].start + paint.cols[c].size - pad);
                }
            else if (align & Qt::AlignRight)
                for (std::size_t c = colIndex; c-- > 0 && inner.width() + 2 * pad < need;) {
                    const CellPos next{pos.row, paint.cols[c].index};
                    if (!blank(sheet, next) || sheet.mergeAt(next)) break;
                    inner.setLeft(paint.cols[c].start + pad);
                }
        }
    }
    p.setFont(font);
    p.setPen(paint.blackAndWhite
                 ? QColor(Qt::black)
                 : paletteColor(style.font.colorIndex, Qt::black, style.font.given, palette));
    p.save();
    p.setClipRect(inner.adjusted(-pad, 0, pad, 0), Qt::IntersectClip);
    if (wrap) {
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(inner, shown, option);
    } else {
        // one line: placed by hand, the painter's quickest way to draw text
        const double width = metrics.horizontalAdvance(shown);
        const double x = (align & Qt::AlignRight)     ? inner.right() - width
                         : (align & Qt::AlignHCenter) ? inner.center().x() - width / 2
                                                      : inner.left();
        const double y = (align & Qt::AlignTop) ? inner.top() + metrics.ascent()
                         : (align & Qt::AlignBottom)
                             ? inner.bottom() - metrics.descent()
                             : inner.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        p.drawText(QPointF(x, y), shown);
    }
    p.restore();
}

} // namespace

const QStringList& cjkFamilies()
{
    static const QStringList families = [] {
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const char* f :
             {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"})
            if (installed.contains(f)) found << f;
        return found;
    }();
    return families;
}

QColor paletteColor(int colorIndex, QColor automatic, const calc::GivenColor& given,
                    const files::Palette* palette)
{
    switch (files::systemColorOf(colorIndex, given)) {
    case files::SystemColor::Foreground:
        return QGuiApplication::palette().color(QPalette::Text);
    case files::SystemColor::Background:
        return QGuiApplication::palette().color(QPalette::Base);
    case files::SystemColor::None:
        break;
    }
    if (colorIndex < 1 || colorIndex > 56) return automatic;
    return QColor::fromRgb(static_cast<QRgb>(files::shownRgb(colorIndex, given, palette)));
}

QFont cellFont(const calc::Font& f, double unitsPerPoint)
{
    QFont font;
    font.setFamilies(fallbackFamilies(f.name));
    // Cells hold Chinese, Latin and digits, which need no shaping. Shaped, a CJK face draws the
    // digits of a Latin run ("SB-010-0") with glyphs its character map does not reach, and the PDF
    // writer, which tells a glyph's character through that map alone, left them out of the text
    // layer; drawn from the character map, every glyph keeps its character.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * unitsPerPoint))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline != calc::Underline::None);
    font.setStrikeOut(f.strikethrough);
    return font;
}

QString displayText(const calc::Workbook& wb, const calc::Sheet& sheet, calc::CellPos pos, bool displayZeros)
{
    const calc::Cell* cell = sheet.cell(pos);
    if (!cell || !cell->hasContent()) return {};
    const Variant value = excel::cellValue(wb, sheet, pos);
    if (!displayZeros && isNumeric(value) && value.number() == 0) return {};
    return QString::fromStdString(numfmt::format(value, wb.styles().get(sheet.styleAt(pos)).numberFormat));
}

void bringUpToDate(const calc::Workbook& wb, const calc::Sheet& sheet, const calc::Range& area)
{
    wb.hooks().refresh(wb, sheet.id(), area);
}

void paintCells(QPainter& p, const SheetPaint& paint)
{
    if (paint.rows.empty() || paint.cols.empty()) return;
    const calc::Workbook& wb = *paint.workbook;
    const calc::Sheet& sheet = *paint.sheet;
    const double u = paint.unitsPerPoint;
    const calc::Range drawn{paint.rows.front().index, paint.cols.front().index, paint.rows.back().index,
                            paint.cols.back().index};
    // results of formulas are calculated when read: what is drawn is what Range.Value reads
    bringUpToDate(wb, sheet, drawn);
    const QRectF whole(QPointF(paint.cols.front().start, paint.rows.front().start),
                       QPointF(paint.cols.back().start + paint.cols.back().size,
                               paint.rows.back().start + paint.rows.back().size));

    p.save();
    p.fillRect(whole, Qt::white);
    if (paint.gridlines) {
        p.setPen(QPen(QColor(0xd0, 0xd7, 0xe5), 0));
        for (const Strip& r : paint.rows)
            p.drawLine(QPointF(whole.left(), r.start + r.size), QPointF(whole.right(), r.start + r.size));
        for (const Strip& c : paint.cols)
            p.drawLine(QPointF(c.start + c.size, whole.top()), QPointF(c.start + c.size, whole.bottom()));
    }

    // fills of single cells
    const files::Palette* palette = files::paletteOf(wb);
    if (!paint.blackAndWhite)
        for (const Strip& r : paint.rows)
            for (const Strip& c : paint.cols)
                fillCell(p, QRectF(c.start, r.start, c.size, r.size),
                         styleOf(wb, sheet, {r.index, c.index}).fill, palette);

    FontCache fonts;
    // merged areas: one background, one text
    std::vector<calc::Range> merges;
    for (const calc::Range& m : sheet.merges())
        if (m.intersects(drawn)) merges.push_back(m);
    for (const calc::Range& m : merges) {
        const Box box = boxOf(paint, m);
        if (!box.valid) continue;
        const QRectF inside = box.rect.adjusted(0, 0, -1, -1);
        p.fillRect(inside, Qt::white);
        if (!paint.blackAndWhite) fillCell(p, inside, styleOf(wb, sheet, m.topLeft()).fill, palette);
        drawText(p, paint, fonts, m.topLeft(), box.rect, 0, true, palette);
    }

    // texts of the other cells, row by row
    for (const Strip& r : paint.rows) {
        for (std::size_t ci = 0; ci < paint.cols.size(); ++ci) {
            const Strip& c = paint.cols[ci];
            const CellPos pos{r.index, c.index};
            if (blank(sheet, pos)) continue;
            if (std::any_of(merges.begin(), merges.end(),
                            [&](const calc::Range& m) { return m.contains(pos); }))
                continue;
            drawText(p, paint, fonts, pos, QRectF(c.start, r.start, c.size, r.size), ci, false, palette);
        }
    }

    // borders: each cell draws its own edges; inside a merged area only the area's outline
    for (std::size_t ri = 0; ri < paint.rows.size(); ++ri) {
        const Strip& r = paint.rows[ri];
        // Where the rows drawn jump (print titles above a later page, hidden rows), an edge that
        // the sheet keeps on the neighbouring row is drawn too: the headings' bottom line is
        // often the first data row's top border, and the headings would run into the page's rows.
        const bool jumpAbove = ri > 0 && r.index > 1 && paint.rows[ri - 1].index != r.index - 1;
        const bool jumpBelow =
            ri + 1 < paint.rows.size() && r.index < calc::kMaxRows && paint.rows[ri + 1].index != r.index + 1;
        for (const Strip& c : paint.cols) {
            const CellPos pos{r.index, c.index};
            calc::Borders b = styleOf(wb, sheet, pos).borders;
            if (jumpAbove && !b.top.present())
                b.top = styleOf(wb, sheet, {r.index - 1, c.index}).borders.bottom;
            if (jumpBelow && !b.bottom.present())
                b.bottom = styleOf(wb, sheet, {r.index + 1, c.index}).borders.top;
            if (!b.left.present() && !b.right.present() && !b.top.present() && !b.bottom.present()) continue;
            const auto merge = std::find_if(merges.begin(), merges.end(),
                                            [&](const calc::Range& m) { return m.contains(pos); });
            const QRectF cr(c.start, r.start, c.size, r.size);
            const bool inMerge = merge != merges.end();
            if (!inMerge || pos.col == merge->col1)
                drawLine(p, b.left, cr.topLeft(), cr.bottomLeft(), u, paint.blackAndWhite, palette);
            if (!inMerge || pos.col == merge->col2)
                drawLine(p, b.right, cr.topRight(), cr.bottomRight(), u, paint.blackAndWhite, palette);
            if (!inMerge || pos.row == merge->row1)
                drawLine(p, b.top, cr.topLeft(), cr.topRight(), u, paint.blackAndWhite, palette);
            if (!inMerge || pos.row == merge->row2)
                drawLine(p, b.bottom, cr.bottomLeft(), cr.bottomRight(), u, paint.blackAndWhite, palette);
        }
    }
    p.restore();
}

} // namespace office::windows
