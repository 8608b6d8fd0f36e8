/*
 * Runs desktop-file-validate on one file and boils its output and exit status down to a text of
 * problems.
 */
#include "DesktopEntryCheck.h"

#include <QProcess>
#include <QStringList>

namespace velmora::test {

QString desktopEntryProblems(const QString& path) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForStarted())
        return QStringLiteral("desktop-file-validate is not installed (desktop-file-utils)");
    // No time limit: the output is read only once the validator has ended.
    validator.waitForFinished(-1);
    QStringList problems;
    const QStringList lines = QString::fromUtf8(validator.readAll()).split('\n');
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty() && !line.contains(QLatin1String(": hint: ")))
            problems << line;
    // Catches a validator that crashed or failed without printing a line that was kept above.
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        problems << QStringLiteral("desktop-file-validate exit code %1").arg(validator.exitCode());
    return problems.join('\n');
}

} // namespace velmora::test
