#include "office/calc/cell_edits.h"

#include "office/automation/dates.h"
#include "office/automation/error.h"
#include "office/automation/utf16.h"
#include "office/calc/errors.h"
#include "office/calc/restyle.h"
#include "office/calc/typed_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace office::calc {

namespace {

void requireArea(const Range& area)
{
    if (!validRange(area)) fail(why::BadArea);
}

std::size_t cellsOf(const Range& area)
{
    return static_cast<std::size_t>(area.rowCount()) * static_cast<std::size_t>(area.colCount());
}

void requireMaterializable(const Range& area)
{
    if (cellsOf(area) > kMaxCellsPerEdit) fail(why::AreaTooLarge);
}

// A format change on whole rows or columns goes to the row or column; a block gets cells.
void requireRestylable(const Range& area)
{
    requireArea(area);
    if (!area.wholeRows() && !area.wholeCols()) requireMaterializable(area);
}

// One cell's new content, decided before anything is written.
// The longest text a cell holds; other spreadsheet software refuses files with longer ones.
constexpr std::size_t kMaxCellText = 32767;

struct PlannedWrite
{
    CellPos pos;
    bool empty = false;
    Variant value;
    FormulaPtr formula;
    std::string format; // what a General cell takes (a date, a percent …)
    bool quotePrefix = false;
};

int currentYear(const Workbook& wb)
{
    return civilFromExcel(wb.hooks().now()).year;
}

bool textFormatted(const Workbook& wb, const Sheet& sheet, CellPos pos)
{
    return isTextFormat(wb.styles().get(sheet.styleAt(pos)).numberFormat);
}

// Whether a text entered as typed into a cell that is not Text would stay that very text.
bool readsAsItself(const Workbook& wb, const std::string& text)
{
    const TypedEntry e = parseTyped(text, false, [&wb] { return currentYear(wb); });
    return e.kind == TypedEntry::Kind::Value && e.value.isString() && e.value.string() == text;
}

void requireCellText(const std::string& text)
{
    if (utf16Length(text) > kMaxCellText) fail(why::TextTooLong);
}

PlannedWrite plan(Workbook& wb, const Sheet& sheet, CellPos pos, const Variant& v, Notation notation,
                  Reading reading = Reading::AsTyped)
{
    PlannedWrite w;
    w.pos = pos;
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        w.empty = true;
        break;
    case Variant::Kind::Boolean:
        w.value = v;
        break;
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
        w.value = Variant(v.number());
        break;
    case Variant::Kind::Error:
        w.value = v;
        break;
    case Variant::Kind::Date: {
        const double serial = excelFromOle(v.number());
        w.value = Variant(serial);
        w.format = serial == std::floor(serial) ? "yyyy-m-d" : "yyyy-m-d h:mm";
        break;
    }
    case Variant::Kind::String: {
        const bool text = textFormatted(wb, sheet, pos);
        if (reading == Reading::AsIs) {
            // the text stays as it is; a cell that would read it otherwise when it is edited
            // carries the apostrophe's mark, as if it had been typed behind one
            const std::string& s = v.string();
            requireCellText(s);
            w.empty = s.empty();
            w.value = v;
            w.quotePrefix = !text && !s.empty() && !readsAsItself(wb, s);
            break;
        }
        TypedEntry e = parseTyped(v.string(), text, [&wb] { return currentYear(wb); });
        switch (e.kind) {
        case TypedEntry::Kind::Empty:
            w.empty = true;
            break;
        case TypedEntry::Kind::Value:
            if (e.value.isString()) requireCellText(e.value.string());
            w.value = std::move(e.value);
            w.format = std::move(e.format);
            w.quotePrefix = e.quoted;
            break;
        case TypedEntry::Kind::Formula:
            w.formula = wb.hooks().parse(wb, sheet.id(), pos, e.formula, notation);
            if (!w.formula) fail(why::NoFormulas);
            break;
        }
        break;
    }
    case Variant::Kind::Object:
    case Variant::Kind::Array:
        raiseTypeMismatch();
    }
    return w;
}

// A position inside a merged area stands for the area's top-left cell.
CellPos target(const Sheet& sheet, CellPos p)
{
    if (sheet.merges().empty()) return p;
    if (auto m = sheet.mergeAt(p)) return m->topLeft();
    return p;
}

void requireWritable(const Workbook& wb, const Sheet& sheet, const Range& area,
                     const std::vector<PlannedWrite>& writes)
{
    const auto& prot = sheet.protection();
    if (prot.mayWriteCell(true)) return;
    if (sheet.anyLocked(area, wb.styles())) fail(why::ProtectedCell);
    for (const auto& w : writes)
        if (!area.contains(w.pos) && !prot.mayWriteCell(wb.styles().get(sheet.styleAt(w.pos)).locked))
            fail(why::ProtectedCell);
}

void apply(Workbook& wb, Sheet& sheet, const std::vector<PlannedWrite>& writes)
{
    for (const auto& w : writes) {
        StyleId style = sheet.styleAt(w.pos);
        if (!w.format.empty() && wb.styles().get(style).numberFormat == kGeneralFormat)
            style = wb.styles().derive(style, [&](Style& s) { s.numberFormat = w.format; });
        // an entry sets or clears the apostrophe's mark; emptying a cell leaves its format alone
        if (!w.empty && wb.styles().get(style).quotePrefix != w.quotePrefix)
            style = wb.styles().derive(style, [&](Style& s) { s.quotePrefix = w.quotePrefix; });
        if (w.empty) {
            const Cell* old = sheet.cell(w.pos);
            if (old || style != kDefaultStyle) sheet.cells().put(w.pos, Cell{{}, {}, style});
        } else {
            sheet.cells().put(w.pos, Cell{w.formula ? Variant() : w.value, w.formula, style});
        }
    }
}

void dedupe(std::vector<PlannedWrite>& writes)
{
    // several positions of one merged area write once, the first one wins
    std::unordered_set<std::int64_t> seen;
    std::vector<PlannedWrite> out;
    out.reserve(writes.size());
    for (auto& w : writes)
        if (seen.insert(std::int64_t{w.pos.row} * (kMaxCols + 1) + w.pos.col).second)
            out.push_back(std::move(w));
    writes = std::move(out);
}

// Writing nothing to an area: like any write, a merged area it touches takes it in its top-left
// cell; only the cells that exist are visited, so a large area costs its content.
void emptyArea(Workbook& wb, Sheet& sheet, const Range& area)
{
    std::vector<CellPos> targets;
    for (const auto& m : sheet.merges())
        if (m.intersects(area) && !area.contains(m.topLeft())) targets.push_back(m.topLeft());
    const auto& prot = sheet.protection();
    if (!prot.mayWriteCell(true)) {
        if (sheet.anyLocked(area, wb.styles())) fail(why::ProtectedCell);
        for (const auto& p : targets)
            if (wb.styles().get(sheet.styleAt(p)).locked) fail(why::ProtectedCell);
    }
    sheet.cells().forCells(area, [&](CellPos p, const Cell& c) {
        if (c.hasContent()) targets.push_back(p);
    });
    for (const auto& p : targets)
        if (const Cell* c = sheet.cell(p); c && c->hasContent()) sheet.cells().put(p, Cell{{}, {}, c->style});
    wb.hooks().cellsChanged(wb, sheet.id(), area);
}

} // namespace

void writeValue(Workbook& wb, Sheet& sheet, const Range& area, const Variant& value, Notation notation)
{
    requireArea(area);
    // the value (and a formula, whose references are relative to its cell) is decided once, at the
    // top-left cell, and shared by every cell of the area
    const PlannedWrite proto = plan(wb, sheet, target(sheet, area.topLeft()), value, notation);
    std::vector<PlannedWrite> writes;
    bool merged = false;
    const std::size_t cellsInArea = cellsOf(area);
    if (proto.empty && cellsInArea > 1) {
        emptyArea(wb, sheet, area);
        return;
    }
    requireMaterializable(area);
    writes.reserve(cellsInArea);
    for (int r = area.row1; r <= area.row2; ++r)
        for (int c = area.col1; c <= area.col2; ++c) {
            PlannedWrite w = proto;
            w.pos = target(sheet, {r, c});
            merged = merged || !(w.pos == CellPos{r, c});
            writes.push_back(std::move(w));
        }
    if (merged) dedupe(writes);
    requireWritable(wb, sheet, area, writes);
    apply(wb, sheet, writes);
    wb.hooks().cellsChanged(wb, sheet.id(), area);
}

void writeValues(Workbook& wb, Sheet& sheet, const Range& area, const Array& values, Reading reading)
{
    requireArea(area);
    requireMaterializable(area);
    std::vector<PlannedWrite> writes;
    bool merged = false;
    for (int r = area.row1; r <= area.row2; ++r)
        for (int c = area.col1; c <= area.col2; ++c) {
            const long i = values.rows() == 1 ? 0 : r - area.row1;
            const long j = values.cols() == 1 ? 0 : c - area.col1;
            const CellPos pos = target(sheet, {r, c});
            merged = merged || !(pos == CellPos{r, c});
            if (i >= values.rows() || j >= values.cols())
                writes.push_back(plan(wb, sheet, pos, Variant(CellError::NA), Notation::A1));
            else
                writes.push_back(plan(wb, sheet, pos, values(values.lowerRow() + i, values.lowerCol() + j),
                                      Notation::A1, reading));
        }
    if (merged) dedupe(writes);
    requireWritable(wb, sheet, area, writes);
    apply(wb, sheet, writes);
    wb.hooks().cellsChanged(wb, sheet.id(), area);
}

bool editsBehindApostrophe(const Workbook& wb, const Sheet& sheet, CellPos p)
{
    const Cell* c = sheet.cell(p);
    if (!c || c->hasFormula() || !c->value.isString()) return false;
    if (wb.styles().get(c->style).quotePrefix) return true;
    return !textFormatted(wb, sheet, p) && !readsAsItself(wb, c->value.string());
}

void clearContents(Workbook& wb, Sheet& sheet, const Range& area)
{
    requireArea(area);
    if (sheet.cutsMerge(area)) fail(why::PartialMerge);
    if (!sheet.protection().mayWriteCell(true) && sheet.anyLocked(area, wb.styles()))
        fail(why::ProtectedCell);
    std::vector<CellPos> touched;
    sheet.cells().forCells(area, [&](CellPos p, const Cell& c) {
        if (c.hasContent()) touched.push_back(p);
    });
    for (const auto& p : touched) {
        const StyleId style = sheet.cell(p)->style;
        sheet.cells().put(p, Cell{{}, {}, style});
    }
    wb.hooks().cellsChanged(wb, sheet.id(), area);
}

void formatCells(Workbook& wb, Sheet& sheet, const Range& area, const std::function<void(Style&)>& change)
{
    requireRestylable(area);
    if (!sheet.protection().mayFormatCells()) fail(why::ProtectedSheet);
    StyleRewriter rewrite(wb.styles(), change);
    restyle(sheet, area, rewrite);
}

namespace {

Edge opposite(Edge e)
{
    switch (e) {
    case Edge::Left:
        return Edge::Right;
    case Edge::Right:
        return Edge::Left;
    case Edge::Top:
        return Edge::Bottom;
    case Edge::Bottom:
        return Edge::Top;
    default:
        return e;
    }
}

// The neighbour across an edge, if it lies on the grid.
std::optional<CellPos> across(CellPos p, Edge e)
{
    CellPos n = p;
    switch (e) {
    case Edge::Left:
        --n.col;
        break;
    case Edge::Right:
        ++n.col;
        break;
    case Edge::Top:
        --n.row;
        break;
    case Edge::Bottom:
        ++n.row;
        break;
    default:
        return std::nullopt;
    }
    return validPos(n) ? std::optional(n) : std::nullopt;
}

// Sets one edge on each cell of `cells` and clears the neighbours' opposite lines just outside.
void setEdge(Workbook& wb, Sheet& sheet, const Range& cells, Edge edge, const BorderLine& line)
{
    StyleRewriter set(wb.styles(), [&](Style& s) { s.borders[edge] = line; });
    restyle(sheet, cells, set);
    Range outside = cells;
    switch (edge) {
    case Edge::Left:
        outside.col1 = outside.col2 = cells.col1 - 1;
        break;
    case Edge::Right:
        outside.col1 = outside.col2 = cells.col2 + 1;
        break;
    case Edge::Top:
        outside.row1 = outside.row2 = cells.row1 - 1;
        break;
    case Edge::Bottom:
        outside.row1 = outside.row2 = cells.row2 + 1;
        break;
    default:
        return;
    }
    if (!validRange(outside)) return;
    const Edge opp = opposite(edge);
    StyleRewriter clear(wb.styles(), [&](Style& s) { s.borders[opp] = BorderLine{}; });
    // only cells that carry the opposite line are touched
    for (int r = outside.row1; r <= outside.row2; ++r)
        for (int c = outside.col1; c <= outside.col2; ++c) {
            const StyleId id = sheet.styleAt({r, c});
            if (wb.styles().get(id).borders[opp].present()) sheet.cells().setStyle({r, c}, clear(id));
        }
}

} // namespace

void setBorder(Workbook& wb, Sheet& sheet, const Range& area, int index, const BorderLine& line)
{
    requireRestylable(area);
    if (index < 5 || index > 12) fail(why::BadValue);
    if (!sheet.protection().mayFormatCells()) fail(why::ProtectedSheet);
    auto side = [&](Range r, Edge e) { setEdge(wb, sheet, r, e, line); };
    switch (index) {
    case 5:
    case 6: {
        const Edge e = static_cast<Edge>(index);
        StyleRewriter set(wb.styles(), [&](Style& s) { s.borders[e] = line; });
        restyle(sheet, area, set);
        break;
    }
    case 7:
        side({area.row1, area.col1, area.row2, area.col1}, Edge::Left);
        break;
    case 8:
        side({area.row1, area.col1, area.row1, area.col2}, Edge::Top);
        break;
    case 9:
        side({area.row2, area.col1, area.row2, area.col2}, Edge::Bottom);
        break;
    case 10:
        side({area.row1, area.col2, area.row2, area.col2}, Edge::Right);
        break;
    case 11:
        if (area.colCount() > 1) {
            side({area.row1, area.col1, area.row2, area.col2 - 1}, Edge::Right);
            StyleRewriter clear(wb.styles(), [](Style& s) { s.borders.left = BorderLine{}; });
            restyle(sheet, {area.row1, area.col1 + 1, area.row2, area.col2}, clear);
        }
        break;
    case 12:
        if (area.rowCount() > 1) {
            side({area.row1, area.col1, area.row2 - 1, area.col2}, Edge::Bottom);
            StyleRewriter clear(wb.styles(), [](Style& s) { s.borders.top = BorderLine{}; });
            restyle(sheet, {area.row1 + 1, area.col1, area.row2, area.col2}, clear);
        }
        break;
    default:
        break;
    }
}

BorderLine borderAt(const Workbook& wb, const Sheet& sheet, CellPos p, Edge edge)
{
    const BorderLine own = wb.styles().get(sheet.styleAt(p)).borders[edge];
    if (own.present()) return own;
    if (auto n = across(p, edge)) return wb.styles().get(sheet.styleAt(*n)).borders[opposite(edge)];
    return own;
}

void setLocked(Workbook& wb, Sheet& sheet, const Range& area, bool locked)
{
    requireRestylable(area);
    if (!sheet.protection().mayChangeCellProtection()) fail(why::ProtectedSheet);
    StyleRewriter rewrite(wb.styles(), [locked](Style& s) { s.locked = locked; });
    restyle(sheet, area, rewrite);
}

void setFormulaHidden(Workbook& wb, Sheet& sheet, const Range& area, bool hidden)
{
    requireRestylable(area);
    if (!sheet.protection().mayChangeCellProtection()) fail(why::ProtectedSheet);
    StyleRewriter rewrite(wb.styles(), [hidden](Style& s) { s.formulaHidden = hidden; });
    restyle(sheet, area, rewrite);
}

void merge(Workbook& wb, Sheet& sheet, const Range& area)
{
    requireArea(area);
    if (!sheet.protection().mayMerge()) fail(why::ProtectedSheet);
    if (area.isCell()) return;
    if (sheet.cutsMerge(area)) fail(why::PartialMerge);
    std::erase_if(sheet.merges(), [&](const Range& m) { return area.contains(m); });
    std::vector<CellPos> emptied;
    sheet.cells().forCells(area, [&](CellPos p, const Cell& c) {
        if (!(p == area.topLeft()) && c.hasContent()) emptied.push_back(p);
    });
    for (const auto& p : emptied)
        sheet.cells().put(p, Cell{{}, {}, sheet.cell(p)->style});
    sheet.merges().push_back(area);
    wb.hooks().cellsChanged(wb, sheet.id(), area);
}

void unmerge(Workbook&, Sheet& sheet, const Range& area)
{
    requireArea(area);
    if (!sheet.protection().mayMerge()) fail(why::ProtectedSheet);
    std::erase_if(sheet.merges(), [&](const Range& m) { return m.intersects(area); });
}

namespace {

// Formulas reading hidden rows differently (SUBTOTAL's 101-111 forms) see them change as if
// written.
void rowsShownOrHidden(Workbook& wb, Sheet& sheet, int first, int last)
{
    wb.hooks().cellsChanged(wb, sheet.id(), Range::rows(first, last));
}

} // namespace

void setRowHeight(Workbook& wb, Sheet& sheet, int first, int last, double height)
{
    requireArea(Range::rows(first, last));
    if (!(height >= 0 && height <= kMaxRowHeight)) fail(why::BadValue);
    if (!sheet.protection().mayFormatRows()) fail(why::ProtectedSheet);
    bool shownOrHidden = false;
    if (first == 1 && last == kMaxRows && height > 0) {
        sheet.setDefaultRowHeight(height);
        std::vector<int> rows;
        for (const auto& row : sheet.cells().rows())
            rows.push_back(row.index);
        for (int r : rows) {
            RowProps p = sheet.rowProps(r);
            p.height.reset();
            shownOrHidden = shownOrHidden || p.hidden;
            p.hidden = false;
            sheet.setRowProps(r, p);
        }
    } else {
        sheet.cells().changeRowProps(first, last, [&](RowProps& p) {
            shownOrHidden = shownOrHidden || p.hidden != (height == 0);
            if (height == 0) {
                p.hidden = true;
            } else {
                p.height = height;
                p.hidden = false;
            }
        });
    }
    if (shownOrHidden) rowsShownOrHidden(wb, sheet, first, last);
}

void setRowsHidden(Workbook& wb, Sheet& sheet, int first, int last, bool hidden)
{
    requireArea(Range::rows(first, last));
    if (!sheet.protection().mayFormatRows()) fail(why::ProtectedSheet);
    bool changed = false;
    for (int r = first; r <= last; ++r) {
        RowProps p = sheet.rowProps(r);
        changed = changed || p.hidden != hidden;
        p.hidden = hidden;
        sheet.setRowProps(r, p);
    }
    if (changed) rowsShownOrHidden(wb, sheet, first, last);
}

void setColumnWidth(Workbook&, Sheet& sheet, int first, int last, double width)
{
    requireArea(Range::cols(first, last));
    if (!(width >= 0 && width <= kMaxColumnWidth)) fail(why::BadValue);
    if (!sheet.protection().mayFormatColumns()) fail(why::ProtectedSheet);
    if (first == 1 && last == kMaxCols && width > 0) {
        sheet.setDefaultColumnWidth(width);
        for (int c = first; c <= last; ++c) {
            ColProps p = sheet.colProps(c);
            p.width.reset();
            p.hidden = false;
            sheet.setColProps(c, p);
        }
        return;
    }
    for (int c = first; c <= last; ++c) {
        ColProps p = sheet.colProps(c);
        if (width == 0) {
            p.hidden = true;
        } else {
            p.width = width;
            p.hidden = false;
        }
        sheet.setColProps(c, p);
    }
}

void setColumnsHidden(Workbook&, Sheet& sheet, int first, int last, bool hidden)
{
    requireArea(Range::cols(first, last));
    if (!sheet.protection().mayFormatColumns()) fail(why::ProtectedSheet);
    for (int c = first; c <= last; ++c) {
        ColProps p = sheet.colProps(c);
        p.hidden = hidden;
        sheet.setColProps(c, p);
    }
}

} // namespace office::calc
