#include "office/automation/error.h"
#include "office/automation/object.h"

#include <gtest/gtest.h>

#include <functional>

using namespace office;

namespace {

// A small object with a value, a read-only property, an indexed property and a method with
// named parameters, like the members the spreadsheet model declares.
class Cellish : public Object {
public:
    Variant value;
    std::vector<Variant> grid = std::vector<Variant>(10);
    std::string lastInsert;

    const MemberTable& members() const override
    {
        static const auto table =
            MemberTableOf<Cellish>("Cellish")
                .property(
                    "Value", [](Cellish& c, const Params&) { return c.value; },
                    [](Cellish& c, const Params&, const Variant& v) { c.value = v; })
                .property("Row", [](Cellish&, const Params&) { return Variant(8); })
                .property(
                    "Item", [](Cellish& c, const Params& p) { return c.grid.at(p[0].integer()); },
                    [](Cellish& c, const Params& p, const Variant& v) { c.grid.at(p[0].integer()) = v; },
                    {"Index"})
                .method(
                    "Insert",
                    [](Cellish& c, const Params& p) {
                        c.lastInsert = p.valueOr(0, "none").debugString() + "|" +
                                       p.valueOr(1, "none").debugString();
                        return Variant();
                    },
                    {"Shift", "CopyOrigin"});
        return table;
    }
};

class CellHandle : public Handle {
public:
    using Handle::Handle;
    Variant Value() const { return get("Value"); }
    void setValue(const Variant& v) const { put("Value", v); }
};

int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(LateBinding, MemberNamesAreCaseInsensitive)
{
    auto c = std::make_shared<Cellish>();
    c->put("vALUE", 2.5);
    EXPECT_EQ(c->get("value"), Variant(2.5));
    EXPECT_EQ(c->get("ROW"), Variant(8));
}

TEST(LateBinding, ArgumentsReachTheirSlots)
{
    auto c = std::make_shared<Cellish>();
    struct Case {
        const char* name;
        Args args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"none", {}, "String(\"none\")|String(\"none\")"},
        {"positional", Args{-4121}, "Integer(-4121)|String(\"none\")"},
        {"named only", Args().named("copyorigin", 0), "String(\"none\")|Integer(0)"},
        {"skipped positional", Args().addMissing().add(1), "String(\"none\")|Integer(1)"},
        {"positional and named", Args{-4121}.named("CopyOrigin", 1), "Integer(-4121)|Integer(1)"},
    };
    for (const auto& k : cases) {
        c->call("Insert", k.args);
        EXPECT_EQ(c->lastInsert, k.expected) << k.name;
    }
}

TEST(LateBinding, IndexedPropertyGetAndPut)
{
    auto c = std::make_shared<Cellish>();
    c->put("Item", "√", Args{3});
    EXPECT_EQ(c->get("Item", Args().named("Index", 3)), Variant("√"));
}

TEST(LateBinding, FailuresCarryAutomationErrorNumbers)
{
    auto c = std::make_shared<Cellish>();
    struct Case {
        const char* name;
        std::function<void()> call;
        int number;
    };
    const std::vector<Case> cases = {
        {"unknown member", [&] { c->get("Nope"); }, err::NoSuchMember},
        {"read-only property", [&] { c->put("Row", 3); }, err::ReadOnlyProperty},
        {"too many arguments", [&] { c->call("Insert", Args{1, 2, 3}); }, err::WrongNumberOfArguments},
        {"unknown named argument", [&] { c->call("Insert", Args().named("Shiftt", 1)); }, err::NamedArgumentNotFound},
        {"required argument missing", [&] { c->get("Item"); }, err::ArgumentNotOptional},
        {"handle to Nothing", [&] { CellHandle().Value(); }, err::ObjectNotSet},
    };
    for (const auto& k : cases)
        EXPECT_EQ(errorNumberOf(k.call), k.number) << k.name;
}

TEST(LateBinding, TypedHandleIsAOneLinerOverTheCall)
{
    auto c = std::make_shared<Cellish>();
    CellHandle h(c);
    h.setValue("苇舟评估");
    EXPECT_EQ(h.Value(), Variant("苇舟评估"));
    EXPECT_TRUE(h.is(CellHandle(Variant(ObjectRef(c)))));
}
