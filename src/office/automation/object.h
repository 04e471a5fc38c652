#pragma once
// Late-bound objects: every object of the object model answers get, put and call of a member by
// name (case-insensitive, as in the automation world) with positional and named arguments. Each
// class has one member table that maps names to its C++ implementation. A remote proxy overrides
// invoke() and forwards the same triple over the socket.

#include "office/automation/variant.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace office {

struct NamedArg {
    std::string name;
    Variant value;
};

// The arguments of one call: positional first, then named ones (`Shift:=xlDown`). A positional
// argument may be left out (VB's `f(, 2)`) with Args::missing().
class Args {
public:
    Args() = default;
    Args(std::initializer_list<Variant> positional);

    Args& add(Variant v);
    Args& addMissing();
    Args& named(std::string name, Variant v);

    const std::vector<std::optional<Variant>>& positional() const { return positional_; }
    const std::vector<NamedArg>& namedArgs() const { return named_; }
    bool empty() const { return positional_.empty() && named_.empty(); }

private:
    std::vector<std::optional<Variant>> positional_;
    std::vector<NamedArg> named_;
};

// The arguments as the member sees them: one slot per declared parameter, named arguments placed
// in their slots. A slot that was not given is "missing".
class Params {
public:
    explicit Params(std::vector<std::optional<Variant>> slots) : slots_(std::move(slots)) {}

    std::size_t size() const { return slots_.size(); }
    bool has(std::size_t i) const { return i < slots_.size() && slots_[i].has_value(); }
    // The value of a required parameter; missing is error 449.
    const Variant& operator[](std::size_t i) const;
    Variant valueOr(std::size_t i, Variant fallback) const { return has(i) ? *slots_[i] : std::move(fallback); }

private:
    std::vector<std::optional<Variant>> slots_;
};

enum class CallKind { Get, Put, Method };

class Object;

// Case-insensitive (ASCII) lookup of member names without allocating.
struct MemberNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
};
struct MemberNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// One class's members. Build it once (a function-local static) with MemberTableOf<T>.
class MemberTable {
public:
    using Getter = std::function<Variant(Object&, const Params&)>;
    using Putter = std::function<void(Object&, const Params&, const Variant&)>;

    struct Member {
        std::string name;                // as declared, for messages
        std::vector<std::string> params; // parameter names, for named arguments
        Getter get;                      // property get, or the method itself
        Putter put;                      // property put; empty for read-only properties
        bool isMethod = false;
    };

    explicit MemberTable(std::string className) : className_(std::move(className)) {}

    const std::string& className() const { return className_; }
    const Member* find(std::string_view name) const;
    Variant invoke(Object& self, CallKind kind, std::string_view name, const Args& args,
                   const Variant* value) const;

protected:
    void addMember(Member m);

private:
    std::string className_;
    std::unordered_map<std::string, Member, MemberNameHash, MemberNameEqual> members_;
};

// Typed builder: the lambdas receive the object as T&.
//   static const auto table = MemberTableOf<Range>("Range")
//       .property("Value", [](Range& r, const Params&) { return r.value(); },
//                          [](Range& r, const Params&, const Variant& v) { r.setValue(v); })
//       .method("Insert", [](Range& r, const Params& p) { r.insert(p.valueOr(0, {})); return Variant(); },
//               {"Shift", "CopyOrigin"});
template <class T>
class MemberTableOf : public MemberTable {
public:
    using TGetter = std::function<Variant(T&, const Params&)>;
    using TPutter = std::function<void(T&, const Params&, const Variant&)>;

    explicit MemberTableOf(std::string className) : MemberTable(std::move(className)) {}

    MemberTableOf&& property(std::string name, TGetter get, TPutter put = {}, std::vector<std::string> params = {}) &&
    {
        Member m{std::move(name), std::move(params), wrapGet(std::move(get)), {}, false};
        if (put)
            m.put = [put = std::move(put)](Object& o, const Params& p, const Variant& v) {
                put(static_cast<T&>(o), p, v);
            };
        addMember(std::move(m));
        return std::move(*this);
    }

    MemberTableOf&& method(std::string name, TGetter fn, std::vector<std::string> params = {}) &&
    {
        addMember(Member{std::move(name), std::move(params), wrapGet(std::move(fn)), {}, true});
        return std::move(*this);
    }

private:
    static Getter wrapGet(TGetter g)
    {
        if (!g)
            return {};
        return [g = std::move(g)](Object& o, const Params& p) { return g(static_cast<T&>(o), p); };
    }
};

// Whether the server that made an object still runs: an application instance until it quits, an
// office process until its connection is lost. The server ends it once; copies share the state.
class Lifeline {
public:
    Lifeline() : ended_(std::make_shared<bool>(false)) {}
    void end() const { *ended_ = true; }
    bool ended() const { return *ended_; }

private:
    std::shared_ptr<bool> ended_;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // get, put and call are where every use of an object passes, local or remote. An object tied to
    // a lifeline fails them all with error 462 once its server has ended, and the objects its
    // members hand out are tied to the same lifeline, so that none of them goes on answering.
    Variant get(std::string_view member, const Args& args = {})
    {
        return handOut(invokeAlive(CallKind::Get, member, args, nullptr));
    }
    void put(std::string_view member, const Variant& value, const Args& args = {})
    {
        invokeAlive(CallKind::Put, member, args, &value);
    }
    Variant call(std::string_view member, const Args& args = {})
    {
        return handOut(invokeAlive(CallKind::Method, member, args, nullptr));
    }

    // Ties the object to its server's lifeline (the root object of a server: its application).
    void tieTo(const Lifeline& lifeline) { lifeline_ = lifeline; }
    const std::optional<Lifeline>& lifeline() const { return lifeline_; }

    // The one entry point: a local object dispatches through its member table; a proxy forwards.
    virtual Variant invoke(CallKind kind, std::string_view member, const Args& args, const Variant* value)
    {
        return members().invoke(*this, kind, member, args, value);
    }

    virtual const MemberTable& members() const = 0;
    std::string_view className() const { return members().className(); }

private:
    Variant invokeAlive(CallKind kind, std::string_view member, const Args& args, const Variant* value);
    Variant handOut(Variant result) const;

    std::optional<Lifeline> lifeline_;
};

// The base of typed handles (xl::Range, wd::Document …): thin one-liners over get/put/call.
//   class Range : public office::Handle {
//   public:
//       using Handle::Handle;
//       Variant Value() const { return get("Value"); }
//       void setValue(const Variant& v) const { put("Value", v); }
//       Range Cells(long r, long c) const { return getAs<Range>("Cells", {r, c}); }
//   };
class Handle {
public:
    Handle() = default;
    explicit Handle(ObjectRef object) : object_(std::move(object)) {}
    explicit Handle(const Variant& v) : object_(v.object()) {}

    const ObjectRef& object() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool isNothing() const { return object_ == nullptr; }
    // Same underlying object (VB's `Is`).
    bool is(const Handle& other) const { return object_ == other.object_; }
    Variant asVariant() const { return Variant(object_); }

protected:
    Variant get(std::string_view m, const Args& a = {}) const { return target().get(m, a); }
    void put(std::string_view m, const Variant& v, const Args& a = {}) const { target().put(m, v, a); }
    Variant call(std::string_view m, const Args& a = {}) const { return target().call(m, a); }
    template <class H>
    H getAs(std::string_view m, const Args& a = {}) const
    {
        return H(get(m, a).object());
    }
    template <class H>
    H callAs(std::string_view m, const Args& a = {}) const
    {
        return H(call(m, a).object());
    }

private:
    Object& target() const;
    ObjectRef object_;
};

} // namespace office
