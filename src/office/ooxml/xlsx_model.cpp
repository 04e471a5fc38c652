#include "office/ooxml/xlsx_model.h"

#include <algorithm>

namespace office::ooxml {
namespace {

Cell blank(int row, int col)
{
    Cell c;
    c.row = row;
    c.col = col;
    return c;
}

auto position(const std::vector<Cell>& cells, int row, int col)
{
    return std::lower_bound(cells.begin(), cells.end(), CellRef{row, col},
                            [](const Cell& c, const CellRef& r) {
                                return CellRef{c.row, c.col} < r;
                            });
}

} // namespace

Cell& Sheet::cell(int row, int col)
{
    // Cells mostly arrive in order: appending is the common case.
    if (cells.empty() || CellRef{cells.back().row, cells.back().col} < CellRef{row, col}) {
        cells.push_back(blank(row, col));
        return cells.back();
    }
    const auto it = position(cells, row, col);
    if (it != cells.end() && it->row == row && it->col == col)
        return cells[static_cast<std::size_t>(it - cells.begin())];
    return *cells.insert(cells.begin() + (it - cells.cbegin()), blank(row, col));
}

const Cell* Sheet::findCell(int row, int col) const
{
    const auto it = position(cells, row, col);
    return it != cells.end() && it->row == row && it->col == col ? &*it : nullptr;
}

} // namespace office::ooxml
