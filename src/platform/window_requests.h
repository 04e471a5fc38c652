#pragma once
// Sending the requests a program made of the X server now, rather than when its toolkit next
// waits for events.

struct xcb_connection_t;

namespace platform {

// Sends what is buffered on `connection`; does nothing without X11 or a connection.
void sendWindowRequests(xcb_connection_t* connection);

} // namespace platform
