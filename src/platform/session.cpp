#include "platform/session.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool onX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && !std::string_view(platform).starts_with("xcb")) return false;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return !(session && std::string_view(session) == "wayland");
}

} // namespace platform
