#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::test {

// The desktop session of the X11 tests: one window manager (openbox) with a system tray (trayer)
// serves every test of a test program, started on first use and stopped when the program ends.
// A test waits for a state, never for a time: events are processed until a condition holds, and
// "nothing happened" is checked after a round trip that the X server or the window manager must
// have answered after everything asked before it.
class X11Session {
public:
    // The shared session with its tray; false (and why, in reason) when it cannot be had.
    static bool desktop(QString* reason = nullptr);
    // Stops the shared session (at the end of the test program).
    static void stop();

    // Runs xdotool with the arguments and waits for it.
    static bool xdotool(const QStringList& arguments);
    // Processes events until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    // Returns once the X server has handled every request made so far (by this program and by
    // finished helper programs) and the events they caused for this program are processed.
    static void syncWithServer();
    // As syncWithServer, and the window manager has handled everything asked of it so far (it
    // answers a frame-extents request only after the requests before it).
    static bool syncWithWindowManager();

private:
    bool startProgram(const QString& program, const QStringList& arguments,
                      const std::function<bool()>& ready, QString* reason);
    ~X11Session();

    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace velmora::test
