/*
 * Runs a window manager and a system tray as child processes and gives X11 tests ways to wait for
 * them. desktop() starts both on first success and keeps the session in a file-level pointer until
 * stop() deletes it. Each program counts as up only when a readiness check, polled through the
 * event loop, holds. The checks on the X server go through Qt's own xcb connection, so they need a
 * running QGuiApplication on the xcb platform. The window manager round trip builds on the server
 * round trip and on the same polling loop.
 */
#include "X11Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace velmora::test {

namespace {

// Set only after both programs came up, so non-null means a complete session.
X11Session* shared = nullptr;

// Null without an application object or on a platform other than xcb; callers test for that before
// any request.
xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 0 lets the server create a missing atom, so a none result means the request failed. The
    // reply is heap memory owned by the caller.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// True when the root window names a window manager that is running (_NET_SUPPORTING_WM_CHECK).
bool windowManagerRunning() {
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // One window id is 32 bits, so 4 bytes; a missing property gives length 0.
    const bool running = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return running;
}

} // namespace

X11Session::~X11Session() {
    // Last started goes first, so the tray ends while its window manager still runs.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(5000)) {
            (*it)->kill();
            (*it)->waitForFinished(5000);
        }
    }
}

bool X11Session::desktop(QString* reason) {
    if (shared)
        return true;
    auto* session = new X11Session;
    QString why;
    // A failed first start skips the second, so why keeps the reason of the one that failed.
    const bool ok =
        session->startProgram("openbox", {"--sm-disable"}, windowManagerRunning, &why) &&
        session->startProgram(
            "trayer",
            {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
             "--height", "24", "--SetDockType", "true"},
            [] { return QSystemTrayIcon::isSystemTrayAvailable(); }, &why);
    if (!ok) {
        // Also ends a window manager that is already up when only the tray failed. The shared
        // pointer stays null, so a later call tries again.
        delete session;
        if (reason)
            *reason = why;
        return false;
    }
    shared = session;
    return true;
}

void X11Session::stop() {
    delete shared;
    shared = nullptr;
}

bool X11Session::startProgram(const QString& program, const QStringList& arguments,
                              const std::function<bool()>& ready, QString* reason) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        *reason = program + " is not installed";
        return false;
    }
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    QProcess* p = process.get();
    // Stored before the start is checked, so the destructor covers failures too; p stays valid
    // because only the owning pointer moves.
    processes_.push_back(std::move(process));
    if (!p->waitForStarted(10000)) {
        *reason = program + " did not start: " + p->errorString();
        return false;
    }
    // Ready means its selection is owned, however long a loaded machine takes to get there.
    if (!waitFor([&] { return ready() || p->state() != QProcess::Running; }, 60000) ||
        p->state() != QProcess::Running) {
        *reason = program + " did not come up";
        // Reached after 60 seconds, or early when the program exits, since its end also stops the
        // wait.
        return false;
    }
    return true;
}

bool X11Session::xdotool(const QStringList& arguments) {
    QProcess p;
    p.start("xdotool", arguments);
    const bool ok =
        p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ok;
}

bool X11Session::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so a zero timeout still checks it once and a
    // change during the last sleep counts.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

void X11Session::syncWithServer() {
    QCoreApplication::processEvents(); // flushes what Qt has queued
    // The server answers one connection's requests in order, so this reply, whose content is
    // dropped, proves the earlier ones were handled.
    if (xcb_connection_t* c = qtConnection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Events that came before the reply are read now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool X11Session::syncWithWindowManager() {
    syncWithServer();
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    // A window of our own, never mapped, whose frame extents the window manager is asked for.
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, rootWindow(c), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // Sent to the root with the substructure masks, which reach the window manager; the window
    // field names the probe it should answer for.
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    const bool answered = waitFor(
        [&] {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            // Four 32-bit extents make 16 bytes; until the answer is written the length is 0.
            const bool set = reply && xcb_get_property_value_length(reply) == 16;
            std::free(reply);
            return set;
        },
        30000);
    // Runs after a timeout as well, so the probe never outlives the call.
    xcb_destroy_window(c, probe);
    syncWithServer();
    return answered;
}

} // namespace velmora::test
