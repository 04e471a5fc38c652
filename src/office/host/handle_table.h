#pragma once
// The objects the office has handed to one connection, by the numbers the connection knows them
// by, each with the number of references the connection holds. The same object always gets the
// same number while the connection holds it, so the program can tell two references to one object
// apart from two objects. Numbers are never reused.

#include "office/remote/wire.h"

#include <cstdint>
#include <unordered_map>

namespace office::host {

class HandleTable : public remote::ObjectCodec
{
  public:
    // Hands the object out once more (ObjectCodec): writes its number and class name.
    void write(remote::Writer& w, const ObjectRef& object) override;
    // The object of a number this connection holds; ProtocolError for any other number.
    ObjectRef read(std::uint64_t id, std::string_view className) override;

    // Gives back `count` references; false when the connection does not hold that many.
    bool release(std::uint64_t id, std::uint32_t count);
    bool holds(const Object& object) const { return ids_.contains(&object); }
    // Whether any object held satisfies the test.
    template <class Test> bool any(const Test& test) const
    {
        for (const auto& [id, entry] : entries_)
            if (test(*entry.object)) return true;
        return false;
    }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry
    {
        ObjectRef object;
        std::uint64_t references = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<const Object*, std::uint64_t> ids_;
    std::uint64_t next_ = 1;
};

} // namespace office::host
