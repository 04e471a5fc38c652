#pragma once
// What every object of the word-processor model shares: its failures, the reading of arguments as
// VB converts them, and the way an object reaches its document, which fails cleanly once the
// document is closed.

#include "office/automation/error.h"
#include "office/automation/object.h"
#include "office/writer/document.h"

#include <memory>
#include <string>
#include <string_view>

namespace office::word {

class Application;
class Document;

// The error numbers the model raises.
inline constexpr int kCommandFailed = 4198;
inline constexpr int kNoSuchMember = 5941; // "The requested member of the collection does not exist."
inline constexpr int kNoSuchBookmark = 5101;
inline constexpr int kNotAvailable = 4605;   // "This method or property is not available …"
inline constexpr int kNoDocumentOpen = 4248; // "This command is not available because no document is open."
inline constexpr int kFileNotFound = 5174;

[[noreturn]] void fail(int number, std::string_view description);
[[noreturn]] void failMissingMember();

long argLong(const Variant& v);
bool argBool(const Variant& v);
std::string argText(const Variant& v);

template <class T> T& objectArg(const Variant& v)
{
    if (!v.isObject() || !v.object()) raiseTypeMismatch();
    auto* t = dynamic_cast<T*>(v.object().get());
    if (!t) raiseTypeMismatch();
    return *t;
}

template <class T, class... A> ObjectRef make(A&&... a)
{
    return std::make_shared<T>(std::forward<A>(a)...);
}

// A story of an open document, held by the objects that work in it (ranges, fields, the
// selection). Every use checks that the document is still open.
struct StoryRef
{
    std::weak_ptr<Document> doc;
    writer::Story* story = nullptr;

    Document& document() const;
    writer::Story& get() const;
};

} // namespace office::word
