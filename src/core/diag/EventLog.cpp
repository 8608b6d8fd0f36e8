#include "EventLog.h"

#include "LogTime.h"
#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/io/MakePath.h"
#include "core/text/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::diag {

namespace {

struct LogState {
    QString fileName;
    bool enabled = false;
    bool lastWriteFailed = false;
};

LogState& state() {
    static LogState s;
    return s;
}

void rotateWhenOversized(const QString& fileName) {
    QFile log(fileName);
    if (!log.exists())
        return;
    if (log.size() < LogRotationSize)
        return;
    const QString rotated = QFileInfo(fileName).absolutePath() + QStringLiteral("/tv") +
                            currentDateTime().toString(QStringLiteral("yyyyMMdd_hh")) +
                            QStringLiteral(".log");
    // QFile::rename never replaces an existing file: a rotation within the same hour fails and
    // the log keeps growing until the next start.
    if (QFile::rename(fileName, rotated) && QFile::exists(rotated) && QFile::exists(fileName))
        QFile::remove(fileName);
}

} // namespace

bool InitLog(const QString& folder, bool enabled, QString* error) {
    LogState& s = state();
    s.enabled = enabled;
    s.lastWriteFailed = false;
    const QString base = folder.endsWith('/') ? folder : folder + '/';
    s.fileName = base + QStringLiteral("tovrel.log");
    if (!io::makePath(base, error)) {
        s.fileName.clear();
        return false;
    }
    // Only a regular file is appended to: a named pipe in its place would block every line, and
    // a folder could never take one.
    const QFileInfo log(s.fileName);
    if (log.exists() && !log.isFile()) {
        if (error)
            *error =
                QStringLiteral("Журнал событий %1 не открыт: это не обычный файл.").arg(s.fileName);
        s.fileName.clear();
        return false;
    }
    rotateWhenOversized(s.fileName);
    return true;
}

QString FormatLogLine(const QString& when, const QString& event, const QString& source,
                      const QString& details) {
    // One entry is one line, and text from outside (a caption, a server's date) can neither break
    // it nor reach a terminal that shows the log as commands: control characters are escaped.
    return when + QStringLiteral(": ") + text::visibleControls(event) + QStringLiteral(" ; ") +
           text::visibleControls(source) + QStringLiteral(" ; ") + text::visibleControls(details);
}

void WriteLog(const QString& event, const QString& source, const QString& details) {
    LogState& s = state();
    if (!s.enabled || s.fileName.isEmpty())
        return;
    const QByteArray line =
        (FormatLogLine(regionalDateTime(currentDateTime()), event, source, details) + "\r\n")
            .toUtf8();
    QFile file(s.fileName);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append);
    ok = ok && file.write(line) == line.size() && file.flush();
    const QString reason = file.errorString();
    file.close();
    if (ok) {
        s.lastWriteFailed = false;
        return;
    }
    if (!s.lastWriteFailed)
        messages().showMessage(QStringLiteral("Ошибка записи log-файла !\r\n") + s.fileName +
                               QStringLiteral(": ") + reason);
    s.lastWriteFailed = true;
}

QString LogFileName() {
    return state().fileName;
}

bool IsLogEnabled() {
    return state().enabled;
}

} // namespace velmora::diag
