#pragma once
// The office's protocol: what crosses the socket between a program and weizhou-office.
//
// Every message is one frame: a 4-byte little-endian length, then that many bytes of payload whose
// first byte is the message type. A client sends requests and reads replies; while a call of the
// object model runs, the office may ask the calling client to answer one of the office's dialogs
// (DialogCall), and the client answers (DialogReply) before the call's own reply arrives.
//
//   client → office                          office → client
//   Hello(version, flags)                    Result(Variant) | Failure(number, text)
//   Attach(kind) / Create(kind)              Result(object)  | Failure
//   IsRunning(kind)                          Result(Boolean)
//   Invoke(object, call kind, member,        Result(Variant) | Failure, with DialogCalls before
//          arguments[, value])
//   ShowDialog(dialog request)               Result(answer)  | Failure
//   Release(object, count)                   (no reply)
//   CommandStarts / CommandEnds              (no reply)
//   CommandEndsAtForm                        (no reply)
//   DialogReply(answer) | DialogFailed(text) (only after a DialogCall)
//
// Objects travel as numbers that the office gives out per connection: each time the office sends
// one, the connection holds one more reference to it; Release gives references back, and a
// connection that closes gives back all of its own.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace office::remote {

inline constexpr std::uint32_t kProtocolVersion = 1;

// The kinds of application the office runs, as programs name them to attach or create.
inline constexpr std::string_view kSpreadsheetKind = "Excel.Application";
inline constexpr std::string_view kWordKind = "Word.Application";
inline constexpr std::string_view kWordProcessorKind = "Word.Application";

// The largest frame either side accepts; anything longer closes the connection.
inline constexpr std::uint32_t kMaxFrame = 64u << 20;
// The most cells an array may hold (a block of 64 full columns): what a frame may make the
// reader allocate stays bounded whatever the frame claims.
inline constexpr std::uint64_t kMaxArrayCells = 1u << 22;
// How deep arrays may nest inside a Variant.
inline constexpr int kMaxNesting = 8;

enum class MessageType : std::uint8_t {
    // client → office
    Hello = 1,
    Attach = 2,
    Create = 3,
    IsRunning = 4,
    Invoke = 5,
    Release = 6,
    CommandStarts = 7,
    CommandEnds = 8,
    ShowDialog = 9,
    DialogReply = 10,
    DialogFailed = 11,
    // A command ends while the program shows a form of its own (a dialog the command opened): the
    // keyboard stays with the program rather than going back to the workbook.
    CommandEndsAtForm = 12,
    // office → client
    Result = 64,
    Failure = 65,
    DialogCall = 66,
};

// Hello flags.
inline constexpr std::uint32_t kAnswersDialogs = 1; // the client answers the office's dialogs for its calls

// The error of every call once the office is gone, as a dead automation server gives it.
inline constexpr int kServerUnavailable = 462;
inline constexpr std::string_view kServerUnavailableText =
    "The remote server machine does not exist or is unavailable";
// The error of an attach when nothing runs, and of a create when the office cannot be started.
inline constexpr int kCannotCreateObject = 429;
inline constexpr std::string_view kCannotCreateObjectText = "ActiveX component can't create object";
// A value or call too large for one message: refused on the side that would send it.
inline constexpr int kOutOfMemory = 7;
inline constexpr std::string_view kOutOfMemoryText = "Out of memory";
// A failure inside the office that is not an error of the object model.
inline constexpr int kAutomationError = 440;

} // namespace office::remote
