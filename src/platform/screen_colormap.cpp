#include "platform/screen_colormap.h"

#ifdef WZ_HAVE_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace platform {

#ifdef WZ_HAVE_X11
namespace {

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

} // namespace
#endif

void useScreenColormap([[maybe_unused]] xcb_connection_t* connection, [[maybe_unused]] unsigned long window)
{
#ifdef WZ_HAVE_X11
    if (!connection || !window || xcb_connection_has_error(connection)) return;
    const auto id = static_cast<xcb_window_t>(window);
    const auto attributesAsked = xcb_get_window_attributes(connection, id);
    const auto geometryAsked = xcb_get_geometry(connection, id);
    auto attributes = owned(xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
    auto geometry = owned(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
    if (!attributes || !geometry) return; // gone meanwhile
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
        const xcb_screen_t& screen = *it.data;
        if (screen.root != geometry->root) continue;
        if (attributes->visual == screen.root_visual && attributes->colormap != screen.default_colormap) {
            const uint32_t colormap = screen.default_colormap;
            xcb_change_window_attributes(connection, id, XCB_CW_COLORMAP, &colormap);
            xcb_flush(connection);
        }
        return;
    }
#endif
}

} // namespace platform
