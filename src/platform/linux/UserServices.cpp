/*
 * Runs systemctl against the user's own service manager and blocks until it ends, allowing 10
 * seconds for the start and 60 for the run. Success means a normal exit with code 0; the output
 * text holds both standard output and errors.
 */
#include "platform/UserServices.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora::platform {

bool runUserSystemctl(const QStringList& arguments, QString* output) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty()) {
        if (output)
            *output = QStringLiteral("программа systemctl не найдена");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList{QStringLiteral("--user")} + arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        // The short wait lets the killed child be collected before the QProcess is destroyed.
        process.kill();
        process.waitForFinished(5000);
        if (output)
            *output = QStringLiteral("systemctl не ответил: %1").arg(process.errorString());
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool userServicesAvailable(QString* /*why*/) {
    return true;
}

} // namespace velmora::platform
