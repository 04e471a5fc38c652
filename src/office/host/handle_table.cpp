#include "office/host/handle_table.h"

namespace office::host {

void HandleTable::write(remote::Writer& w, const ObjectRef& object)
{
    auto [it, added] = ids_.try_emplace(object.get(), next_);
    if (added) entries_.emplace(next_++, Entry{object, 0});
    ++entries_.at(it->second).references;
    w.u64(it->second);
    w.text(object->className());
}

ObjectRef HandleTable::read(std::uint64_t id, std::string_view)
{
    auto it = entries_.find(id);
    if (it == entries_.end()) throw remote::ProtocolError("an object this connection does not hold");
    return it->second.object;
}

bool HandleTable::release(std::uint64_t id, std::uint32_t count)
{
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.references < count) return false;
    it->second.references -= count;
    if (it->second.references == 0) {
        ids_.erase(it->second.object.get());
        entries_.erase(it);
    }
    return true;
}

} // namespace office::host
