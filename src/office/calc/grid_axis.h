#pragma once
// Stable names (keys) for the rows or the columns of one sheet. The dependency graph stores rows
// and columns by key, so that inserting or deleting them renames nothing it holds about the ones
// that merely move: only the keys' positions change, in one pass over an array, whatever the
// number of formulas beyond the edit.

#include "office/calc/address.h"

#include <cstdint>
#include <vector>

namespace office::calc {

// `Extent`: the rows or columns of the grid.
template <int Extent> class GridAxis
{
  public:
    // Ends of areas that stay at the edges of the grid, wherever the lines move (a whole column
    // keeps all its rows, a whole row all its columns).
    static constexpr int kTop = -1;
    static constexpr int kBottom = -2;

    // The key of a line that exists now (1 … Extent).
    int key(int pos) const { return keys_.empty() ? pos : keys_[static_cast<std::size_t>(pos)]; }
    // Where the line of `key` is now; 0 once it was deleted or pushed off the grid.
    int pos(int key) const;
    // The keys of an area's ends: an area that reaches the grid's end keeps reaching it.
    int topKey(int top, int bottom) const;
    int bottomKey(int bottom) const;
    // The key the next new line would get: each edit makes as many keys as lines it moves in.
    int nextKey() const { return keys_.empty() ? Extent + 1 : static_cast<int>(positions_.size()); }

    // Lines inserted before `first` (the last `count` lines leave the grid), or deleted from
    // `first` on (blank lines come in at the end).
    void insert(int first, int count);
    void erase(int first, int count);

  private:
    void materialize();
    void renumberFrom(int pos);

    // By position (index 0 unused) and by key; both empty while every line is its own key.
    std::vector<int> keys_;
    std::vector<int> positions_;
};

using RowAxis = GridAxis<kMaxRows>;
using ColumnAxis = GridAxis<kMaxCols>;

extern template class GridAxis<kMaxRows>;
extern template class GridAxis<kMaxCols>;

} // namespace office::calc
