#include "office/automation/object.h"

#include "office/automation/error.h"

namespace office {

namespace {
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
} // namespace

Args::Args(std::initializer_list<Variant> positional)
{
    positional_.reserve(positional.size());
    for (const auto& v : positional)
        positional_.emplace_back(v);
}

Args& Args::add(Variant v)
{
    positional_.emplace_back(std::move(v));
    return *this;
}

Args& Args::addMissing()
{
    positional_.emplace_back(std::nullopt);
    return *this;
}

Args& Args::named(std::string name, Variant v)
{
    named_.push_back({std::move(name), std::move(v)});
    return *this;
}

const Variant& Params::operator[](std::size_t i) const
{
    if (!has(i))
        raise(err::ArgumentNotOptional, "Argument not optional");
    return *slots_[i];
}

std::size_t MemberNameHash::operator()(std::string_view s) const noexcept
{
    std::size_t h = 1469598103934665603ull;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
    return h;
}

bool MemberNameEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

void MemberTable::addMember(Member m)
{
    std::string key = m.name;
    members_.insert_or_assign(std::move(key), std::move(m));
}

const MemberTable::Member* MemberTable::find(std::string_view name) const
{
    auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second;
}

Variant MemberTable::invoke(Object& self, CallKind kind, std::string_view name, const Args& args,
                            const Variant* value) const
{
    const Member* m = find(name);
    if (!m)
        raise(err::NoSuchMember, "Object doesn't support this property or method");

    // Place the arguments in their parameter slots.
    std::vector<std::optional<Variant>> slots(m->params.size());
    const auto& pos = args.positional();
    if (pos.size() > slots.size())
        raise(err::WrongNumberOfArguments, "Wrong number of arguments or invalid property assignment");
    for (std::size_t i = 0; i < pos.size(); ++i)
        slots[i] = pos[i];
    for (const auto& n : args.namedArgs()) {
        std::size_t i = 0;
        while (i < m->params.size() && !MemberNameEqual{}(m->params[i], n.name))
            ++i;
        if (i == m->params.size())
            raise(err::NamedArgumentNotFound, "Named argument not found");
        slots[i] = n.value;
    }
    Params params(std::move(slots));

    switch (kind) {
    case CallKind::Put:
        if (!m->put)
            raise(m->isMethod ? err::NoSuchMember : err::ReadOnlyProperty,
                  m->isMethod ? "Object doesn't support this property or method" : "Can't set read-only property");
        m->put(self, params, *value);
        return Variant();
    case CallKind::Get:
    case CallKind::Method:
        // VB lets a method be called where a property is read and a property be read with call syntax.
        if (!m->get)
            raise(err::NoSuchMember, "Object doesn't support this property or method");
        return m->get(self, params);
    }
    return Variant();
}

Variant Object::invokeAlive(CallKind kind, std::string_view member, const Args& args, const Variant* value)
{
    if (lifeline_ && lifeline_->ended())
        raiseServerGone();
    return invoke(kind, member, args, value);
}

Variant Object::handOut(Variant result) const
{
    if (!lifeline_ || !result.isObject())
        return result;
    if (Object* handed = result.isNothing() ? nullptr : result.object().get(); handed && !handed->lifeline_)
        handed->lifeline_ = lifeline_;
    return result;
}

Object& Handle::target() const
{
    if (!object_)
        raise(err::ObjectNotSet, "Object variable or With block variable not set");
    return *object_;
}

} // namespace office
