// A stand-in for the 1C platform's executables.
//
// Every run appends one JSON line {"argv": [...], "cwd": "..."} to the file named by $FAKE1C_LOG
// (argv[0] included, as the program was called). On Windows the line also holds "commandLine":
// the command line exactly as the program received it, before any splitting, and argv is that
// line split the way a Windows program's C runtime splits it. For the batch keys it writes what the
// platform writes: "/DumpIB f" and "/DumpCfg f" write the file f, "/Out f" writes a message text to
// f,
// "/DumpResult f" writes the exit code to f; the test and repair run ("/IBCheckAndRepair") reports
// in its "/Out" text. An unload names the infobase it came from ("/F<folder>" or the
// "/IBConnectionString" value). $FAKE1C_EXIT sets the exit code (default 0) and
// $FAKE1C_SLEEP_MS how long it runs before it ends. With $FAKE1C_PARTIAL set, a failing unload
// still writes the start of its file, as a platform that breaks off mid-way does.
//
// Keys are matched without regard to case, as the platform does; the value is the next argument.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The narrow argv of a Windows program is in the ANSI code page and loses every letter outside
// it: the wide command line is split instead, by the same rules.
QStringList arguments(int, char**) {
    QStringList list;
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; words && i < count; ++i)
        list << QString::fromWCharArray(words[i]);
    ::LocalFree(words);
    return list;
}

// Appends the line with one write on a handle opened for appending only, so that runs that
// overlap never interleave their lines.
bool appendLine(const QString& logName, const QByteArray& line) {
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(logName.utf16()),
                                      FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, line.constData(), DWORD(line.size()), &written, nullptr) &&
                    written == DWORD(line.size());
    ::CloseHandle(file);
    return ok;
}
#else
QStringList arguments(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// Appends the line with one write() on an O_APPEND descriptor, so that runs that overlap never
// interleave their lines.
bool appendLine(const QString& logName, const QByteArray& line) {
    const int fd = ::open(QFile::encodeName(logName).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    return ok;
}
#endif

void appendLog(const QStringList& argv) {
    const QString logName = qEnvironmentVariable("FAKE1C_LOG");
    if (logName.isEmpty())
        return;
    QJsonObject record;
    record["argv"] = QJsonArray::fromStringList(argv);
    record["cwd"] = QDir::currentPath();
#ifdef Q_OS_WIN
    record["commandLine"] = QString::fromWCharArray(::GetCommandLineW());
#endif
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    if (!appendLine(logName, line))
        std::perror("fake1cv8: log");
}

// The value that follows the key, or a null string when the key is absent.
QString valueOf(const QStringList& argv, const QString& key) {
    for (int i = 1; i + 1 < argv.size(); ++i)
        if (argv[i].compare(key, Qt::CaseInsensitive) == 0)
            return argv[i + 1];
    return {};
}

bool hasKey(const QStringList& argv, const QString& key) {
    for (int i = 1; i < argv.size(); ++i)
        if (argv[i].compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "fake1cv8: cannot write %s\n", qPrintable(name));
        return false;
    }
    return f.write(bytes) == bytes.size();
}

QString outcomeText(const QStringList& argv, bool ok) {
    if (!ok)
        return QStringLiteral("Ошибка выполнения операции");
    if (hasKey(argv, "/DumpIB"))
        return QStringLiteral("Выгрузка информационной базы успешно завершена");
    if (hasKey(argv, "/DumpCfg"))
        return QStringLiteral("Сохранение конфигурации успешно завершено");
    if (hasKey(argv, "/IBCheckAndRepair"))
        return QStringLiteral("Тестирование и исправление информационной базы завершено");
    return QStringLiteral("Операция успешно завершена");
}

// The infobase of a run: the folder glued to "/F", else the connection string.
QString infobaseOf(const QStringList& argv) {
    for (int i = 1; i < argv.size(); ++i)
        if (argv[i].startsWith(QLatin1String("/F"), Qt::CaseInsensitive) && argv[i].size() > 2)
            return argv[i].mid(2);
    return valueOf(argv, "/IBConnectionString");
}

} // namespace

int main(int argc, char** argv) {
    const QStringList args = arguments(argc, argv);
    appendLog(args);

    bool okNumber = false;
    const int exitCode = qEnvironmentVariableIntValue("FAKE1C_EXIT", &okNumber);
    const int code = okNumber ? exitCode : 0;
    const int sleepMs = qEnvironmentVariableIntValue("FAKE1C_SLEEP_MS");
    if (sleepMs > 0)
        QThread::msleep(static_cast<unsigned long>(sleepMs));

    const bool partial = !qEnvironmentVariableIsEmpty("FAKE1C_PARTIAL");
    if (code == 0 || partial) {
        for (const char* key : {"/DumpIB", "/DumpCfg"}) {
            const QString target = valueOf(args, key);
            if (!target.isNull())
                writeFile(target, code == 0 ? QByteArray("FAKE1C ") + (key + 1) + " " +
                                                  infobaseOf(args).toUtf8() + '\n'
                                            : QByteArray("FAKE1C partial"));
        }
    }
    const QString out = valueOf(args, "/Out");
    if (!out.isNull())
        writeFile(out, outcomeText(args, code == 0).toUtf8() + "\r\n");
    const QString result = valueOf(args, "/DumpResult");
    if (!result.isNull())
        writeFile(result, QByteArray::number(code));
    return code;
}
