#pragma once
// The sparse grid of one sheet: only rows that hold a cell or a row property exist, each with its
// cells sorted by column. An empty sheet is an empty vector; moving rows costs the rows below the
// edit, never the size of the grid.

#include "office/calc/address.h"
#include "office/calc/cell.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace office::calc {

class CellStore
{
  public:
    struct Entry
    {
        Cell cell;
        std::uint16_t col; // after the cell, where it fits in the cell's padding
    };
    struct Row
    {
        int index = 0;
        RowProps props;
        std::vector<Entry> cells;
        int formulas = 0;
    };

    const Cell* find(CellPos p) const;
    const Row* row(int index) const;
    RowProps rowProps(int index) const;
    const std::vector<Row>& rows() const { return rows_; }
    std::size_t formulaCount() const { return formulas_; }
    std::size_t cellCount() const;

    // Writes. A cell is replaced whole; erase drops it (value, formula and format).
    void put(CellPos p, Cell cell);
    void erase(CellPos p);
    void setStyle(CellPos p, StyleId style);
    // The result of a formula, as the evaluator computes it; no effect on a cell without formula.
    void setCachedValue(CellPos p, Variant value);
    // Replaces the formula of an existing formula cell, keeping its cached value and format.
    void replaceFormula(CellPos p, FormulaPtr formula);
    void setRowProps(int index, const RowProps& props);
    // Gives `change` the properties of every row first…last in turn (a row that does not exist
    // yet starts from the defaults): one walk along the rows instead of a search for each.
    template <class F> void changeRowProps(int first, int last, F&& change)
    {
        auto it = rows_.begin() + (lowerRow(first) - rows_.cbegin());
        for (int r = first; r <= last; ++r) {
            if (it == rows_.end() || it->index != r) {
                RowProps p;
                change(p);
                if (p.isDefault()) continue;
                it = rows_.insert(it, Row{});
                it->index = r;
                it->props = p;
            } else {
                change(it->props);
                if (it->cells.empty() && it->props.isDefault()) {
                    it = rows_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

    // The rows from `first` to `last`, in order (those that exist).
    template <class F> void forRows(int first, int last, F&& f) const
    {
        for (auto it = lowerRow(first); it != rows_.end() && it->index <= last; ++it)
            f(*it);
    }
    // The cells of one row in columns first…last, in order.
    template <class F> static void forColumns(const Row& row, int first, int last, F&& f)
    {
        for (auto it = lowerCol(row, first); it != row.cells.end() && it->col <= last; ++it)
            f(*it);
    }
    // The cells of an area, in row then column order.
    template <class F> void forCells(const Range& r, F&& f) const
    {
        forRows(r.row1, r.row2, [&](const Row& row) {
            forColumns(row, r.col1, r.col2, [&](const Entry& e) { f(CellPos{row.index, e.col}, e.cell); });
        });
    }

    bool anyContent(const Range& r) const;

    // Structural moves of storage alone (the caller checks room and adjusts everything else).
    // Inserting shifts rows at and below `at` down; whatever passes the last row is dropped.
    void insertRows(int at, int count);
    void deleteRows(int at, int count);
    // With `formatFromLeft`, the new cells of each row take the format of the cell left of them
    // where it differs from that one (the format the new columns get as a whole).
    void insertCols(int at, int count, std::optional<StyleId> formatFromLeft = std::nullopt);
    void deleteCols(int at, int count);
    // Puts whole rows at once into a stretch of rows that holds nothing (what an insertion just
    // opened): one move of the rows below instead of one per row. `rows` are sorted by index.
    void putBlankStretch(std::vector<Row> rows);
    // Drops every cell and row property of rows first…last.
    void clearRows(int first, int last);

  private:
    using RowIt = std::vector<Row>::const_iterator;
    RowIt lowerRow(int index) const;
    static std::vector<Entry>::const_iterator lowerCol(const Row& row, int col);
    Row& rowFor(int index);
    void dropIfEmpty(int index);
    void recount(Row& row);

    std::vector<Row> rows_;
    std::size_t formulas_ = 0;
};

} // namespace office::calc
