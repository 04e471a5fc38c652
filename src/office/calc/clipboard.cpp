#include "office/calc/clipboard.h"

#include "office/calc/errors.h"
#include "office/calc/structure.h"
#include "office/calc/structure_engine.h"

#include <algorithm>
#include <unordered_map>

namespace office::calc {

namespace {

// Source style ids → indices of the snapshot's own list.
class StyleCollector
{
  public:
    StyleCollector(const StyleTable& table, std::vector<Style>& out) : table_(table), out_(out) {}
    StyleId operator()(StyleId id)
    {
        auto [it, added] = map_.try_emplace(id, static_cast<StyleId>(out_.size()));
        if (added) out_.push_back(table_.get(id));
        return it->second;
    }

  private:
    const StyleTable& table_;
    std::vector<Style>& out_;
    std::unordered_map<StyleId, StyleId> map_;
};

// Positions of an area without a cell of their own whose format comes from their row or column.
template <class F> void forFormattedBlanks(const Sheet& sheet, const Range& area, F&& f)
{
    std::vector<int> styledCols;
    for (const auto& [col, props] : sheet.columns())
        if (props.style && col >= area.col1 && col <= area.col2) styledCols.push_back(col);
    auto visitRow = [&](int r, const CellStore::Row* row) {
        if (row && row->props.style) {
            for (int c = area.col1; c <= area.col2; ++c)
                if (!sheet.cell({r, c})) f(CellPos{r, c}, *row->props.style);
            return;
        }
        for (int c : styledCols)
            if (!sheet.cell({r, c})) f(CellPos{r, c}, *sheet.colProps(c).style);
    };
    if (styledCols.empty()) {
        sheet.cells().forRows(area.row1, area.row2,
                              [&](const CellStore::Row& row) { visitRow(row.index, &row); });
        return;
    }
    for (int r = area.row1; r <= area.row2; ++r)
        visitRow(r, sheet.cells().row(r));
}

struct PlannedCell
{
    CellPos pos;
    Cell cell; // style already in the destination's table
};

// The snapshot's cells at their destination, formulas re-based and formats interned there. Calls
// out to the formula hooks, changes nothing.
std::vector<PlannedCell> planCells(Workbook& wb, const Sheet& sheet, CellPos at, const CopySnapshot& snap,
                                   std::vector<StyleId>& styleMap)
{
    styleMap.clear();
    for (const auto& s : snap.styles)
        styleMap.push_back(wb.styles().intern(s));
    std::vector<PlannedCell> out;
    out.reserve(snap.cells.size());
    for (const auto& item : snap.cells) {
        PlannedCell p{{at.row + item.dr, at.col + item.dc}, item.cell};
        p.cell.style = styleMap[item.cell.style];
        if (p.cell.formula) {
            const PasteSource from{
                snap.workbook, snap.sheet, {snap.source.row1 + item.dr, snap.source.col1 + item.dc}};
            p.cell.formula = wb.hooks().rebase(p.cell.formula, from, wb, sheet.id(), p.pos);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<Range> shiftedMerges(const CopySnapshot& snap, CellPos at)
{
    std::vector<Range> out;
    for (const auto& m : snap.merges)
        out.push_back({at.row + m.row1, at.col + m.col1, at.row + m.row2, at.col + m.col2});
    return out;
}

} // namespace

CopySnapshot copyRange(const Workbook& wb, const Sheet& sheet, const Range& area)
{
    if (!validRange(area)) fail(why::BadArea);
    CopySnapshot snap;
    snap.workbook = &wb;
    snap.sheet = sheet.id();
    snap.source = area;
    snap.wholeRows = area.wholeRows();
    StyleCollector collect(wb.styles(), snap.styles);
    sheet.cells().forCells(area, [&](CellPos p, const Cell& c) {
        CopySnapshot::Item item{p.row - area.row1, p.col - area.col1, c};
        item.cell.style = collect(c.style);
        snap.cells.push_back(std::move(item));
    });
    if (snap.wholeRows) {
        sheet.cells().forRows(area.row1, area.row2, [&](const CellStore::Row& row) {
            if (row.props.isDefault()) return;
            CopySnapshot::RowItem item{row.index - area.row1, row.props};
            if (item.props.style) item.props.style = collect(*item.props.style);
            snap.rows.push_back(item);
        });
    } else {
        forFormattedBlanks(sheet, area, [&](CellPos p, StyleId style) {
            snap.cells.push_back({p.row - area.row1, p.col - area.col1, Cell{{}, {}, collect(style)}});
        });
    }
    for (const auto& m : sheet.merges())
        if (area.contains(m))
            snap.merges.push_back(
                {m.row1 - area.row1, m.col1 - area.col1, m.row2 - area.row1, m.col2 - area.col1});
    return snap;
}

void paste(Workbook& wb, Sheet& sheet, CellPos at, const CopySnapshot& snap)
{
    const Range dest{at.row, at.col, at.row + snap.rowCount() - 1, at.col + snap.colCount() - 1};
    if (!validPos(at) || !validRange(dest)) fail(why::OutsideGrid);
    if (sheet.cutsMerge(dest)) fail(why::PartialMerge);
    if (!sheet.protection().mayWriteCell(true) && sheet.anyLocked(dest, wb.styles()))
        fail(why::ProtectedCell);
    std::vector<StyleId> styleMap;
    auto planned = planCells(wb, sheet, at, snap, styleMap);

    // clear the destination: its cells, and the row or column formats that would show through
    std::vector<CellPos> old;
    sheet.cells().forCells(dest, [&](CellPos p, const Cell&) { old.push_back(p); });
    for (const auto& p : old)
        sheet.cells().erase(p);
    const bool asRows = snap.wholeRows && dest.wholeRows();
    if (asRows) {
        for (int r = dest.row1; r <= dest.row2; ++r)
            sheet.setRowProps(r, {});
        for (const auto& item : snap.rows) {
            RowProps p = item.props;
            if (p.style) p.style = styleMap[*p.style];
            sheet.setRowProps(dest.row1 + item.dr, p);
        }
    } else {
        std::vector<CellPos> blanks;
        forFormattedBlanks(sheet, dest, [&](CellPos p, StyleId) { blanks.push_back(p); });
        for (const auto& p : blanks)
            sheet.cells().setStyle(p, kDefaultStyle);
    }
    for (auto& p : planned)
        sheet.cells().put(p.pos, std::move(p.cell));
    std::erase_if(sheet.merges(), [&](const Range& m) { return dest.contains(m); });
    for (const auto& m : shiftedMerges(snap, at))
        sheet.merges().push_back(m);
    wb.hooks().cellsChanged(wb, sheet.id(), dest);
}

void insertCopiedRows(Workbook& wb, Sheet& sheet, int at, const CopySnapshot& snap)
{
    if (!snap.wholeRows) fail(why::BadArea);
    const int n = snap.rowCount();
    const StructuralEdit edit{sheet.id(), Axis::Rows, true, at, n};
    checkStructuralEdit(wb, sheet, edit);
    // the inserted rows' merged areas must not meet a merged area that grows across them
    const auto incoming = shiftedMerges(snap, {at, 1});
    for (const auto& m : sheet.merges())
        if (auto grown = adjustRange(m, edit))
            for (const auto& in : incoming)
                if (grown->intersects(in)) fail(why::PartialMerge);
    EditPlan plan = planStructuralEdit(wb, edit);
    std::vector<StyleId> styleMap;
    auto planned = planCells(wb, sheet, {at, 1}, snap, styleMap);

    // the copied rows, built whole and put in one go
    std::vector<CellStore::Row> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rows[static_cast<std::size_t>(i)].index = at + i;
    for (const auto& item : snap.rows) {
        RowProps& p = rows[static_cast<std::size_t>(item.dr)].props = item.props;
        if (p.style) p.style = styleMap[*p.style];
    }
    for (auto& p : planned)
        rows[static_cast<std::size_t>(p.pos.row - at)].cells.push_back(
            {std::move(p.cell), static_cast<std::uint16_t>(p.pos.col)});

    applyStructuralEdit(wb, sheet, plan);
    sheet.cells().putBlankStretch(std::move(rows));
    for (const auto& m : incoming)
        sheet.merges().push_back(m);
    wb.hooks().cellsChanged(wb, sheet.id(), Range::rows(at, at + n - 1));
}

} // namespace office::calc
