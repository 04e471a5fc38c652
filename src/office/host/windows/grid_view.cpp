/*
 * Shows the active sheet of a workbook as a scrollable grid and turns mouse, key and menu input
 * into selections and edits. measure builds the pixel offsets of every row and column; these map
 * pixels to cells both ways and size the scroll bars, and refresh re-measures and repaints only
 * when the Picture of what is in sight has changed. The selection lives in the sheet's own view
 * (selection, active cell, top-left), while anchor_ and anchorEnd_ are kept here as the fixed and
 * moving corners for Shift extension. Key moves go through step, which skips hidden rows and
 * columns and cells protection forbids, and land, which selects and scrolls. Every change goes
 * through edit, which activates the workbook, runs an automation call on a range, reports any
 * exception through onRefused_ and refreshes.
 */
#include "office/host/windows/grid_view.h"

#include "office/automation/error.h"
#include "office/automation/vb.h"
#include "office/calc/cell_edits.h"
#include "office/calc/errors.h"
#include "office/calc/pagination.h"
#include "office/excel/application.h"
#include "office/excel/handles.h"
#include "office/excel/range.h"
#include "office/excel/worksheet.h"
#include "office/host/windows/clipboard_text.h"
#include "office/host/windows/sheet_painter.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace office::windows {

namespace {

using calc::CellPos;
using calc::kMaxCols;
using calc::kMaxRows;

// The rectangle spanned by two corners given in any order; e.g. (5,3) and (2,7) give rows 2 to 5,
// columns 3 to 7.
calc::Range spanOf(CellPos a, CellPos b)
{
    return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}

// A selection takes in every merged area it touches, as the grid cannot show half of one.
calc::Range withMerges(const calc::Sheet& sheet, calc::Range r)
{
    // Repeats until a whole pass adds nothing, because growing to take in one merge can make the
    // range touch another: A1 touching merge A1:B2 grows to A1:B2, which then touches C2:D2 and
    // grows to A1:D2.
    for (bool grown = true; grown;) {
        grown = false;
        for (const calc::Range& m : sheet.merges())
            if (m.intersects(r) && !r.contains(m)) {
                r = {std::min(r.row1, m.row1), std::min(r.col1, m.col1), std::max(r.row2, m.row2),
                     std::max(r.col2, m.col2)};
                grown = true;
            }
    }
    return r;
}

} // namespace

// The editor is a child of the viewport and stays hidden until an edit starts; the event filter
// routes its Enter, Tab and Escape keys to eventFilter. measure runs here so the offset tables
// exist before any geometry lookup.
GridView::GridView(std::shared_ptr<excel::Workbook> book, QWidget* parent)
    : QAbstractScrollArea(parent), book_(std::move(book)), editor_(new QLineEdit(viewport()))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    editor_->hide();
    editor_->setFrame(false);
    editor_->installEventFilter(this);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    measure();
}

calc::Sheet& GridView::sheet() const
{
    return book_->model().activeSheet();
}

// Pixels per point at the sheet's zoom; at 96 logical DPI and zoom 100 this is 96 / 72 = 1.333,
// and at zoom 50 it is 0.667.
double GridView::unitsPerPoint() const
{
    return logicalDpiY() / 72.0 * sheet().view().zoom / 100.0;
}

// Builds the offset tables: rowTop_[r] is the pixel top of row r and rowTop_[r + 1] its bottom,
// with index 1 at zero; colLeft_ is laid out the same way for columns. Each size is rounded on its
// own, so every offset is a whole pixel.
void GridView::measure()
{
    const calc::Sheet& s = sheet();
    const double u = unitsPerPoint();
    rowTop_.assign(kMaxRows + 2, 0);
    colLeft_.assign(kMaxCols + 2, 0);
    // heights first (the default, then the rows that have properties), then their running sum:
    // one pass over the stored rows rather than a look-up per row
    const double standard = std::round(s.defaultRowHeight() * u);
    // Before the running sum, slot r + 1 holds the height of row r, and slot 1 stays 0 as the top
    // of row 1.
    std::fill(rowTop_.begin() + 2, rowTop_.end(), standard);
    // Hidden rows get height 0, so they take no pixels and no pixel ever maps to them.
    for (const auto& row : s.cells().rows())
        rowTop_[row.index + 1] =
            row.props.hidden ? 0 : std::round(row.props.height.value_or(s.defaultRowHeight()) * u);
    // Running sum: heights 20, 0, 15 for rows 1 to 3 give tops 0, 20, 20, 35, so hidden row 2
    // starts and ends at 20.
    for (int r = 1; r <= kMaxRows; ++r)
        rowTop_[r + 1] += rowTop_[r];
    // Column lefts are summed as they are computed, one width per column from columnPoints.
    for (int c = 1; c <= kMaxCols; ++c)
        colLeft_[c + 1] = colLeft_[c] + std::round(calc::columnPoints(s, c) * u);
    updateScrollBars();
}

// An exception thrown by any handler stops here and goes to onRefused_ instead of passing through
// Qt's event loop; the event then counts as handled.
bool GridView::event(QEvent* event)
{
    try {
        // Tab and Shift+Tab move the active cell: Qt would pass the focus on to the next widget
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                keyPressEvent(key);
                return true;
            }
        }
        return QAbstractScrollArea::event(event);
    } catch (const std::exception& e) {
        if (onRefused_) onRefused_(e.what());
    }
    return true;
}

// Viewport events (paint, mouse) are guarded the same way as in event().
bool GridView::viewportEvent(QEvent* event)
{
    try {
        return QAbstractScrollArea::viewportEvent(event);
    } catch (const std::exception& e) {
        if (onRefused_) onRefused_(e.what());
    }
    return true;
}

void GridView::refresh()
{
    // Nothing happens while the workbook is closed or the application's screen updating is off, so
    // the grid stays as it was until updating is back on.
    if (!book_->isOpen() || !book_->application().screenUpdating()) return;
    // Measured on every call, since a command may have changed heights, widths or zoom.
    measure();
    // each sheet keeps its own scroll position (the view's top-left cell)
    const calc::Sheet& s = sheet();
    // The scroll position is read from the sheet only when the sheet shown changes; otherwise the
    // user's own scrolling stands.
    if (s.id() != shownSheet_) {
        shownSheet_ = s.id();
        // taken first: moving one scroll bar writes the view's top left cell back
        const calc::CellPos saved = s.view().topLeft;
        horizontalScrollBar()->setValue(static_cast<int>(colLeft_[saved.col]));
        verticalScrollBar()->setValue(static_cast<int>(rowTop_[saved.row]));
    }
    // The editor follows its cell when rows or columns above or left of it changed size.
    if (editing()) placeEditor();
    // the timer syncs often; only a change of what is in sight repaints
    Picture now = picture();
    if (now != shown_) {
        shown_ = std::move(now);
        viewport()->update();
    }
}

// Cells in sight come from the scroll values and the viewport size, then widen to any merged area
// crossing them, but by at most 100 rows or columns; e.g. a merge A1:Z5000 seen at rows 1 to 30
// draws rows 1 to 130.
calc::Range GridView::drawnRange() const
{
    const calc::Sheet& s = sheet();
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    const QSize size = viewport()->size();
    const calc::Range sight{rowAtY(sy), colAtX(sx), rowAtY(sy + size.height()), colAtX(sx + size.width())};
    // a huge merged area widens the drawing by a bounded margin only
    constexpr int kMargin = 100;
    calc::Range drawn = sight;
    for (const calc::Range& m : s.merges())
        if (m.intersects(sight))
            drawn = {std::max(std::min(drawn.row1, m.row1), sight.row1 - kMargin),
                     std::max(std::min(drawn.col1, m.col1), sight.col1 - kMargin),
                     std::min(std::max(drawn.row2, m.row2), sight.row2 + kMargin),
                     std::min(std::max(drawn.col2, m.col2), sight.col2 + kMargin)};
    return drawn;
}

// A snapshot of everything the drawing depends on (sheet, view state, offsets, values and styles
// in the drawn range, merges), compared in refresh to decide whether to repaint.
GridView::Picture GridView::picture() const
{
    const calc::Sheet& s = sheet();
    Picture p;
    p.sheet = s.id();
    p.view = s.view();
    p.drawn = drawnRange();
    // Offsets from row1 up to row2 + 1, so the bottom edge of the last drawn row is included.
    p.rowTops.assign(rowTop_.begin() + p.drawn.row1, rowTop_.begin() + p.drawn.row2 + 2);
    p.colLefts.assign(colLeft_.begin() + p.drawn.col1, colLeft_.begin() + p.drawn.col2 + 2);
    // a result that changed since it was last read must count as a change of the picture
    bringUpToDate(book_->model(), s, p.drawn);
    // Values are taken row by row; an empty cell gives an empty Variant with its style, so a style
    // change on an empty cell also counts as a change.
    for (int r = p.drawn.row1; r <= p.drawn.row2; ++r)
        for (int c = p.drawn.col1; c <= p.drawn.col2; ++c) {
            const calc::Cell* cell = s.cell({r, c});
            p.cells.emplace_back(cell ? cell->value : Variant(), s.styleAt({r, c}));
        }
    for (const calc::Range& m : s.merges())
        if (m.intersects(p.drawn)) p.merges.push_back(m);
    return p;
}

// The range lets the last row's bottom reach the viewport's bottom, with the header height added
// back because the header covers part of the viewport; one page step is one viewport.
void GridView::updateScrollBars()
{
    const QSize area = viewport()->size();
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(rowTop_[kMaxRows + 1]) - area.height() + headerHeight_));
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(colLeft_[kMaxCols + 1]) - area.width() + headerWidth_));
    horizontalScrollBar()->setPageStep(area.width());
}

// Binary search for the last row whose top is at or below y, which passes over zero-height hidden
// rows; e.g. with tops 0, 20, 20, 35, y = 20 gives row 3. Values before the first row or past the
// last clamp to 1 or kMaxRows.
int GridView::rowAtY(double y) const
{
    auto it = std::upper_bound(rowTop_.begin() + 1, rowTop_.end(), y);
    return std::clamp(static_cast<int>(it - rowTop_.begin()) - 1, 1, kMaxRows);
}

// Same search over the column lefts.
int GridView::colAtX(double x) const
{
    auto it = std::upper_bound(colLeft_.begin() + 1, colLeft_.end(), x);
    return std::clamp(static_cast<int>(it - colLeft_.begin()) - 1, 1, kMaxCols);
}

// Points on the headers give no cell; any other point becomes sheet pixels by removing the header
// and adding the scroll.
std::optional<CellPos> GridView::cellAt(QPoint p) const
{
    if (p.x() < headerWidth_ || p.y() < headerHeight_) return std::nullopt;
    return CellPos{rowAtY(p.y() - headerHeight_ + verticalScrollBar()->value()),
                   colAtX(p.x() - headerWidth_ + horizontalScrollBar()->value())};
}

// For a cell inside a merged area the rectangle covers the whole area; it is in viewport
// coordinates and may lie outside the viewport.
QRect GridView::cellRect(CellPos pos) const
{
    calc::Range area = calc::Range::cell(pos);
    if (auto m = sheet().mergeAt(pos)) area = *m;
    const double x = headerWidth_ + colLeft_[area.col1] - horizontalScrollBar()->value();
    const double y = headerHeight_ + rowTop_[area.row1] - verticalScrollBar()->value();
    return QRect(static_cast<int>(x), static_cast<int>(y),
                 static_cast<int>(colLeft_[area.col2 + 1] - colLeft_[area.col1]),
                 static_cast<int>(rowTop_[area.row2 + 1] - rowTop_[area.row1]));
}

// Writes the selection into the sheet's own view, so commands and the painter read the same state;
// only one range is ever stored.
void GridView::select(const calc::Range& area, CellPos active)
{
    // where the user selects is the active workbook, as commands will read it
    book_->application().activate(book_);
    auto& view = sheet().view();
    view.selection = {area};
    view.activeCell = active;
    if (onChanged_) onChanged_();
    viewport()->update();
}

// The anchor and far corner are the range as given, while the selection shown grows to merges and
// the view scrolls to its top left.
void GridView::goTo(const calc::Range& area)
{
    anchor_ = area.topLeft();
    anchorEnd_ = {area.row2, area.col2};
    select(withMerges(sheet(), area), area.topLeft());
    scrollTo(area.topLeft());
}

// Runs the automation Application's Calculate or CalculateFull through edit, so a failure reaches
// onRefused_ and the grid refreshes afterwards.
void GridView::calculate(bool full)
{
    edit([&] {
        const xl::Application app(book_->application().self());
        full ? app.CalculateFull() : app.Calculate();
    });
}

namespace {

// The scroll value that brings the span [start, end) (pixels of the sheet) into sight in a view
// `size` long, scrolled to `value`: unchanged when it is in sight; the sheet's beginning when the
// span fits the view together with everything before it (the title rows of a form above its first
// cell); the span's beginning when it is longer than the view (a merged title wider than the
// window); else the least move.
int scrollFor(int start, int end, int size, int value)
{
    // E.g. a view 400 long at value 0 and span [900, 930): it is not in sight, 930 > 400, it fits
    // and starts after the value, so the result is 930 - 400 = 530, which puts the span at the
    // bottom.
    if (start >= value && end <= value + size) return value;
    if (end <= size) return 0;
    if (end - start > size || start < value) return start;
    return end - size;
}

} // namespace

// cellRect is in viewport pixels; adding back the scroll and removing the header gives sheet
// pixels for scrollFor, and the usable length is the viewport minus the header.
void GridView::scrollTo(CellPos pos)
{
    const QRect r = cellRect(pos);
    QScrollBar& v = *verticalScrollBar();
    QScrollBar& h = *horizontalScrollBar();
    const int top = r.top() - headerHeight_ + v.value();
    const int left = r.left() - headerWidth_ + h.value();
    v.setValue(scrollFor(top, top + r.height(), viewport()->height() - headerHeight_, v.value()));
    h.setValue(scrollFor(left, left + r.width(), viewport()->width() - headerWidth_, h.value()));
}

// The frame is drawn into a pixmap at the device pixel ratio; while screen updating is off, the
// old pixmap is shown again and redrawn only if the size changed.
void GridView::paintEvent(QPaintEvent*)
{
    if (!book_->isOpen()) return;
    const QSize size = viewport()->size();
    const bool frozen = !book_->application().screenUpdating();
    if (!frozen || frame_.size() != size * devicePixelRatioF()) {
        frame_ = QPixmap(size * devicePixelRatioF());
        frame_.setDevicePixelRatio(devicePixelRatioF());
        QPainter p(&frame_);
        paintFrame(p);
    }
    QPainter(viewport()).drawPixmap(0, 0, frame_);
}

void GridView::paintFrame(QPainter& p)
{
    const calc::Sheet& s = sheet();
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    const QSize size = viewport()->size();

    SheetPaint paint;
    paint.workbook = &book_->model();
    paint.sheet = &s;
    paint.unitsPerPoint = unitsPerPoint();
    paint.gridlines = s.view().displayGridlines;
    paint.displayZeros = s.view().displayZeros;
    // whole merged areas, so that one cut by the window's edge centres its text over all of it
    const calc::Range drawn = drawnRange();
    // Strips of zero size (hidden rows and columns) are left out; each start is in viewport
    // pixels, after the headers.
    for (int r = drawn.row1; r <= drawn.row2; ++r)
        if (rowTop_[r + 1] > rowTop_[r])
            paint.rows.push_back({r, headerHeight_ + rowTop_[r] - sy, rowTop_[r + 1] - rowTop_[r]});
    for (int c = drawn.col1; c <= drawn.col2; ++c)
        if (colLeft_[c + 1] > colLeft_[c])
            paint.cols.push_back({c, headerWidth_ + colLeft_[c] - sx, colLeft_[c + 1] - colLeft_[c]});

    p.fillRect(QRect(QPoint(), size), Qt::white);
    p.save();
    // Cells are clipped so they never draw over the header bands.
    p.setClipRect(headerWidth_, headerHeight_, size.width(), size.height());
    paintCells(p, paint);

    // the selection: a tint over the area, a frame round the active cell
    const auto& view = s.view();
    // a command may select one cell of a merged area: the grid shows the whole area selected
    const calc::Range sel =
        withMerges(s, view.selection.empty() ? calc::Range::cell(view.activeCell) : view.selection.front());
    const calc::Range activeArea = withMerges(s, calc::Range::cell(view.activeCell));
    // The right and bottom edges are the last pixel before the next column and row, hence the - 1.
    const QRect selRect(QPoint(headerWidth_ + static_cast<int>(colLeft_[sel.col1]) - sx,
                               headerHeight_ + static_cast<int>(rowTop_[sel.row1]) - sy),
                        QPoint(headerWidth_ + static_cast<int>(colLeft_[sel.col2 + 1]) - sx - 1,
                               headerHeight_ + static_cast<int>(rowTop_[sel.row2 + 1]) - sy - 1));
    // When the selection is just the active cell or its merged area, one frame is drawn and
    // nothing is tinted; otherwise the area is tinted and the active cell also gets a frame inside
    // it.
    if (sel != activeArea) p.fillRect(selRect, QColor(0x33, 0x66, 0xcc, 40));
    p.setPen(QPen(QColor(0x21, 0x73, 0x46), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(selRect);
    if (sel != activeArea) p.drawRect(cellRect(view.activeCell).adjusted(1, 1, -1, -1));
    p.restore();

    // headers
    const QColor headerFill(0xf0, 0xf0, 0xf0), headerSelected(0xd3, 0xd3, 0xd3), headerLine(0xb0, 0xb0, 0xb0);
    p.fillRect(0, 0, size.width(), headerHeight_, headerFill);
    p.fillRect(0, 0, headerWidth_, size.height(), headerFill);
    QFont font = this->font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setClipRect(headerWidth_, 0, size.width(), headerHeight_);
    // Headers of selected columns and rows are shaded; columns are labelled by columnLetters, rows
    // by their numbers.
    for (const Strip& c : paint.cols) {
        const QRectF r(c.start, 0, c.size, headerHeight_);
        if (c.index >= sel.col1 && c.index <= sel.col2) p.fillRect(r, headerSelected);
        p.setPen(headerLine);
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(calc::columnLetters(c.index)));
    }
    p.setClipRect(0, headerHeight_, headerWidth_, size.height());
    for (const Strip& r : paint.rows) {
        const QRectF rr(0, r.start, headerWidth_, r.size);
        if (r.index >= sel.row1 && r.index <= sel.row2) p.fillRect(rr, headerSelected);
        p.setPen(headerLine);
        p.drawLine(rr.bottomLeft(), rr.bottomRight());
        p.setPen(Qt::black);
        p.drawText(rr, Qt::AlignCenter, QString::number(r.index));
    }
    p.setClipping(false);
    p.setPen(headerLine);
    // Lines separating the headers from the cells, drawn after clipping is off so they span the
    // whole viewport.
    p.drawLine(0, headerHeight_ - 1, size.width(), headerHeight_ - 1);
    p.drawLine(headerWidth_ - 1, 0, headerWidth_ - 1, size.height());
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void GridView::scrollContentsBy(int, int)
{
    // Skipped when the active sheet is not yet the one shown: the scroll values still belong to
    // the previous sheet and would overwrite the new sheet's top left.
    if (book_->isOpen() && sheet().id() == shownSheet_)
        sheet().view().topLeft = {rowAtY(verticalScrollBar()->value()),
                                  colAtX(horizontalScrollBar()->value())};
    if (editing()) placeEditor();
    viewport()->update();
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !book_->isOpen()) return;
    // An open edit is committed first; if the value is refused, the click does nothing and the
    // editor keeps the focus.
    if (editing() && !commitEditing()) return;
    setFocus();
    const QPoint pt = event->position().toPoint();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const calc::SheetView& view = sheet().view();
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    // A click on the corner selects the whole sheet and leaves the active cell where it is.
    if (pt.x() < headerWidth_ && pt.y() < headerHeight_) {
        drag_ = Drag::None;
        select(calc::Range::sheet(), view.activeCell);
        return;
    }
    // A click on a column header selects whole columns, from the anchor's column when Shift is
    // held; the active cell goes to the first row in sight, in the starting column.
    if (pt.y() < headerHeight_) {
        const int col = colAtX(pt.x() - headerWidth_ + sx);
        const int from = extend ? anchor_.col : col;
        if (!extend) anchor_ = {rowAtY(sy), col};
        drag_ = Drag::Cols;
        select(calc::Range::cols(std::min(from, col), std::max(from, col)), {rowAtY(sy), from});
        return;
    }
    // A click on a row header selects whole rows in the same way, with the active cell in the
    // first column in sight.
    if (pt.x() < headerWidth_) {
        const int row = rowAtY(pt.y() - headerHeight_ + sy);
        const int from = extend ? anchor_.row : row;
        if (!extend) anchor_ = {row, colAtX(sx)};
        drag_ = Drag::Rows;
        select(calc::Range::rows(std::min(from, row), std::max(from, row)), {from, colAtX(sx)});
        return;
    }
    const auto cell = cellAt(pt);
    // Clicks on cells that the sheet's protection does not let be selected are ignored.
    if (!cell || !selectable(*cell)) return;
    drag_ = Drag::Cells;
    anchorEnd_ = *cell;
    // Shift extends from the anchor to the clicked cell and keeps the active cell; anchorEnd_
    // records the far corner for later Shift moves.
    if (extend) {
        select(withMerges(sheet(), spanOf(anchor_, *cell)), view.activeCell);
        return;
    }
    anchor_ = *cell;
    const calc::Range area = withMerges(sheet(), calc::Range::cell(*cell));
    select(area, area.topLeft());
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging extends from the anchor to the cell under the pointer, in the mode the press began;
    // points above or left of the cells count as the first row or column in sight.
    if (!(event->buttons() & Qt::LeftButton) || drag_ == Drag::None || !book_->isOpen()) return;
    const QPoint pt = event->position().toPoint();
    const CellPos at{rowAtY(std::max(0, pt.y() - headerHeight_) + verticalScrollBar()->value()),
                     colAtX(std::max(0, pt.x() - headerWidth_) + horizontalScrollBar()->value())};
    const CellPos active = sheet().view().activeCell;
    switch (drag_) {
    case Drag::Cells:
        anchorEnd_ = at;
        select(withMerges(sheet(), spanOf(anchor_, at)), active);
        break;
    case Drag::Rows:
        select(calc::Range::rows(std::min(anchor_.row, at.row), std::max(anchor_.row, at.row)), active);
        break;
    case Drag::Cols:
        select(calc::Range::cols(std::min(anchor_.col, at.col), std::max(anchor_.col, at.col)), active);
        break;
    case Drag::None:
        break;
    }
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Edits the active cell, which the press before a double click normally set; a double click on
    // the headers starts no edit.
    if (cellAt(event->position().toPoint())) startEditing({}, false);
}

bool GridView::selectable(CellPos pos) const
{
    const calc::Sheet& s = sheet();
    // Asks the sheet's protection whether a cell may be selected, given whether its style is
    // locked.
    return s.protection().maySelectCell(book_->model().styles().get(s.styleAt(pos)).locked);
}

bool GridView::onlyUnlockedSelectable() const
{
    const calc::SheetProtection& p = sheet().protection();
    // True only for a protected sheet that lets just unlocked cells be selected; Tab and Enter
    // then jump between unlocked cells instead of stepping.
    return p.isProtected() && p.selectable() == calc::Selectable::Unlocked;
}

// Moves one cell at a time, skipping hidden rows when moving vertically, hidden columns when
// moving horizontally, and, unless extending, cells that may not be selected. At the sheet's edge
// it returns from unchanged, so callers test to != from; e.g. from row 4 down with row 5 hidden
// gives row 6.
CellPos GridView::step(CellPos from, int dRow, int dCol, bool extend) const
{
    const calc::Sheet& s = sheet();
    CellPos to = from;
    for (;;) {
        const CellPos next{std::clamp(to.row + dRow, 1, kMaxRows), std::clamp(to.col + dCol, 1, kMaxCols)};
        if (next == to) return from; // the sheet's edge, and nothing to land on
        to = next;
        const bool hidden = (dRow && s.rowHidden(to.row)) || (dCol && s.columnHidden(to.col));
        if (!hidden && (extend || selectable(to))) return to;
    }
}

// Without extension, the anchor moves with the cell and the selection collapses to it or its
// merged area; with extension, only the far corner moves and the active cell stays.
void GridView::land(CellPos to, bool extend)
{
    const calc::Sheet& s = sheet();
    if (extend) {
        anchorEnd_ = to;
        select(withMerges(s, spanOf(anchor_, to)), s.view().activeCell);
    } else {
        anchor_ = anchorEnd_ = to;
        const calc::Range area = withMerges(s, calc::Range::cell(to));
        select(area, area.topLeft());
    }
    scrollTo(to);
}

void GridView::moveActive(int dRow, int dCol, bool extend)
{
    const calc::Sheet& s = sheet();
    // Shift moves the selection's far corner, while plain arrows move the active cell.
    CellPos from = extend ? anchorEnd_ : s.view().activeCell;
    if (!extend) {
        // step out of a merged area from its far edge
        if (auto m = s.mergeAt(from)) {
            if (dRow > 0) from.row = m->row2;
            if (dCol > 0) from.col = m->col2;
        }
    }
    const CellPos to = step(from, dRow, dCol, extend);
    if (to != from) land(to, extend);
}

// Visits each cell of the box from A1 to the used range's far corner (or to from, if that is
// further) once, in reading order or column order, wrapping round at either end and skipping from
// itself. E.g. in a 3-column box, from B2 forward along rows is index 4, and the next is C2.
std::optional<CellPos> GridView::nextUnlocked(CellPos from, bool alongRows, bool back) const
{
    // the cells with a format of their own bound the search
    const calc::Sheet& s = sheet();
    const calc::Range used = s.usedRange().value_or(calc::Range::cell(from));
    const long rows = std::max(used.row2, from.row), cols = std::max(used.col2, from.col);
    const long count = rows * cols;
    auto indexOf = [&](CellPos p) {
        return alongRows ? (p.row - 1) * cols + p.col - 1 : (p.col - 1) * rows + p.row - 1;
    };
    auto cellOf = [&](long i) {
        return alongRows ? CellPos{static_cast<int>(i / cols) + 1, static_cast<int>(i % cols) + 1}
                         : CellPos{static_cast<int>(i % rows) + 1, static_cast<int>(i / rows) + 1};
    };
    const long start = indexOf(from);
    for (long k = 1; k < count; ++k) {
        // The double modulo keeps the index within 0 to count - 1, also when going back past index
        // 0.
        const CellPos p = cellOf(((start + (back ? -k : k)) % count + count) % count);
        if (s.rowHidden(p.row) || s.columnHidden(p.col) || !selectable(p)) continue;
        // a merged area is reached at its top left cell
        if (const auto merged = s.mergeAt(p); !merged || merged->topLeft() == p) return p;
    }
    // No other cell qualifies, so the key does nothing.
    return std::nullopt;
}

void GridView::tabKey(bool back)
{
    const calc::Sheet& s = sheet();
    const CellPos at = s.view().activeCell;
    // The run of Tabs continues only while the active cell is where the last Tab left it on the
    // same sheet; any other move starts a new run at the current column.
    const bool goesOn = tabRun_ && tabRun_->sheet == s.id() && tabRun_->reached == at;
    const int startCol = goesOn ? tabRun_->startCol : at.col;
    if (!onlyUnlockedSelectable())
        moveActive(0, back ? -1 : 1, false);
    else if (const auto to = nextUnlocked(at, true, back))
        land(*to, false);
    tabRun_ = TabRun{s.id(), startCol, s.view().activeCell};
}

// Shift+Enter moves up and ends any Tab run. Enter right after Tabs goes to the row below, in the
// column where the Tabs began; e.g. Tab from A5 to B5, then to C5, then Enter lands on A6.
void GridView::enterKey(bool up)
{
    const calc::Sheet& s = sheet();
    const CellPos at = s.view().activeCell;
    const bool afterTabs = !up && tabRun_ && tabRun_->sheet == s.id() && tabRun_->reached == at;
    const int startCol = afterTabs ? tabRun_->startCol : at.col;
    tabRun_.reset();
    // On a sheet where only unlocked cells may be selected, Enter walks down the columns
    // (Shift+Enter walks back) to the next unlocked cell.
    if (onlyUnlockedSelectable()) {
        if (const auto to = nextUnlocked(at, false, up)) land(*to, false);
        return;
    }
    if (!afterTabs) {
        moveActive(up ? -1 : 1, 0, false);
        return;
    }
    // Tab, Tab … Enter: the row below, in the column where the Tabs began
    const auto merged = s.mergeAt(at);
    const CellPos from{merged ? merged->row2 : at.row, startCol};
    const CellPos to = step(from, 1, 0, false);
    if (to != from) land(to, false);
}

void GridView::pageKey(int direction, bool extend)
{
    // a screen of rows: the view moves by as many rows as fit whole below its top (Page Down) or
    // above it (Page Up), the active cell with it, so that one key undoes the other. Rows are
    // counted from one shown row to another: hidden rows at either end would make the two keys
    // count differently, and Page Up would land on a row nobody sees.
    const int sy = verticalScrollBar()->value();
    const int height = viewport()->height() - headerHeight_;
    const int top = rowAtY(sy);
    int newTop = top;
    // Down: the new top is the first row not wholly in sight. E.g. with rows 20 pixels high from 0
    // and a view 100 high, row 5 ends at exactly 100, so row 6 becomes the top and the move is 5
    // rows.
    if (direction > 0) {
        int bottom = rowAtY(sy + height);
        if (bottom > top && rowTop_[bottom + 1] > sy + height) --bottom;
        newTop = rowAtY(rowTop_[bottom + 1]);
    } else {
        const double target = rowTop_[top] - height;
        newTop = rowAtY(std::max(0.0, target));
        if (rowTop_[newTop] < target) newTop = rowAtY(rowTop_[newTop + 1]);
    }
    // At least one row, so a page key always moves, even when a single row is taller than the
    // view.
    const int rows = std::max(1, std::abs(newTop - top));
    const calc::Sheet& s = sheet();
    const CellPos from = extend ? anchorEnd_ : s.view().activeCell;
    CellPos to{std::clamp(from.row + direction * rows, 1, kMaxRows), from.col};
    if (s.rowHidden(to.row)) to = step(to, direction, 0, true);
    // at the sheet's edge: the first shown row back from it
    if (s.rowHidden(to.row)) to = step(to, -direction, 0, true);
    // The view scrolls by the same number of rows from its top, clamped to the sheet.
    verticalScrollBar()->setValue(static_cast<int>(rowTop_[std::clamp(top + direction * rows, 1, kMaxRows)]));
    // The active cell moves only onto a shown cell that may be selected (any shown cell when
    // extending).
    if (to != from && !s.rowHidden(to.row) && (extend || selectable(to))) land(to, extend);
}

// Ctrl+arrow: from a filled cell with a filled neighbour, to the last filled cell of that run;
// otherwise to the next filled cell, or to the last shown cell at the sheet's edge. E.g. with
// A1:A5 and A9 filled, from A2 down gives A5, and from A5 down gives A9.
CellPos GridView::dataEdge(CellPos from, int dRow, int dCol) const
{
    const calc::Sheet& s = sheet();
    auto filled = [&](CellPos p) {
        const calc::Cell* c = s.cell(p);
        return c && c->hasContent();
    };
    auto next = [&](CellPos p) -> std::optional<CellPos> {
        const CellPos n = step(p, dRow, dCol, true);
        return n == p ? std::nullopt : std::optional(n);
    };
    auto n = next(from);
    if (!n) return from;
    CellPos at = from;
    if (filled(at) && filled(*n)) {
        // to the last filled cell of the block
        while (n && filled(*n)) {
            at = *n;
            n = next(at);
        }
        return at;
    }
    // to the next filled cell, or the edge of the sheet
    for (at = *n; !filled(at); at = *n)
        if (!(n = next(at))) break;
    return at;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (!book_->isOpen()) return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const calc::Sheet& s = sheet();
    // With Shift the move starts from the far corner, so Shift+Ctrl+arrow extends from where the
    // selection ends.
    const CellPos at = shift ? anchorEnd_ : s.view().activeCell;
    auto arrow = [&](int dRow, int dCol) {
        if (!ctrl) return moveActive(dRow, dCol, shift);
        const CellPos to = dataEdge(at, dRow, dCol);
        // Ctrl+arrow lands only if the edge differs from the start and, without Shift, is a cell
        // that may be selected.
        if (to != at && (shift || selectable(to))) land(to, shift);
    };
    switch (event->key()) {
    case Qt::Key_Up:
        arrow(-1, 0);
        return;
    case Qt::Key_Down:
        arrow(1, 0);
        return;
    case Qt::Key_Left:
        arrow(0, -1);
        return;
    case Qt::Key_Right:
        arrow(0, 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterKey(shift);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        tabKey(event->key() == Qt::Key_Backtab || shift);
        return;
    case Qt::Key_F9:
        // F9 calculates what is out of date, Ctrl+Alt+F9 every formula
        calculate(ctrl && (event->modifiers() & Qt::AltModifier));
        return;
    case Qt::Key_PageDown:
        pageKey(1, shift);
        return;
    case Qt::Key_PageUp:
        pageKey(-1, shift);
        return;
    case Qt::Key_Home: {
        // Home: the row's first column; Ctrl+Home: A1 (each the first shown)
        CellPos to{ctrl ? 1 : at.row, 1};
        if (ctrl && s.rowHidden(to.row)) to = step(to, 1, 0, true);
        if (s.columnHidden(to.col)) to = step(to, 0, 1, true);
        if (to != at && (shift || selectable(to))) land(to, shift);
        return;
    }
    case Qt::Key_End:
        if (ctrl) {
            // the last cell of the used area: its last row and its last column
            const calc::Range used = s.usedRange().value_or(calc::Range::cell({1, 1}));
            CellPos to{used.row2, used.col2};
            // never onto a cell nobody sees: the last shown row and column before it
            if (s.rowHidden(to.row)) to = step(to, -1, 0, true);
            if (s.columnHidden(to.col)) to = step(to, 0, -1, true);
            if (to != at && (shift || selectable(to))) land(to, shift);
        }
        return;
    case Qt::Key_Delete:
        clearSelection();
        return;
    case Qt::Key_F2:
        startEditing({}, false);
        return;
    default:
        break;
    }
    if (ctrl && event->key() == Qt::Key_C) {
        copySelection();
        return;
    }
    if (ctrl && event->key() == Qt::Key_V) {
        paste();
        return;
    }
    const QString text = event->text();
    // Any printable key without Ctrl starts an edit whose text replaces the cell's content,
    // beginning with the typed text.
    if (!ctrl && !text.isEmpty() && text.at(0).isPrint()) {
        startEditing(text, true);
        return;
    }
    // Other keys go to the scroll area.
    QAbstractScrollArea::keyPressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!book_->isOpen()) return;
    QMenu menu(this);
    // each item is an event of its own: it catches here, inside the menu's loop
    auto item = [&](const char* text, void (GridView::*action)()) {
        menu.addAction(text, [this, action] {
            try {
                // The workbook is checked again because the menu's loop runs other events while it
                // is open.
                if (book_->isOpen()) (this->*action)();
            } catch (const std::exception& e) {
                if (onRefused_) onRefused_(e.what());
            }
        });
    };
    item("复制(&C)", &GridView::copySelection);
    item("粘贴(&P)", &GridView::paste);
    menu.addSeparator();
    item("插入(&I)", &GridView::insertRowsOrColumns);
    item("删除(&D)", &GridView::deleteRowsOrColumns);
    item("清除内容(&N)", &GridView::clearSelection);
    menu.exec(event->globalPos());
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Tab in the editor commit first and move only if the value was accepted; a refused
    // value leaves the editor open with its text. Escape drops the edit.
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (commitEditing()) enterKey(key->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (commitEditing())
                tabKey(key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Escape:
            cancelEditing();
            return true;
        default:
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

ObjectRef GridView::rangeObject(const calc::Range& area) const
{
    // Whole columns that are not also whole rows make a Columns range, and whole rows a Rows
    // range; the whole sheet and any other block are Cells.
    const auto kind = area.wholeCols() && !area.wholeRows()   ? excel::Range::Kind::Columns
                      : area.wholeRows() && !area.wholeCols() ? excel::Range::Kind::Rows
                                                              : excel::Range::Kind::Cells;
    return excel::make<excel::Range>(book_->sheetRef(sheet().id()), area, kind);
}

// Every change made from the grid goes through here. The workbook is made active first, so
// commands reading the active workbook see this one. On an exception, the message goes to
// onRefused_ and the grid refreshes to show whatever the action did before failing; only success
// notifies onChanged_. Returns whether the action succeeded.
bool GridView::edit(const std::function<void()>& action)
{
    try {
        book_->application().activate(book_);
        action();
    } catch (const std::exception& e) {
        if (onRefused_) onRefused_(e.what());
        refresh();
        return false;
    }
    refresh();
    if (onChanged_) onChanged_();
    return true;
}

void GridView::placeEditor()
{
    const QRect r = cellRect(sheet().view().activeCell);
    // The editor covers the active cell or its merged area inside its border, and is at least 120
    // pixels wide so a narrow cell still shows the typed text.
    editor_->setGeometry(
        r.adjusted(1, 1, -1, -1).united(QRect(r.topLeft(), QSize(std::max(r.width(), 120), r.height()))));
}

QString GridView::editText(CellPos at) const
{
    const calc::Sheet& s = sheet();
    // The text to edit is the Formula of the merged area's top-left cell, or of the cell itself,
    // prefixed with an apostrophe when editsBehindApostrophe holds.
    const calc::Range area = calc::Range::cell(s.mergeAt(at) ? s.mergeAt(at)->topLeft() : at);
    QString text = QString::fromStdString(vb::CStr(xl::Range(rangeObject(area)).Formula()));
    if (calc::editsBehindApostrophe(book_->model(), s, area.topLeft())) text.prepend('\'');
    return text;
}

void GridView::startEditing(const QString& initial, bool replace)
{
    const calc::Sheet& s = sheet();
    const CellPos at = s.view().activeCell;
    // a locked cell of a protected sheet refuses before anything is typed
    if (!s.protection().mayWriteCell(book_->model().styles().get(s.styleAt(at)).locked)) {
        if (onRefused_) onRefused_(std::string(calc::why::ProtectedCell));
        return;
    }
    // replace is true for a typed key: the edit starts with that text instead of the cell's
    // content.
    QString text = initial;
    if (!replace) {
        try {
            text = editText(at);
        } catch (const std::exception&) {
            // When the cell's content cannot be read, the edit starts empty.
            text.clear();
        }
    }
    // The editor uses the cell's font at the current zoom.
    editor_->setFont(cellFont(book_->model().styles().get(s.styleAt(at)).font, unitsPerPoint()));
    editor_->setText(text);
    placeEditor();
    editor_->show();
    editor_->setFocus();
    if (onChanged_) onChanged_();
}

bool GridView::commitEditing()
{
    // Returns true when nothing was being edited or when the value was accepted; on refusal the
    // editor keeps its text and the focus, so callers do not move on.
    if (!editing()) return true;
    const std::string text = editor_->text().toStdString();
    const CellPos at = sheet().view().activeCell;
    // The text goes to the active cell through the automation Range's setValue, so a refusal
    // arrives as an exception that edit reports.
    if (!edit([&] { xl::Range(rangeObject(calc::Range::cell(at))).setValue(text); })) {
        editor_->setFocus();
        return false;
    }
    editor_->hide();
    setFocus();
    return true;
}

void GridView::cancelEditing()
{
    editor_->hide();
    setFocus();
    if (onChanged_) onChanged_();
}

// The same write as commitEditing, for text supplied from outside the editor; the editor is left
// untouched.
bool GridView::enter(const QString& text)
{
    const CellPos at = sheet().view().activeCell;
    return edit([&] { xl::Range(rangeObject(calc::Range::cell(at))).setValue(text.toStdString()); });
}

void GridView::clearSelection()
{
    const auto& view = sheet().view();
    // Only the first range of the selection is cleared, or the active cell when no range is
    // stored.
    const calc::Range area =
        view.selection.empty() ? calc::Range::cell(view.activeCell) : view.selection.front();
    edit([&] { xl::Range(rangeObject(area)).ClearContents(); });
}

namespace {

// The office's own form on the desktop's clipboard: which office process copied. While it is
// there, a paste takes the office's own copy (formulas, formats); otherwise the clipboard's text.
constexpr const char* kOwnForm = "application/x-weizhou-office-cells";

QByteArray ownMark()
{
    // The process id is the mark, so a copy made in another office process falls back to its plain
    // text on paste.
    return QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

void GridView::copySelection()
{
    const auto& view = sheet().view();
    const calc::Range area =
        view.selection.empty() ? calc::Range::cell(view.activeCell) : view.selection.front();
    // Two copies are made: the automation Range.Copy keeps the office's own copy, and the desktop
    // clipboard gets the shown text plus this process's mark.
    if (!edit([&] { xl::Range(rangeObject(area)).Copy(); })) return;
    // the text as the cells show it, for other programs; whole rows or columns as far as used
    const calc::Sheet& s = sheet();
    // Whole rows or columns are cut to the used range but never below one cell; e.g. copying
    // column B with data to row 40 gives B1:B40.
    const calc::Range used = s.usedRange().value_or(calc::Range::cell(area.topLeft()));
    const calc::Range shown{area.row1, area.col1, std::max(area.row1, std::min(area.row2, used.row2)),
                            std::max(area.col1, std::min(area.col2, used.col2))};
    // Results are brought up to date first, so the copied text matches what the cells show.
    bringUpToDate(book_->model(), s, shown);
    std::vector<QStringList> rows;
    for (int r = shown.row1; r <= shown.row2; ++r) {
        QStringList row;
        for (int c = shown.col1; c <= shown.col2; ++c)
            row << displayText(book_->model(), s, {r, c}, s.view().displayZeros);
        rows.push_back(row);
    }
    auto data = std::make_unique<QMimeData>();
    data->setText(tabSeparated(rows));
    data->setData(kOwnForm, ownMark());
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void GridView::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool ours = data && data->data(kOwnForm) == ownMark();
    const CellPos at = sheet().view().activeCell;
    // The office's own copy is pasted when the application holds one and the clipboard carries
    // this process's mark or has no text.
    if (book_->application().clipboard() && (ours || !data || !data->hasText())) {
        edit([&] {
            xl::Worksheet(excel::make<excel::Worksheet>(book_->sheetRef(sheet().id())))
                .Paste(xl::Range(rangeObject(calc::Range::cell(at))));
        });
        return;
    }
    if (!data || !data->hasText()) return; // nothing copied: nothing to paste
    // another program's text: each cell as if typed into it, from the active cell on
    const std::vector<QStringList> rows = parseTabSeparated(data->text());
    if (rows.empty()) return;
    // Uneven rows are padded: the width is the longest row, and missing cells get empty strings.
    // E.g. rows "a<TAB>b" and "c" pasted at B2 fill B2:C3 with C3 empty.
    long width = 1;
    for (const QStringList& row : rows)
        width = std::max<long>(width, row.size());
    const long height = static_cast<long>(rows.size());
    // A block that would run past the last row or column is refused with OffGrid, and nothing is
    // written.
    if (at.row + height - 1 > kMaxRows || at.col + width - 1 > kMaxCols) {
        if (onRefused_) onRefused_(std::string(calc::why::OffGrid));
        return;
    }
    // The block is filled at one-based positions and written in a single setValue, so a refusal
    // leaves no partial paste from this call.
    Array block(height, width);
    for (long r = 0; r < height; ++r)
        for (long c = 0; c < width; ++c) {
            const QStringList& row = rows[static_cast<std::size_t>(r)];
            block(r + 1, c + 1) = Variant(c < row.size() ? row[c].toStdString() : std::string());
        }
    const calc::Range area{at.row, at.col, at.row + static_cast<int>(height) - 1, at.col + static_cast<int>(width) - 1};
    edit([&] { xl::Range(rangeObject(area)).setValue(Variant(std::move(block))); });
}

void GridView::insertRowsOrColumns()
{
    const auto& view = sheet().view();
    const calc::Range sel =
        view.selection.empty() ? calc::Range::cell(view.activeCell) : view.selection.front();
    // Whole columns are inserted when the selection is whole columns but not the whole sheet;
    // anything else inserts the selection's rows, e.g. B3:D5 inserts rows 3 to 5.
    const calc::Range area =
        sel.wholeCols() && !sel.wholeRows() ? sel : calc::Range::rows(sel.row1, sel.row2);
    edit([&] { xl::Range(rangeObject(area)).Insert(); });
}

void GridView::deleteRowsOrColumns()
{
    const auto& view = sheet().view();
    const calc::Range sel =
        view.selection.empty() ? calc::Range::cell(view.activeCell) : view.selection.front();
    // Chooses whole columns or rows the same way as insertRowsOrColumns, then deletes them.
    const calc::Range area =
        sel.wholeCols() && !sel.wholeRows() ? sel : calc::Range::rows(sel.row1, sel.row2);
    edit([&] { xl::Range(rangeObject(area)).Delete(); });
}

} // namespace office::windows
