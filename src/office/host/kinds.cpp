#include "office/host/kinds.h"

#include "office/remote/protocol.h"
#include "office/remote/wire.h"
#include "office/word/application.h"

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

} // namespace

void SpreadsheetKind::endUnneeded(const AnyHeld& anyHeld)
{
    std::vector<std::shared_ptr<excel::Application>> unneeded;
    for (const auto& app : office_.instances())
        if (!app->visible() && app->workbooks().empty() &&
            !anyHeld([&](Object& o) { return belongsTo(o, *app); }))
            unneeded.push_back(app);
    for (const auto& app : unneeded)
        office_.quit(app);
}

void SpreadsheetKind::commandStarts()
{
    // The office's windows observe this and take no input until the end.
    for (const auto& app : office_.instances())
        app->beginCommand();
}

void SpreadsheetKind::commandEnds()
{
    // The last command ended, or its program died: every instance takes input again, and a command
    // that stopped early never leaves a window that no longer repaints (also on an instance made
    // during the command, which never began one).
    for (const auto& app : office_.instances()) {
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
    std::vector<std::shared_ptr<word::Application>> unneeded;
    for (const auto& app : office_.instances())
        if (!app->visible() && app->documents().empty() &&
            !anyHeld([&](Object& o) { return belongsTo(o, *app); }))
            unneeded.push_back(app);
    for (const auto& app : unneeded)
        office_.quit(app);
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
