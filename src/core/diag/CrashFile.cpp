/*
 * Builds one time-stamped UTF-8 line and offers it to two files in turn: the one beside the
 * executable, then one in the settings folder, which is created only when the first refuses the
 * line.
 */
#include "CrashFile.h"

#include "LogTime.h"
#include "core/Clock.h"
#include "core/io/MakePath.h"
#include "core/settings/SettingsLocation.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::diag {

namespace {

bool append(const QString& fileName, const QByteArray& line) {
    // Only a regular file takes the line: opening a named pipe for writing would wait for a reader.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return false;
    QFile file(fileName);
    // A short write or a failed flush counts as failure too and sends AppendCrashLine on to its
    // fallback.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                    file.write(line) == line.size() && file.flush();
    file.close();
    return ok;
}

} // namespace

QString CrashFilePath() {
    // Only the last suffix is cut: a.b.exe gives a.b.err.
    const QFileInfo exe(settings::ExecutablePath());
    return exe.absolutePath() + '/' + exe.completeBaseName() + QStringLiteral(".err");
}

QString AppendCrashLine(const QString& message) {
    const QByteArray line =
        (regionalDateTime(currentDateTime()) + QStringLiteral(": ") + message + "\r\n").toUtf8();
    if (append(CrashFilePath(), line))
        return CrashFilePath();
    const QString folder = settings::GetSettingsFolder();
    const QString fallback = folder + QStringLiteral("velmora.err");
    if (io::makePath(folder) && append(fallback, line))
        return fallback;
    return {};
}

} // namespace velmora::diag
