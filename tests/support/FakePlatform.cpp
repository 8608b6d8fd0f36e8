#include "FakePlatform.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace velmora::test {

FakePlatform::FakePlatform(const QString& root, const QString& logFile)
    : root_(root)
    , logFile_(logFile)
    , hadLog_(qEnvironmentVariableIsSet("FAKE1C_LOG"))
    , savedLog_(qgetenv("FAKE1C_LOG")) {
    qputenv("FAKE1C_LOG", logFile_.toUtf8());
}

FakePlatform::~FakePlatform() {
    // An unset variable and an empty one both read as empty bytes, so hadLog_ tells which state to
    // bring back.
    if (hadLog_)
        qputenv("FAKE1C_LOG", savedLog_);
    else
        qunsetenv("FAKE1C_LOG");
}

QString FakePlatform::binary() {
#ifdef Q_OS_WIN
    return QStringLiteral(VELMORA_BIN_DIR "/fake1cv8.exe");
#else
    return QStringLiteral(VELMORA_BIN_DIR "/fake1cv8");
#endif
}

QString FakePlatform::install(const QString& relative) const {
    return installAt(root_ + '/' + relative);
}

QString FakePlatform::installAt(const QString& fullName) {
    QDir().mkpath(QFileInfo(fullName).absolutePath());
    // QFile::copy() does not overwrite, so an earlier file of that name has to go first.
    QFile::remove(fullName);
    if (!QFile::copy(binary(), fullName))
        qFatal("FakePlatform: cannot install %s", qPrintable(fullName));
    QFile::setPermissions(fullName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
    return fullName;
}

QVector<FakeRun> FakePlatform::runs() const {
    QVector<FakeRun> result;
    QFile f(logFile_);
    // No log yet means no runs, which lets waitForRuns() poll before the first program has
    // started.
    if (!f.open(QIODevice::ReadOnly))
        return result;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        FakeRun run;
        for (const QJsonValue& v : o.value("argv").toArray())
            run.argv << v.toString();
        run.cwd = o.value("cwd").toString();
        result << run;
    }
    return result;
}

QVector<FakeRun> FakePlatform::waitForRuns(int count, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QVector<FakeRun> result = runs();
    // The log is read once even with a timeout of 0, and more runs than count are returned too.
    while (result.size() < count && !deadline.hasExpired()) {
        QThread::msleep(20);
        result = runs();
    }
    return result;
}

} // namespace velmora::test
