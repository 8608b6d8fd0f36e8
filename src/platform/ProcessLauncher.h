#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::platform {

// Starts a program detached, with an argument list (never through a shell), and does not wait
// for it. On Linux the program's standard streams go to /dev/null; on Windows a console program
// gets a console window of its own, as the shell gives it. An empty working folder keeps the
// current one. Returns false with a reason when the program could not be started.
// Every program the user's commands start goes through here.
bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder, QString* error = nullptr);

// What startDetached was asked to start.
struct StartRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
    // The parameter text the arguments were split from, when they came from one (the platform's
    // command line); null otherwise. Windows hands it to the program exactly as it stands, as its
    // command line after the program's quoted name; Linux passes the arguments one by one.
    QString parameterText;
};

// The same for a prepared request: how a platform is started with its parameter text.
bool startDetached(const StartRequest& request, QString* error = nullptr);
using Starter = std::function<bool(const StartRequest& request, QString* error)>;

// Replaces how startDetached starts a program and returns the starter it replaces (empty for the
// operating system's own); an empty starter puts the operating system's back. For tests, which see
// every start as it is asked for.
Starter replaceStarter(Starter starter);

// The operating system's own start, which the replaceable starter defaults to.
bool startDetachedProcess(const StartRequest& request, QString* error);

} // namespace velmora::platform
