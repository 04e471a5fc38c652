#include "office/calc/row_axis.h"

#include "office/calc/address.h"

namespace office::calc {

int RowAxis::row(int key) const
{
    if (key == kTop) return 1;
    if (key == kBottom) return kMaxRows;
    if (rows_.empty()) return key >= 1 && key <= kMaxRows ? key : 0;
    return key >= 1 && static_cast<std::size_t>(key) < rows_.size() ? rows_[static_cast<std::size_t>(key)]
                                                                    : 0;
}

int RowAxis::topKey(int top, int bottom) const
{
    return top == 1 && bottom == kMaxRows ? kTop : key(top);
}

int RowAxis::bottomKey(int bottom) const
{
    return bottom == kMaxRows ? kBottom : key(bottom);
}

void RowAxis::materialize()
{
    if (!keys_.empty()) return;
    keys_.resize(kMaxRows + 1);
    rows_.resize(kMaxRows + 1);
    for (int r = 0; r <= kMaxRows; ++r)
        keys_[static_cast<std::size_t>(r)] = rows_[static_cast<std::size_t>(r)] = r;
}

void RowAxis::renumberFrom(int row)
{
    for (int r = row; r <= kMaxRows; ++r)
        rows_[static_cast<std::size_t>(keys_[static_cast<std::size_t>(r)])] = r;
}

void RowAxis::insert(int first, int count)
{
    materialize();
    for (int r = kMaxRows - count + 1; r <= kMaxRows; ++r)
        rows_[static_cast<std::size_t>(keys_[static_cast<std::size_t>(r)])] = 0;
    keys_.resize(keys_.size() - static_cast<std::size_t>(count));
    std::vector<int> fresh(static_cast<std::size_t>(count));
    for (auto& k : fresh) {
        k = static_cast<int>(rows_.size());
        rows_.push_back(0);
    }
    keys_.insert(keys_.begin() + first, fresh.begin(), fresh.end());
    renumberFrom(first);
}

void RowAxis::erase(int first, int count)
{
    materialize();
    for (int r = first; r < first + count; ++r)
        rows_[static_cast<std::size_t>(keys_[static_cast<std::size_t>(r)])] = 0;
    keys_.erase(keys_.begin() + first, keys_.begin() + first + count);
    for (int i = 0; i < count; ++i) {
        keys_.push_back(static_cast<int>(rows_.size()));
        rows_.push_back(0);
    }
    renumberFrom(first);
}

} // namespace office::calc
