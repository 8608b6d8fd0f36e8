/*
 * Passes both forms of startDetached through one process-wide replaceable function; while that is
 * empty, startDetachedProcess does the start.
 */
#include "platform/ProcessLauncher.h"

#include <utility>

namespace velmora::platform {

namespace {

Starter& currentStarter() {
    static Starter starter;
    return starter;
}

} // namespace

bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder, QString* error) {
    return startDetached(StartRequest{program, arguments, workingFolder, QString()}, error);
}

bool startDetached(const StartRequest& request, QString* error) {
    // A reference, not a copy: the starter must not be replaced while a call to it runs.
    const Starter& starter = currentStarter();
    return starter ? starter(request, error) : startDetachedProcess(request, error);
}

Starter replaceStarter(Starter starter) {
    return std::exchange(currentStarter(), std::move(starter));
}

} // namespace velmora::platform
