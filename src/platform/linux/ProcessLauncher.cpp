/*
 * Starts a program that outlives the caller, with its three standard streams on the null device,
 * and reports a failed start as Qt's error text.
 */
#include "platform/ProcessLauncher.h"

#include <QProcess>

namespace velmora::platform {

bool startDetachedProcess(const StartRequest& request, QString* error) {
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    // An empty folder leaves the child in the caller's working directory.
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(request.workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (process.startDetached(&pid))
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

} // namespace velmora::platform
