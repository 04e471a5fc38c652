#pragma once
// The frames of the office's protocol (see protocol.h): writing them, and reading them back with
// every length, count and tag checked against what is left of the frame before it is used. A
// frame that does not decode whole raises ProtocolError, and the side that reads it closes the
// connection.

#include "office/automation/dialogs.h"
#include "office/automation/object.h"
#include "office/remote/protocol.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace office::remote {

struct ProtocolError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Writer;

// How objects cross: each side turns its objects into numbers and back. The office numbers the
// objects it hands out; a client turns numbers into proxies and its proxies into their numbers.
class ObjectCodec
{
  public:
    virtual ~ObjectCodec() = default;
    // Writes the object's number (0 for Nothing) and, for an object, its class name.
    virtual void write(Writer& w, const ObjectRef& object) = 0;
    // The object of a number the other side sent; ProtocolError for a number it cannot hold.
    virtual ObjectRef read(std::uint64_t id, std::string_view className) = 0;
};

// Builds frames into one buffer, so that several frames go out in one write.
class Writer
{
  public:
    explicit Writer(ObjectCodec* objects = nullptr) : objects_(objects) {}

    void begin(MessageType type); // starts a frame
    void end();                   // closes it: fills in its length
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void f64(double v);
    void text(std::string_view s);
    void variant(const Variant& v);
    // An object value by its number, as variant() writes one through the codec.
    void objectValue(std::uint64_t id, std::string_view className);
    void args(const Args& a);

    const std::string& bytes() const { return out_; }
    void clear() { out_.clear(); }

  private:
    ObjectCodec* objects_;
    std::string out_;
    std::size_t frameStart_ = 0;
};

// Reads one frame's payload.
class Reader
{
  public:
    Reader(std::span<const std::uint8_t> payload, ObjectCodec* objects) : data_(payload), objects_(objects) {}

    std::uint8_t u8();
    std::uint32_t u32();
    std::uint64_t u64();
    double f64();
    std::string text();
    Variant variant() { return variant(0); }
    Args args();
    bool atEnd() const { return pos_ == data_.size(); }
    void expectEnd() const; // trailing bytes are a malformed frame

  private:
    Variant variant(int depth);
    void need(std::size_t n) const;
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    ObjectCodec* objects_;
};

// A dialog of the office: shown by the office for a client (ShowDialog), or answered by the client
// for the office (DialogCall). The answer is a path (String), nothing (Empty) for Cancel, or the
// ReplaceAnswer as an Integer, or whether to update a workbook's links as a Boolean.
enum class DialogOp : std::uint8_t {
    OpenFile = 1,
    SaveAsFile = 2,
    ConfirmReplace = 3,
    PrintPreview = 4,
    UpdateLinks = 5,
    FileNotice = 6
};

struct DialogRequest
{
    DialogOp op = DialogOp::OpenFile;
    FileDialogRequest file; // OpenFile, SaveAsFile
    std::string path;       // ConfirmReplace; UpdateLinks, FileNotice: the workbook's name
    // FileNotice: the notice's text travels as file.title
    PrintPreviewRequest preview;
};

void writeDialog(Writer& w, const DialogRequest& d);
DialogRequest readDialog(Reader& r);

// Asks `dialogs` what `request` asks; returns the answer as it travels.
Variant answerDialog(OfficeDialogs& dialogs, const DialogRequest& request);

// The dialogs as answered at the other end of a connection: each question goes out as a
// DialogRequest, and its answer comes back as answerDialog() gives it there. An answer of another
// kind reads as Cancel (No for the link update).
class RemoteDialogs : public OfficeDialogs
{
  public:
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const FileDialogRequest& request) override;
    ReplaceAnswer confirmReplace(const std::string& path) override;
    bool updateLinks(const std::string& workbook) override;
    void printPreview(const PrintPreviewRequest& request) override;
    void fileNotice(const std::string& workbook, const std::string& text) override;

  protected:
    // Sends the question and returns the answer.
    virtual Variant ask(const DialogRequest& request) = 0;
};

// A request as the office reads it.
struct Request
{
    MessageType type = MessageType::Hello;
    std::uint32_t version = 0, flags = 0; // Hello
    std::string kind;                     // Attach, Create, IsRunning
    ObjectRef target;                     // Invoke
    CallKind call = CallKind::Get;
    std::string member;
    Args args;
    std::optional<Variant> value; // Put
    std::uint64_t releaseId = 0;  // Release
    std::uint32_t releaseCount = 0;
    DialogRequest dialog; // ShowDialog
    Variant answer;       // DialogReply
    std::string failure;  // DialogFailed
};

Request decodeRequest(std::span<const std::uint8_t> payload, ObjectCodec& objects);

// A reply as a client reads it.
struct Reply
{
    MessageType type = MessageType::Result;
    Variant value;           // Result
    int number = 0;          // Failure
    std::string description; // Failure
    DialogRequest dialog;    // DialogCall
};

Reply decodeReply(std::span<const std::uint8_t> payload, ObjectCodec& objects);

// The object a Variant holds; null for Nothing and for anything that is not an object.
ObjectRef objectOrNothing(const Variant& v);

// The length a frame header announces; ProtocolError when it is 0 or over kMaxFrame.
std::uint32_t frameLength(const std::uint8_t header[4]);

} // namespace office::remote
