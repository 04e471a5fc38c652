#include "office/calc/sheet.h"

#include <algorithm>

namespace office::calc {

Variant Sheet::value(CellPos p) const
{
    const Cell* c = cells_.find(p);
    return c ? c->value : Variant();
}

StyleId Sheet::styleAt(CellPos p) const
{
    if (const Cell* c = cells_.find(p)) return c->style;
    if (const auto* row = cells_.row(p.row); row && row->props.style) return *row->props.style;
    if (auto s = colProps(p.col).style) return *s;
    return kDefaultStyle;
}

ColProps Sheet::colProps(int col) const
{
    auto it =
        std::lower_bound(cols_.begin(), cols_.end(), col, [](const auto& e, int c) { return e.first < c; });
    return it != cols_.end() && it->first == col ? it->second : ColProps{};
}

void Sheet::setColProps(int col, const ColProps& p)
{
    auto it =
        std::lower_bound(cols_.begin(), cols_.end(), col, [](const auto& e, int c) { return e.first < c; });
    const bool exists = it != cols_.end() && it->first == col;
    if (p.isDefault()) {
        if (exists) cols_.erase(it);
    } else if (exists) {
        it->second = p;
    } else {
        cols_.insert(it, {col, p});
    }
}

double Sheet::rowHeight(int row) const
{
    return rowProps(row).height.value_or(defaultRowHeight_);
}

double Sheet::columnWidth(int col) const
{
    return colProps(col).width.value_or(defaultColumnWidth_);
}

std::optional<Range> Sheet::mergeAt(CellPos p) const
{
    for (const auto& m : merges_)
        if (m.contains(p)) return m;
    return std::nullopt;
}

bool Sheet::cutsMerge(const Range& r) const
{
    return std::any_of(merges_.begin(), merges_.end(),
                       [&](const Range& m) { return m.intersects(r) && !r.contains(m); });
}

void Sheet::addRowBreak(int beforeRow)
{
    auto it = std::lower_bound(rowBreaks_.begin(), rowBreaks_.end(), beforeRow);
    if (it == rowBreaks_.end() || *it != beforeRow) rowBreaks_.insert(it, beforeRow);
}

void Sheet::removeRowBreak(int beforeRow)
{
    auto it = std::lower_bound(rowBreaks_.begin(), rowBreaks_.end(), beforeRow);
    if (it != rowBreaks_.end() && *it == beforeRow) rowBreaks_.erase(it);
}

std::optional<Range> Sheet::usedRange() const
{
    std::optional<Range> used;
    for (const auto& row : cells_.rows()) {
        if (row.cells.empty()) continue;
        const int first = row.cells.front().col, last = row.cells.back().col;
        if (!used) {
            used = Range{row.index, first, row.index, last};
            continue;
        }
        used->row2 = row.index;
        used->col1 = std::min(used->col1, first);
        used->col2 = std::max(used->col2, last);
    }
    return used;
}

bool Sheet::anyLocked(const Range& r, const StyleTable& styles) const
{
    auto locked = [&](StyleId id) { return styles.get(id).locked; };
    // Columns of the area whose own format (or the default) is locked: a position without a cell
    // in a row without a format of its own takes that.
    std::vector<int> lockedCols;
    for (int c = r.col1; c <= r.col2; ++c)
        if (locked(colProps(c).style.value_or(kDefaultStyle))) lockedCols.push_back(c);
    int rowsSeen = 0;
    bool found = false;
    cells_.forRows(r.row1, r.row2, [&](const CellStore::Row& row) {
        if (found) return;
        ++rowsSeen;
        auto it = std::lower_bound(row.cells.begin(), row.cells.end(), r.col1,
                                   [](const CellStore::Entry& e, int c) { return e.col < c; });
        int stored = 0;
        auto lc = lockedCols.begin();
        bool bareLockedCol = false;
        for (; it != row.cells.end() && it->col <= r.col2; ++it, ++stored) {
            if (locked(it->cell.style)) {
                found = true;
                return;
            }
            while (lc != lockedCols.end() && *lc < it->col) {
                bareLockedCol = true; // a locked-format column without a cell in this row
                ++lc;
            }
            if (lc != lockedCols.end() && *lc == it->col) ++lc;
        }
        if (stored == r.colCount()) return;
        if (row.props.style)
            found = locked(*row.props.style);
        else
            found = bareLockedCol || lc != lockedCols.end();
    });
    if (found) return true;
    // rows without any entry take the column formats
    return rowsSeen < r.rowCount() && !lockedCols.empty();
}

} // namespace office::calc
