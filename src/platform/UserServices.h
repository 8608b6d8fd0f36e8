#pragma once

#include <QString>
#include <QStringList>

namespace velmora::platform {

// Runs "systemctl --user" with the arguments and waits for it (at most a minute). False with
// what it printed, or why it could not run, in output when it did not end with exit code 0.
// Windows has no systemd: there it always fails, saying so in output.
bool runUserSystemctl(const QStringList& arguments, QString* output);

// Whether this system has the user's service manager at all; false with the reason in why (on
// Windows), so that nothing is written for a timer that could never run.
bool userServicesAvailable(QString* why);

} // namespace velmora::platform
