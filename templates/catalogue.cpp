#include "templates/catalogue.h"

namespace templates {

const TableEntry* TableList::atRow(int row) const
{
    if (row < kFirstRow || row > lastRow()) return nullptr;
    return &entries[static_cast<std::size_t>(row - kFirstRow)];
}

const TableEntry* TableList::find(std::string_view tab, int* row) const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].tab == tab) {
            if (row) *row = rowOf(i);
            return &entries[i];
        }
    }
    return nullptr;
}

} // namespace templates
