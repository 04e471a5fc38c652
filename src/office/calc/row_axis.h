#pragma once
// Stable names (keys) for the rows of one sheet. The dependency graph stores rows by key, so that
// inserting or deleting rows renames nothing it holds about the rows that merely move: only the
// keys' positions change, in one pass over an array, whatever the number of formulas below.

#include <cstdint>
#include <vector>

namespace office::calc {

class RowAxis
{
  public:
    // Ends of areas that stay at the edges of the grid, wherever the rows move (a whole column
    // keeps all its rows).
    static constexpr int kTop = -1;
    static constexpr int kBottom = -2;

    // The key of a row that exists now (1 … the last row).
    int key(int row) const { return keys_.empty() ? row : keys_[static_cast<std::size_t>(row)]; }
    // Where the row of `key` is now; 0 once it was deleted or pushed off the grid.
    int row(int key) const;
    // The keys of an area's ends: an area that reaches the grid's bottom keeps reaching it.
    int topKey(int top, int bottom) const;
    int bottomKey(int bottom) const;

    // Rows inserted before `first` (the last `count` rows leave the grid), or deleted from
    // `first` on (blank rows come in at the bottom).
    void insert(int first, int count);
    void erase(int first, int count);

  private:
    void materialize();
    void renumberFrom(int row);

    // By row (index 0 unused) and by key; both empty while every row is its own key.
    std::vector<int> keys_;
    std::vector<int> rows_;
};

} // namespace office::calc
