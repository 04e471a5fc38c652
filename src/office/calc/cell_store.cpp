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
    if (r.col2 < kMaxCols) {
        forCells(r, [&](CellPos, const Cell& c) { found = found || c.hasContent(); });
        return found;
    }
    // up to the grid's right edge (what an insertion would push off): each row from its end
    forRows(r.row1, r.row2, [&](const Row& row) {
        for (auto it = row.cells.rbegin(); !found && it != row.cells.rend() && it->col >= r.col1; ++it)
            found = it->cell.hasContent();
    });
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

void CellStore::insertCols(int at, int count, std::optional<StyleId> formatFromLeft)
{
    // One visit to each row, from its end: the cells right of `at` move along (they are all
    // touched anyway, and walked in order rather than searched), and the new ones are put in while
    // the row's cells are at hand.
    const int last = kMaxCols - count; // the last column that stays on the grid
    bool emptied = false;
    for (auto& row : rows_) {
        auto& cells = row.cells;
        auto drop = cells.end();
        while (drop != cells.begin() && std::prev(drop)->col > last)
            --drop;
        auto moved = drop;
        while (moved != cells.begin() && std::prev(moved)->col >= at)
            --moved;
        const auto first = moved - cells.begin();
        if (drop != cells.end()) {
            const auto gone =
                std::count_if(drop, cells.end(), [](const Entry& e) { return e.cell.hasFormula(); });
            row.formulas -= static_cast<int>(gone);
            formulas_ -= static_cast<std::size_t>(gone);
            cells.erase(drop, cells.end());
        }
        for (auto it = cells.begin() + first; it != cells.end(); ++it)
            it->col = static_cast<std::uint16_t>(it->col + count);
        if (formatFromLeft && first > 0) {
            const Entry& left = cells[static_cast<std::size_t>(first - 1)];
            if (left.col == at - 1 && left.cell.style != *formatFromLeft) {
                const StyleId style = left.cell.style;
                auto made = cells.insert(cells.begin() + first, static_cast<std::size_t>(count),
                                         Entry{Cell{{}, {}, style}, 0});
                for (int c = at; c < at + count; ++c, ++made)
                    made->col = static_cast<std::uint16_t>(c);
            }
        }
        emptied = emptied || (cells.empty() && row.props.isDefault());
    }
    if (emptied) std::erase_if(rows_, [](const Row& r) { return r.cells.empty() && r.props.isDefault(); });
}

void CellStore::deleteCols(int at, int count)
{
    bool emptied = false;
    for (auto& row : rows_) {
        auto& cells = row.cells;
        const auto first = cells.begin() + (lowerCol(row, at) - cells.cbegin());
        const auto end =
            std::find_if(first, cells.end(), [&](const Entry& e) { return e.col >= at + count; });
        const auto gone = std::count_if(first, end, [](const Entry& e) { return e.cell.hasFormula(); });
        row.formulas -= static_cast<int>(gone);
        formulas_ -= static_cast<std::size_t>(gone);
        for (auto it = cells.erase(first, end); it != cells.end(); ++it)
            it->col = static_cast<std::uint16_t>(it->col - count);
        emptied = emptied || (cells.empty() && row.props.isDefault());
    }
    if (emptied) std::erase_if(rows_, [](const Row& r) { return r.cells.empty() && r.props.isDefault(); });
}

} // namespace office::calc
