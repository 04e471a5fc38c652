// Bytes from a socket: the office splits them into frames and decodes each request whole, refusing
// what is malformed (ProtocolError) without crashing, hanging or allocating beyond the frame. A
// request that decodes is written out again and decodes again.
#include "office/remote/wire.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace office::remote;

namespace {

class Obj final : public office::Object
{
  public:
    const office::MemberTable& members() const override
    {
        static const office::MemberTable table("Range");
        return table;
    }
};

// The objects 1 to 3 exist; any other number is refused, as a connection's table refuses it.
class ThreeObjects final : public ObjectCodec
{
  public:
    office::ObjectRef objects[3] = {std::make_shared<Obj>(), std::make_shared<Obj>(),
                                    std::make_shared<Obj>()};
    void write(Writer& w, const office::ObjectRef& o) override
    {
        std::uint64_t id = 1;
        while (id < 3 && objects[id - 1] != o)
            ++id;
        w.u64(id);
        w.text(o->className());
    }
    office::ObjectRef read(std::uint64_t id, std::string_view) override
    {
        if (id < 1 || id > 3) throw ProtocolError("unknown object");
        return objects[id - 1];
    }
};

void rewrite(const Request& q, ThreeObjects& codec)
{
    Writer w(&codec);
    w.begin(MessageType::Invoke);
    w.variant(office::Variant(q.target));
    w.u8(static_cast<std::uint8_t>(q.call));
    w.text(q.member);
    w.args(q.args);
    w.u8(q.value ? 1 : 0);
    if (q.value) w.variant(*q.value);
    w.end();
    const std::string& bytes = w.bytes();
    const std::span<const std::uint8_t> payload(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4,
                                                bytes.size() - 4);
    const Request again = decodeRequest(payload, codec);
    if (again.member != q.member || again.args.positional().size() != q.args.positional().size() ||
        again.args.namedArgs().size() != q.args.namedArgs().size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ThreeObjects codec;
    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 4) {
        std::uint32_t length;
        try {
            length = frameLength(rest.data());
        } catch (const ProtocolError&) {
            return 0; // the connection closes
        }
        if (rest.size() - 4 < length) return 0; // waits for the rest
        const auto payload = rest.subspan(4, length);
        rest = rest.subspan(4 + length);
        try {
            const Request q = decodeRequest(payload, codec);
            if (q.type == MessageType::Invoke) rewrite(q, codec);
        } catch (const ProtocolError&) {
            return 0;
        }
        try {
            decodeReply(payload, codec);
        } catch (const ProtocolError&) {
        }
    }
    return 0;
}
