#include "office/calc/cell_store.h"

#include <algorithm>

namespace office::calc {

CellStore::RowIt CellStore::lowerRow(int index) const
{
    // Tables fill their rows without gaps: where the row sits at its offset from the first, it is
    // found in one step instead of a search that misses the cache at every halving.
    if (!rows_.empty() && index >= rows_.front().index) {
        const auto offset = static_cast<std::size_t>(index - rows_.front().index);
        if (offset < rows_.size() && rows_[offset].index == index)
            return rows_.begin() + static_cast<std::ptrdiff_t>(offset);
    }
    return std::lower_bound(rows_.begin(), rows_.end(), index,
                            [](const Row& r, int i) { return r.index < i; });
}

std::vector<CellStore::Entry>::const_iterator CellStore::lowerCol(const Row& row, int col)
{
    return std::lower_bound(row.cells.begin(), row.cells.end(), col,
                            [](const Entry& e, int c) { return e.col < c; });
}

const CellStore::Row* CellStore::row(int index) const
{
    auto it = lowerRow(index);
    return it != rows_.end() && it->index == index ? &*it : nullptr;
}

RowProps CellStore::rowProps(int index) const
{
    const Row* r = row(index);
    return r ? r->props : RowProps{};
}

const Cell* CellStore::find(CellPos p) const
{
    const Row* r = row(p.row);
    if (!r) return nullptr;
    auto it = lowerCol(*r, p.col);
    return it != r->cells.end() && it->col == p.col ? &it->cell : nullptr;
}

std::size_t CellStore::cellCount() const
{
    std::size_t n = 0;
    for (const auto& r : rows_)
        n += r.cells.size();
    return n;
}

CellStore::Row& CellStore::rowFor(int index)
{
    auto it = rows_.begin() + (lowerRow(index) - rows_.cbegin());
    if (it == rows_.end() || it->index != index) {
        it = rows_.insert(it, Row{});
        it->index = index;
    }
    return *it;
}

void CellStore::dropIfEmpty(int index)
{
    auto it = rows_.begin() + (lowerRow(index) - rows_.cbegin());
    if (it != rows_.end() && it->index == index && it->cells.empty() && it->props.isDefault())
        rows_.erase(it);
}

namespace {

// Rows fill one cell at a time; growing by half (not doubling) keeps the slack of a row of a
// table's width small.
void makeRoom(std::vector<CellStore::Entry>& cells)
{
    if (cells.size() == cells.capacity()) cells.reserve(cells.size() + cells.size() / 2 + 2);
}

} // namespace

void CellStore::put(CellPos p, Cell cell)
{
    Row& r = rowFor(p.row);
    makeRoom(r.cells);
    auto it = r.cells.begin() + (lowerCol(r, p.col) - r.cells.cbegin());
    const int added = cell.hasFormula() ? 1 : 0;
    if (it != r.cells.end() && it->col == p.col) {
        const int removed = it->cell.hasFormula() ? 1 : 0;
        it->cell = std::move(cell);
        r.formulas += added - removed;
        formulas_ = formulas_ + added - removed;
    } else {
        r.cells.insert(it, Entry{std::move(cell), static_cast<std::uint16_t>(p.col)});
        r.formulas += added;
        formulas_ += added;
    }
}

void CellStore::erase(CellPos p)
{
    auto rit = rows_.begin() + (lowerRow(p.row) - rows_.cbegin());
    if (rit == rows_.end() || rit->index != p.row) return;
    auto it = rit->cells.begin() + (lowerCol(*rit, p.col) - rit->cells.cbegin());
    if (it == rit->cells.end() || it->col != p.col) return;
    if (it->cell.hasFormula()) {
        --rit->formulas;
        --formulas_;
    }
    rit->cells.erase(it);
    dropIfEmpty(p.row);
}

void CellStore::setStyle(CellPos p, StyleId style)
{
    Row& r = rowFor(p.row);
    makeRoom(r.cells);
    auto it = r.cells.begin() + (lowerCol(r, p.col) - r.cells.cbegin());
    if (it != r.cells.end() && it->col == p.col)
        it->cell.style = style;
    else
        r.cells.insert(it, Entry{Cell{{}, {}, style}, static_cast<std::uint16_t>(p.col)});
}

void CellStore::setCachedValue(CellPos p, Variant value)
{
    auto rit = rows_.begin() + (lowerRow(p.row) - rows_.cbegin());
    if (rit == rows_.end() || rit->index != p.row) return;
    auto it = rit->cells.begin() + (lowerCol(*rit, p.col) - rit->cells.cbegin());
    if (it != rit->cells.end() && it->col == p.col && it->cell.hasFormula())
        it->cell.value = std::move(value);
}

void CellStore::replaceFormula(CellPos p, FormulaPtr formula)
{
    auto rit = rows_.begin() + (lowerRow(p.row) - rows_.cbegin());
    if (rit == rows_.end() || rit->index != p.row || !formula) return;
    auto it = rit->cells.begin() + (lowerCol(*rit, p.col) - rit->cells.cbegin());
    if (it != rit->cells.end() && it->col == p.col && it->cell.hasFormula())
        it->cell.formula = std::move(formula);
}

void CellStore::setRowProps(int index, const RowProps& props)
{
    if (props.isDefault() && !row(index)) return;
    rowFor(index).props = props;
    dropIfEmpty(index);
}

bool CellStore::anyContent(const Range& r) const
{
    bool found = false;
    forCells(r, [&](CellPos, const Cell& c) { found = found || c.hasContent(); });
    return found;
}

void CellStore::recount(Row& row)
{
    formulas_ -= static_cast<std::size_t>(row.formulas);
    row.formulas = static_cast<int>(std::count_if(row.cells.begin(), row.cells.end(),
                                                  [](const Entry& e) { return e.cell.hasFormula(); }));
    formulas_ += static_cast<std::size_t>(row.formulas);
}

void CellStore::putBlankStretch(std::vector<Row> rows)
{
    std::erase_if(rows, [](const Row& r) { return r.cells.empty() && r.props.isDefault(); });
    if (rows.empty()) return;
    clearRows(rows.front().index, rows.back().index);
    for (auto& r : rows)
        r.formulas = 0; // counted once in place
    const auto pos = rows_.begin() + (lowerRow(rows.front().index) - rows_.cbegin());
    const auto first =
        rows_.insert(pos, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    for (auto it = first; it != first + static_cast<std::ptrdiff_t>(rows.size()); ++it)
        recount(*it);
}

void CellStore::clearRows(int first, int last)
{
    auto b = rows_.begin() + (lowerRow(first) - rows_.cbegin());
    auto e = b;
    while (e != rows_.end() && e->index <= last) {
        formulas_ -= static_cast<std::size_t>(e->formulas);
        ++e;
    }
    rows_.erase(b, e);
}

void CellStore::insertRows(int at, int count)
{
    clearRows(std::max(at, kMaxRows - count + 1), kMaxRows);
    for (auto it = rows_.begin() + (lowerRow(at) - rows_.cbegin()); it != rows_.end(); ++it)
        it->index += count;
}

void CellStore::deleteRows(int at, int count)
{
    clearRows(at, at + count - 1);
    for (auto it = rows_.begin() + (lowerRow(at) - rows_.cbegin()); it != rows_.end(); ++it)
        it->index -= count;
}

void CellStore::insertCols(int at, int count)
{
    for (auto& row : rows_) {
        auto drop = std::find_if(row.cells.begin(), row.cells.end(),
                                 [&](const Entry& e) { return e.col >= at && e.col > kMaxCols - count; });
        row.cells.erase(drop, row.cells.end());
        for (auto& e : row.cells)
            if (e.col >= at) e.col = static_cast<std::uint16_t>(e.col + count);
        recount(row);
    }
    std::erase_if(rows_, [](const Row& r) { return r.cells.empty() && r.props.isDefault(); });
}

void CellStore::deleteCols(int at, int count)
{
    for (auto& row : rows_) {
        std::erase_if(row.cells, [&](const Entry& e) { return e.col >= at && e.col < at + count; });
        for (auto& e : row.cells)
            if (e.col >= at) e.col = static_cast<std::uint16_t>(e.col - count);
        recount(row);
    }
    std::erase_if(rows_, [](const Row& r) { return r.cells.empty() && r.props.isDefault(); });
}

} // namespace office::calc
