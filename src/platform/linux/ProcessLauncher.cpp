#include "platform/ProcessLauncher.h"

#include <QProcess>

namespace velmora::platform {

bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder, QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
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
