/*
 * Maps stable line keys to current positions and back for one grid axis. Until the first insert or
 * erase, both arrays stay empty and every line is its own key. An edit first builds identity
 * arrays, then shifts keys_ by position and rewrites positions_ from the edit onward. Keys of
 * lines that are deleted or pushed off the grid keep position 0. New lines always get keys past
 * every key issued so far, so no key is ever reused.
 */
#include "office/calc/grid_axis.h"

namespace office::calc {

template <int Extent> int GridAxis<Extent>::pos(int key) const
{
    // The edge markers resolve to the grid's ends whatever moved.
    if (key == kTop) return 1;
    if (key == kBottom) return Extent;
    if (positions_.empty()) return key >= 1 && key <= Extent ? key : 0;
    // A key never issued also gives 0, as does a deleted one, whose stored position was set to 0.
    return key >= 1 && static_cast<std::size_t>(key) < positions_.size()
               ? positions_[static_cast<std::size_t>(key)]
               : 0;
}

template <int Extent> int GridAxis<Extent>::topKey(int top, int bottom) const
{
    // Only an area spanning 1…Extent gets kTop; an area starting at row 1 but ending earlier keeps
    // the first line's key.
    return top == 1 && bottom == Extent ? kTop : key(top);
}

template <int Extent> int GridAxis<Extent>::bottomKey(int bottom) const
{
    return bottom == Extent ? kBottom : key(bottom);
}

template <int Extent> void GridAxis<Extent>::materialize()
{
    // Runs once, on the first edit; index 0 maps to 0 in both arrays.
    if (!keys_.empty()) return;
    keys_.resize(Extent + 1);
    positions_.resize(Extent + 1);
    for (int r = 0; r <= Extent; ++r)
        keys_[static_cast<std::size_t>(r)] = positions_[static_cast<std::size_t>(r)] = r;
}

template <int Extent> void GridAxis<Extent>::renumberFrom(int pos)
{
    // Lines before `pos` kept their places, so only positions from there on are rewritten.
    for (int r = pos; r <= Extent; ++r)
        positions_[static_cast<std::size_t>(keys_[static_cast<std::size_t>(r)])] = r;
}

template <int Extent> void GridAxis<Extent>::insert(int first, int count)
{
    materialize();
    // Lines pushed past Extent leave the grid: their keys now map to 0.
    for (int r = Extent - count + 1; r <= Extent; ++r)
        positions_[static_cast<std::size_t>(keys_[static_cast<std::size_t>(r)])] = 0;
    keys_.resize(keys_.size() - static_cast<std::size_t>(count));
    std::vector<int> fresh(static_cast<std::size_t>(count));
    for (auto& k : fresh) {
        // Fresh keys continue after the largest key issued. Inserting 2 at 3 on an unedited axis
        // gives keys Extent+1 and Extent+2 at positions 3 and 4, and key 3 moves to 5.
        k = static_cast<int>(positions_.size());
        positions_.push_back(0);
    }
    keys_.insert(keys_.begin() + first, fresh.begin(), fresh.end());
    renumberFrom(first);
}

template <int Extent> void GridAxis<Extent>::erase(int first, int count)
{
    materialize();
    for (int r = first; r < first + count; ++r)
        positions_[static_cast<std::size_t>(keys_[static_cast<std::size_t>(r)])] = 0;
    keys_.erase(keys_.begin() + first, keys_.begin() + first + count);
    // Blank lines entering at the end get fresh keys, keeping keys_ at Extent+1 entries.
    for (int i = 0; i < count; ++i) {
        keys_.push_back(static_cast<int>(positions_.size()));
        positions_.push_back(0);
    }
    renumberFrom(first);
}

// These explicit instantiations back the extern template declarations of the header.
template class GridAxis<kMaxRows>;
template class GridAxis<kMaxCols>;

} // namespace office::calc
