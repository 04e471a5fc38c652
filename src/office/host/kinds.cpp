#include "office/host/kinds.h"

#include "office/remote/protocol.h"
#include "office/remote/wire.h"
#include "office/word/application.h"

#include <type_traits>

namespace office::host {

std::string_view SpreadsheetKind::name() const
{
    return remote::kSpreadsheetKind;
}

namespace {

// Whether the object belongs to the instance: the instance itself, or an object whose Application
// it is (a Workbooks collection keeps its application as a reference would).
bool belongsTo(Object& object, const Object& app)
{
    if (&object == &app) return true;
    try {
        return remote::objectOrNothing(object.get("Application")).get() == &app;
    } catch (const std::exception&) {
        return false; // no application, or its workbook is closed
    }
}

// Ends the office's instances that nobody needs (ApplicationKind::endUnneeded); `hasFiles` tells
// whether an instance still holds workbooks or documents.
template <class Office, class HasFiles>
void endUnneededInstances(Office& office, const AnyHeld& anyHeld, HasFiles hasFiles)
{
    std::decay_t<decltype(office.instances())> unneeded;
    for (const auto& app : office.instances())
        if (!app->visible() && !hasFiles(*app) && !anyHeld([&](Object& o) { return belongsTo(o, *app); }))
            unneeded.push_back(app);
    for (const auto& app : unneeded)
        office.quit(app);
}

} // namespace

void SpreadsheetKind::endUnneeded(const AnyHeld& anyHeld)
{
    endUnneededInstances(office_, anyHeld,
                         [](const excel::Application& app) { return !app.workbooks().empty(); });
}

void SpreadsheetKind::commandStarts()
{
    // The office's windows observe this and take no input until the end.
    for (const auto& app : office_.instances())
        app->beginCommand();
}

void SpreadsheetKind::commandEnds(bool formOpen)
{
    // The last command ended, or its program died: every instance takes input again, and a command
    // that stopped early never leaves a window that no longer repaints (also on an instance made
    // during the command, which never began one).
    for (const auto& app : office_.instances()) {
        if (formOpen) app->keyboardStaysWithProgram();
        app->endAllCommands();
        app->put("ScreenUpdating", Variant(true));
    }
}

std::string_view WordKind::name() const
{
    return remote::kWordKind;
}

void WordKind::endUnneeded(const AnyHeld& anyHeld)
{
    endUnneededInstances(office_, anyHeld,
                         [](const word::Application& app) { return !app.documents().empty(); });
}

ApplicationKind* Registry::find(std::string_view name) const
{
    for (const auto& k : kinds_)
        if (MemberNameEqual{}(k->name(), name)) return k.get();
    return nullptr;
}

bool Registry::keepsOfficeRunning() const
{
    for (const auto& k : kinds_)
        if (k->keepsOfficeRunning()) return true;
    return false;
}

} // namespace office::host
