#include "office/word/core.h"

#include "office/automation/vb.h"
#include "office/word/document.h"

namespace office::word {

void fail(int number, std::string_view description)
{
    raise(number, std::string(description));
}

void failMissingMember()
{
    fail(kNoSuchMember, "The requested member of the collection does not exist.");
}

long argLong(const Variant& v)
{
    return static_cast<long>(vb::CLng(v));
}

bool argBool(const Variant& v)
{
    return vb::CBool(v);
}

std::string argText(const Variant& v)
{
    return vb::CStr(v);
}

Document& StoryRef::document() const
{
    auto d = doc.lock();
    if (!d || !d->isOpen()) fail(kCommandFailed, "The object has been deleted: its document is closed.");
    return *d;
}

writer::Story& StoryRef::get() const
{
    document();
    return *story;
}

} // namespace office::word
