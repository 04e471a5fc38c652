#include "office/remote/wire.h"

#include "office/automation/error.h"

#include <bit>
#include <cstring>

namespace office::remote {

namespace {

enum class Tag : std::uint8_t { Empty, Null, Boolean, Integer, Double, Date, String, Error, Object, Array };

bool knownCellError(std::uint32_t code)
{
    for (CellError e : {CellError::Null, CellError::Div0, CellError::Value, CellError::Ref, CellError::Name,
                        CellError::Num, CellError::NA})
        if (static_cast<std::uint32_t>(e) == code) return true;
    return false;
}

[[noreturn]] void malformed(const char* what)
{
    throw ProtocolError(what);
}

} // namespace

ObjectRef objectOrNothing(const Variant& v)
{
    if (!v.isObject()) return nullptr;
    try {
        return v.object();
    } catch (const Error&) {
        return nullptr; // Nothing
    }
}

// ---- Writer ----

void Writer::begin(MessageType type)
{
    frameStart_ = out_.size();
    u32(0);
    u8(static_cast<std::uint8_t>(type));
}

void Writer::end()
{
    if (out_.size() - frameStart_ - 4 > kMaxFrame) throw ProtocolError("a message too large to send");
    const auto length = static_cast<std::uint32_t>(out_.size() - frameStart_ - 4);
    for (int i = 0; i < 4; ++i)
        out_[frameStart_ + i] = static_cast<char>(length >> (8 * i));
}

void Writer::u32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Writer::u64(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Writer::f64(double v)
{
    u64(std::bit_cast<std::uint64_t>(v));
}

void Writer::text(std::string_view s)
{
    u32(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
}

void Writer::variant(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
        u8(static_cast<std::uint8_t>(Tag::Empty));
        return;
    case Variant::Kind::Null:
        u8(static_cast<std::uint8_t>(Tag::Null));
        return;
    case Variant::Kind::Boolean:
        u8(static_cast<std::uint8_t>(Tag::Boolean));
        u8(v.boolean() ? 1 : 0);
        return;
    case Variant::Kind::Integer:
        u8(static_cast<std::uint8_t>(Tag::Integer));
        u64(static_cast<std::uint64_t>(v.integer()));
        return;
    case Variant::Kind::Double:
        u8(static_cast<std::uint8_t>(Tag::Double));
        f64(v.number());
        return;
    case Variant::Kind::Date:
        u8(static_cast<std::uint8_t>(Tag::Date));
        f64(v.number());
        return;
    case Variant::Kind::String:
        u8(static_cast<std::uint8_t>(Tag::String));
        text(v.string());
        return;
    case Variant::Kind::Error:
        u8(static_cast<std::uint8_t>(Tag::Error));
        u32(static_cast<std::uint32_t>(v.error()));
        return;
    case Variant::Kind::Object:
        u8(static_cast<std::uint8_t>(Tag::Object));
        if (auto object = objectOrNothing(v)) {
            if (!objects_) throw ProtocolError("an object cannot cross here");
            objects_->write(*this, object);
        } else
            u64(0);
        return;
    case Variant::Kind::Array: {
        const Array& a = v.array();
        if (static_cast<std::uint64_t>(a.rows()) * static_cast<std::uint64_t>(a.cols()) > kMaxArrayCells)
            throw ProtocolError("an array too large to send");
        u8(static_cast<std::uint8_t>(Tag::Array));
        u32(static_cast<std::uint32_t>(a.rows()));
        u32(static_cast<std::uint32_t>(a.cols()));
        u32(static_cast<std::uint32_t>(a.lowerRow()));
        u32(static_cast<std::uint32_t>(a.lowerCol()));
        for (long r = a.lowerRow(); r <= a.upperRow(); ++r)
            for (long c = a.lowerCol(); c <= a.upperCol(); ++c)
                variant(a(r, c));
        return;
    }
    }
}

void Writer::objectValue(std::uint64_t id, std::string_view className)
{
    u8(static_cast<std::uint8_t>(Tag::Object));
    u64(id);
    text(className);
}

void Writer::args(const Args& a)
{
    u32(static_cast<std::uint32_t>(a.positional().size()));
    for (const auto& p : a.positional()) {
        u8(p ? 1 : 0);
        if (p) variant(*p);
    }
    u32(static_cast<std::uint32_t>(a.namedArgs().size()));
    for (const auto& n : a.namedArgs()) {
        text(n.name);
        variant(n.value);
    }
}

// ---- Reader ----

void Reader::need(std::size_t n) const
{
    if (data_.size() - pos_ < n) malformed("the frame ends early");
}

std::uint8_t Reader::u8()
{
    need(1);
    return data_[pos_++];
}

std::uint32_t Reader::u32()
{
    need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

std::uint64_t Reader::u64()
{
    need(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}

double Reader::f64()
{
    return std::bit_cast<double>(u64());
}

std::string Reader::text()
{
    const std::uint32_t n = u32();
    need(n);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
}

Variant Reader::variant(int depth)
{
    switch (static_cast<Tag>(u8())) {
    case Tag::Empty:
        return Variant();
    case Tag::Null:
        return Variant::null();
    case Tag::Boolean: {
        const auto b = u8();
        if (b > 1) malformed("a Boolean is 0 or 1");
        return Variant(b == 1);
    }
    case Tag::Integer:
        return Variant(static_cast<long long>(u64()));
    case Tag::Double:
        return Variant(f64());
    case Tag::Date:
        return Variant::date(f64());
    case Tag::String:
        return Variant(text());
    case Tag::Error: {
        const std::uint32_t code = u32();
        if (!knownCellError(code)) malformed("an unknown error value");
        return Variant(static_cast<CellError>(code));
    }
    case Tag::Object: {
        const std::uint64_t id = u64();
        if (id == 0) return Variant(ObjectRef());
        if (!objects_) malformed("an object cannot cross here");
        const std::string className = text();
        return Variant(objects_->read(id, className));
    }
    case Tag::Array: {
        if (depth >= kMaxNesting) malformed("arrays nest too deep");
        const std::uint32_t rows = u32(), cols = u32();
        const auto lowerRow = static_cast<std::int32_t>(u32()), lowerCol = static_cast<std::int32_t>(u32());
        // Every element takes at least one byte: a count larger than what is left is a lie.
        const std::uint64_t cells = std::uint64_t{rows} * cols;
        if (rows > kMaxFrame || cols > kMaxFrame || cells > data_.size() - pos_ || cells > kMaxArrayCells)
            malformed("an array larger than its frame");
        if ((rows == 0) != (cols == 0)) malformed("an array with rows but no columns");
        if (lowerRow < -(1 << 30) || lowerRow > (1 << 30) || lowerCol < -(1 << 30) || lowerCol > (1 << 30))
            malformed("array bounds out of range");
        Array a(static_cast<long>(rows), static_cast<long>(cols), lowerRow, lowerCol);
        for (long r = a.lowerRow(); r <= a.upperRow(); ++r)
            for (long c = a.lowerCol(); c <= a.upperCol(); ++c)
                a(r, c) = variant(depth + 1);
        return Variant(std::move(a));
    }
    }
    malformed("an unknown value tag");
}

Args Reader::args()
{
    Args a;
    const std::uint32_t positional = u32();
    if (positional > data_.size() - pos_) malformed("more arguments than bytes");
    for (std::uint32_t i = 0; i < positional; ++i) {
        const auto present = u8();
        if (present > 1) malformed("an argument flag is 0 or 1");
        if (present)
            a.add(variant());
        else
            a.addMissing();
    }
    const std::uint32_t named = u32();
    if (named > data_.size() - pos_) malformed("more named arguments than bytes");
    for (std::uint32_t i = 0; i < named; ++i) {
        std::string name = text();
        a.named(std::move(name), variant());
    }
    return a;
}

void Reader::expectEnd() const
{
    if (!atEnd()) malformed("bytes after the end of the message");
}

// ---- dialogs ----

void writeDialog(Writer& w, const DialogRequest& d)
{
    w.u8(static_cast<std::uint8_t>(d.op));
    w.text(d.file.initialName);
    w.text(d.file.filter);
    w.text(d.file.title);
    w.text(d.path);
    w.text(d.preview.title);
    w.variant(Variant(d.preview.target));
}

DialogRequest readDialog(Reader& r)
{
    DialogRequest d;
    const auto op = r.u8();
    if (op < 1 || op > 6) malformed("an unknown dialog");
    d.op = static_cast<DialogOp>(op);
    d.file.initialName = r.text();
    d.file.filter = r.text();
    d.file.title = r.text();
    d.path = r.text();
    d.preview.title = r.text();
    const Variant target = r.variant();
    if (!target.isObject()) malformed("a preview's target is an object or Nothing");
    d.preview.target = objectOrNothing(target);
    return d;
}

Variant answerDialog(OfficeDialogs& dialogs, const DialogRequest& request)
{
    switch (request.op) {
    case DialogOp::OpenFile:
    case DialogOp::SaveAsFile: {
        auto path = request.op == DialogOp::OpenFile ? dialogs.openFile(request.file)
                                                     : dialogs.saveAsFile(request.file);
        return path ? Variant(*path) : Variant();
    }
    case DialogOp::ConfirmReplace:
        return Variant(static_cast<int>(dialogs.confirmReplace(request.path)));
    case DialogOp::PrintPreview:
        dialogs.printPreview(request.preview);
        return Variant();
    case DialogOp::UpdateLinks:
        return Variant(dialogs.updateLinks(request.path));
    case DialogOp::FileNotice:
        dialogs.fileNotice(request.path, request.file.title);
        return Variant();
    }
    return Variant();
}

namespace {

std::optional<std::string> pathAnswer(const Variant& answer)
{
    return answer.isString() ? std::optional(answer.string()) : std::nullopt;
}

} // namespace

std::optional<std::string> RemoteDialogs::openFile(const FileDialogRequest& request)
{
    DialogRequest d;
    d.op = DialogOp::OpenFile;
    d.file = request;
    return pathAnswer(ask(d));
}

std::optional<std::string> RemoteDialogs::saveAsFile(const FileDialogRequest& request)
{
    DialogRequest d;
    d.op = DialogOp::SaveAsFile;
    d.file = request;
    return pathAnswer(ask(d));
}

ReplaceAnswer RemoteDialogs::confirmReplace(const std::string& path)
{
    DialogRequest d;
    d.op = DialogOp::ConfirmReplace;
    d.path = path;
    const Variant a = ask(d);
    if (a.kind() == Variant::Kind::Integer && a.integer() >= 0 && a.integer() <= 2)
        return static_cast<ReplaceAnswer>(a.integer());
    return ReplaceAnswer::Cancel;
}

bool RemoteDialogs::updateLinks(const std::string& workbook)
{
    DialogRequest d;
    d.op = DialogOp::UpdateLinks;
    d.path = workbook;
    const Variant a = ask(d);
    return a.isBoolean() && a.boolean();
}

void RemoteDialogs::fileNotice(const std::string& workbook, const std::string& text)
{
    DialogRequest d;
    d.op = DialogOp::FileNotice;
    d.path = workbook;
    d.file.title = text;
    ask(d);
}

void RemoteDialogs::printPreview(const PrintPreviewRequest& request)
{
    DialogRequest d;
    d.op = DialogOp::PrintPreview;
    d.preview = request;
    ask(d);
}

// ---- messages ----

Request decodeRequest(std::span<const std::uint8_t> payload, ObjectCodec& objects)
{
    Reader r(payload, &objects);
    Request q;
    q.type = static_cast<MessageType>(r.u8());
    switch (q.type) {
    case MessageType::Hello:
        q.version = r.u32();
        q.flags = r.u32();
        break;
    case MessageType::Attach:
    case MessageType::Create:
    case MessageType::IsRunning:
        q.kind = r.text();
        break;
    case MessageType::Invoke: {
        const Variant target = r.variant();
        q.target = objectOrNothing(target);
        if (!q.target) malformed("a call needs an object");
        const auto call = r.u8();
        if (call > static_cast<std::uint8_t>(CallKind::Method)) malformed("an unknown call kind");
        q.call = static_cast<CallKind>(call);
        q.member = r.text();
        q.args = r.args();
        const auto hasValue = r.u8();
        if (hasValue > 1 || (hasValue == 1) != (q.call == CallKind::Put))
            malformed("a value goes with a put, and only with a put");
        if (hasValue) q.value = r.variant();
        break;
    }
    case MessageType::Release:
        q.releaseId = r.u64();
        q.releaseCount = r.u32();
        if (q.releaseId == 0 || q.releaseCount == 0) malformed("an empty release");
        break;
    case MessageType::CommandStarts:
    case MessageType::CommandEnds:
    case MessageType::CommandEndsAtForm:
        break;
    case MessageType::ShowDialog:
        q.dialog = readDialog(r);
        break;
    case MessageType::DialogReply:
        q.answer = r.variant();
        break;
    case MessageType::DialogFailed:
        q.failure = r.text();
        break;
    default:
        malformed("an unknown request");
    }
    r.expectEnd();
    return q;
}

Reply decodeReply(std::span<const std::uint8_t> payload, ObjectCodec& objects)
{
    Reader r(payload, &objects);
    Reply p;
    p.type = static_cast<MessageType>(r.u8());
    switch (p.type) {
    case MessageType::Result:
        p.value = r.variant();
        break;
    case MessageType::Failure:
        p.number = static_cast<std::int32_t>(r.u32());
        p.description = r.text();
        break;
    case MessageType::DialogCall:
        p.dialog = readDialog(r);
        break;
    default:
        malformed("an unknown reply");
    }
    r.expectEnd();
    return p;
}

std::uint32_t frameLength(const std::uint8_t header[4])
{
    const std::uint32_t n =
        static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
        static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    if (n == 0 || n > kMaxFrame) throw ProtocolError("a frame of " + std::to_string(n) + " bytes");
    return n;
}

} // namespace office::remote
