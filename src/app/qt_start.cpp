#include "app/qt_start.h"

#include "platform/screen_colormap.h"
#include "platform/window_requests.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

namespace app {

#if QT_CONFIG(xcb)
namespace {

// Sees each native window as Qt makes it, before it is shown.
class ScreenColormap : public QObject
{
  public:
    ScreenColormap(QGuiApplication& application, xcb_connection_t* connection)
        : QObject(&application), connection_(connection)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            if (auto* window = qobject_cast<QWindow*>(watched))
                platform::useScreenColormap(connection_, window->winId());
        return false;
    }

  private:
    xcb_connection_t* connection_;
};

} // namespace
#endif

void prepareWindows([[maybe_unused]] QGuiApplication& application)
{
#if QT_CONFIG(xcb)
    // the windows are made on Qt's own connection: the change follows their creation in order
    const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return; // another platform than X11
    application.installEventFilter(new ScreenColormap(application, x11->connection()));
#endif
}

void sendWindowRequests([[maybe_unused]] QGuiApplication& application)
{
#if QT_CONFIG(xcb)
    const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (x11) platform::sendWindowRequests(x11->connection());
#endif
}

} // namespace app
