#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::test {

// Helpers of the desktop-session tests: programs started for one test (a tray, a window manager)
// are stopped again when the object goes.
class X11Session {
public:
    X11Session() = default;
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Starts a helper program; false when it is not installed or ends at once.
    bool start(const QString& program, const QStringList& arguments = {});
    // A system tray (trayer) with a window manager (openbox) under it.
    bool startTray();

    // Runs xdotool with the arguments and waits for it.
    static bool xdotool(const QStringList& arguments);
    // Processes events until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace velmora::test
