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

std::vector<std::string_view> splitList(std::string_view text)
{
    std::vector<std::string_view> out;
    while (true) {
        const auto at = text.find('|');
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

} // namespace templates
