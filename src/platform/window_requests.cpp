#include "platform/window_requests.h"

#ifdef WZ_HAVE_X11
#include <xcb/xcb.h>
#endif

namespace platform {

void sendWindowRequests([[maybe_unused]] xcb_connection_t* connection)
{
#ifdef WZ_HAVE_X11
    if (connection && !xcb_connection_has_error(connection)) xcb_flush(connection);
#endif
}

} // namespace platform
