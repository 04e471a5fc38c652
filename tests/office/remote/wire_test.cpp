#include "office/remote/wire.h"

#include <gtest/gtest.h>

namespace office::remote {
namespace {

// Objects as numbers: the codec of these tests knows the objects 1 and 2.
class TestObject : public Object
{
  public:
    const MemberTable& members() const override
    {
        static const MemberTable table("Range");
        return table;
    }
};

class TwoObjects : public ObjectCodec
{
  public:
    ObjectRef objects[2] = {std::make_shared<TestObject>(), std::make_shared<TestObject>()};
    void write(Writer& w, const ObjectRef& o) override
    {
        w.u64(o == objects[0] ? 1 : 2);
        w.text(o->className());
    }
    ObjectRef read(std::uint64_t id, std::string_view) override
    {
        if (id < 1 || id > 2) throw ProtocolError("unknown object");
        return objects[id - 1];
    }
};

std::vector<std::uint8_t> payloadOf(const Writer& w)
{
    const std::string& b = w.bytes();
    return {b.begin() + 4, b.end()};
}

Variant nested()
{
    Array inner(1, 2);
    inner(1, 1) = Variant("内");
    inner(1, 2) = Variant(CellError::NA);
    Array outer(2, 1, 0, 0);
    outer(0, 0) = Variant(std::move(inner));
    outer(1, 0) = Variant::date(45292.5);
    return Variant(std::move(outer));
}

TEST(Wire, ValuesArriveAsTheyWereSent)
{
    TwoObjects codec;
    const std::vector<Variant> values = {Variant(),
                                         Variant::null(),
                                         Variant(true),
                                         Variant(-9007199254740993LL),
                                         Variant(2.5),
                                         Variant::date(45292.375),
                                         Variant("√ 资产评估"),
                                         Variant(CellError::Ref),
                                         Variant(codec.objects[1]),
                                         Variant(ObjectRef()),
                                         nested()};
    for (const Variant& v : values) {
        Writer w(&codec);
        w.begin(MessageType::Result);
        w.variant(v);
        w.end();
        const auto payload = payloadOf(w);
        const Reply r = decodeReply(payload, codec);
        EXPECT_EQ(r.type, MessageType::Result);
        EXPECT_EQ(r.value, v) << v.debugString();
    }
}

TEST(Wire, CallsKeepMissingAndNamedArguments)
{
    TwoObjects codec;
    Writer w(&codec);
    w.begin(MessageType::Invoke);
    w.objectValue(1, "Range");
    w.u8(static_cast<std::uint8_t>(CallKind::Put));
    w.text("Value");
    w.args(Args{Variant(1)}.addMissing().named("Shift", Variant(-4121)));
    w.u8(1);
    w.variant(Variant("x"));
    w.end();
    const auto payload = payloadOf(w);
    const Request q = decodeRequest(payload, codec);
    EXPECT_EQ(q.target, codec.objects[0]);
    EXPECT_EQ(q.call, CallKind::Put);
    EXPECT_EQ(q.member, "Value");
    ASSERT_EQ(q.args.positional().size(), 2u);
    EXPECT_EQ(*q.args.positional()[0], Variant(1));
    EXPECT_FALSE(q.args.positional()[1].has_value());
    ASSERT_EQ(q.args.namedArgs().size(), 1u);
    EXPECT_EQ(q.args.namedArgs()[0].name, "Shift");
    EXPECT_EQ(q.value, Variant("x"));
}

// Every malformed request is refused whole, whatever part of it is wrong.
TEST(Wire, MalformedRequestsAreRefused)
{
    auto frame = [](std::initializer_list<std::uint8_t> bytes) { return std::vector<std::uint8_t>(bytes); };
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> payload;
    };
    const Case cases[] = {
        {"empty", {}},
        {"unknown type", frame({200})},
        {"a reply type", frame({64, 0})},
        {"hello cut short", frame({1, 1, 0})},
        {"kind longer than the frame", frame({2, 255, 255, 255, 127, 'E'})},
        {"trailing bytes", frame({7, 0})},
        {"release of nothing", frame({6, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0})},
        {"invoke of Nothing", frame({5, 8, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"invoke of an unknown object", frame({5, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"bad call kind", frame({5, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7})},
        {"get with a value",
         frame({5, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})},
        {"array larger than its frame",
         frame({10, 9, 255, 255, 0, 0, 255, 255, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"unknown error value", frame({10, 7, 1, 0, 0, 0})},
        {"Boolean of 2", frame({10, 2, 2})},
        {"unknown dialog", frame({9, 9})},
    };
    TwoObjects codec;
    for (const Case& c : cases)
        EXPECT_THROW(decodeRequest(c.payload, codec), ProtocolError) << c.name;
}

TEST(Wire, DeeplyNestedArraysAreRefused)
{
    // Eleven arrays of one element, one inside the other.
    std::vector<std::uint8_t> payload{10};
    for (int i = 0; i < 11; ++i)
        payload.insert(payload.end(), {9, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    payload.push_back(0);
    TwoObjects codec;
    EXPECT_THROW(decodeRequest(payload, codec), ProtocolError);
}

TEST(Wire, FrameLengthsAreBounded)
{
    const std::uint8_t zero[4] = {0, 0, 0, 0}, huge[4] = {0, 0, 0, 0x10}, fine[4] = {5, 0, 0, 0};
    EXPECT_THROW(frameLength(zero), ProtocolError);
    EXPECT_THROW(frameLength(huge), ProtocolError);
    EXPECT_EQ(frameLength(fine), 5u);
}

} // namespace
} // namespace office::remote

namespace office::remote {
namespace {

// A block larger than a message may carry is refused by the side that would send it (the call
// fails with "Out of memory"), never sent for the other side to drop the connection over.
TEST(Wire, ABlockTooLargeIsRefusedBeforeSending)
{
    Writer w;
    w.begin(MessageType::Result);
    EXPECT_THROW(w.variant(Variant(Array(2049, 2048))), ProtocolError);
}

} // namespace
} // namespace office::remote

namespace office::remote {
namespace {

// The dialogs a client answers for the office, recording the notices it was told.
struct Told : OfficeDialogs
{
    std::vector<std::pair<std::string, std::string>> notices;
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveAsFile(const FileDialogRequest&) override { return std::nullopt; }
    ReplaceAnswer confirmReplace(const std::string&) override { return ReplaceAnswer::Cancel; }
    void printPreview(const PrintPreviewRequest&) override {}
    void fileNotice(const std::string& workbook, const std::string& text) override
    {
        notices.emplace_back(workbook, text);
    }
};

// Questions cross the wire and are answered by `other`, as the client at the far end answers them.
struct Loopback : RemoteDialogs
{
    TwoObjects codec;
    OfficeDialogs& other;
    explicit Loopback(OfficeDialogs& o) : other(o) {}
    Variant ask(const DialogRequest& request) override
    {
        Writer w(&codec);
        writeDialog(w, request);
        const std::string& b = w.bytes();
        const std::vector<std::uint8_t> bytes(b.begin(), b.end());
        Reader r(bytes, &codec);
        return answerDialog(other, readDialog(r));
    }
};

TEST(Wire, TheNoticeOfWhatASaveWillNotKeepReachesTheCaller)
{
    Told client;
    Loopback office(client);
    office.fileNotice("客户.xlsx", "此工作簿中的以下内容在保存时不会保留：图表工作表“图表1”。");
    ASSERT_EQ(client.notices.size(), 1u);
    EXPECT_EQ(client.notices[0].first, "客户.xlsx");
    EXPECT_EQ(client.notices[0].second, "此工作簿中的以下内容在保存时不会保留：图表工作表“图表1”。");
}

} // namespace
} // namespace office::remote
