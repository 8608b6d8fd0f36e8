/*
 * Tells whether a window could open, trying the cheap checks first and connecting to the X server
 * only when both others fail.
 */
#include "platform/desktop/DisplayProbe.h"

#include <QDir>
#include <QFileInfo>

#include <xcb/xcb.h>

namespace velmora::desktop {

namespace {

bool waylandSocketExists() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    // A relative name such as wayland-0 is looked for inside the runtime folder.
    const QString path =
        QDir::isAbsolutePath(name) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + '/' + name;
    return QFileInfo::exists(path);
}

bool x11ServerAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so its error state decides.
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

} // namespace

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || waylandSocketExists() ||
           x11ServerAnswers();
}

} // namespace velmora::desktop
