#include "platform/BatchProcess.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellShortcut.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// The stand-in platform, run where the build put it (beside this program and Qt's libraries).
QString fakePlatform() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fake1cv8.exe");
}

// What the stand-in receives as its command line: the quoted program, a blank, the text.
QString expectedCommandLine(const QString& text) {
    return '"' + QDir::toNativeSeparators(fakePlatform()) + QStringLiteral("\" ") + text;
}

// Parameter texts as the launch commands build them; each must reach the platform unchanged.
const char* const kParameterTexts[] = {
    // A file infobase: the folder ends with a backslash inside the quotes, Cyrillic letters.
    R"( ENTERPRISE  /F"C:\Базы\Торговля\"  /N"Иванов" /P"" )",
    // A server infobase: its own quotes doubled inside the quoted connection string.
    R"( DESIGNER  /IBConnectionString "Srvr=""srv1c"";Ref=""Учёт"";"  /N"a b" /P"x""y" )",
    // A batch run: quoted file names with blanks, a key glued to its value, a tab.
    " config  /F\"D:\\Базы\\a b\\\" /DumpIB \"C:\\Выгрузки\\d83.dt\"\t/Out \"C:\\x y\\d83.log\"",
    // Nothing after the program.
    "",
};

// Runs the stand-in recorded in its log, in order.
QList<QJsonObject> runsIn(const QString& log) {
    QList<QJsonObject> runs;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return runs;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            runs << QJsonDocument::fromJson(line).object();
    return runs;
}

// A detached start is not waited for: waits until the stand-in has recorded count runs.
QList<QJsonObject> waitForRuns(const QString& log, int count) {
    const QDeadlineTimer deadline(30000);
    QList<QJsonObject> runs = runsIn(log);
    while (runs.size() < count && !deadline.hasExpired()) {
        QThread::msleep(20);
        runs = runsIn(log);
    }
    return runs;
}

class LaunchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFileInfo(fakePlatform()).isFile()) << fakePlatform().toStdString();
        log = dir.filePath(QStringLiteral("runs.log"));
        qputenv("FAKE1C_LOG", QDir::toNativeSeparators(log).toUtf8());
    }
    void TearDown() override {
        qunsetenv("FAKE1C_LOG");
        qunsetenv("FAKE1C_EXIT");
    }

    // Runs a batch process to its end in a local event loop; false when it did not end in time.
    struct BatchEnd {
        bool ended = false;
        bool started = false;
        QString error;
    };
    static BatchEnd runToEnd(BatchProcess& process, const QString& program,
                             const QStringList& arguments, const QString& text,
                             bool* runningAfterStart) {
        BatchEnd end;
        QEventLoop loop;
        QObject::connect(&process, &BatchProcess::ended, &loop,
                         [&](bool started, const QString& error) {
                             end = {true, started, error};
                             loop.quit();
                         });
        process.start(program, arguments, text);
        *runningAfterStart = process.running();
        const bool endedInStart = end.ended;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (!end.ended)
            loop.exec();
        if (endedInStart)
            end.error = QStringLiteral("ended() came from inside start()");
        return end;
    }

    QTemporaryDir dir;
    QString log;
};

TEST_F(LaunchTest, ADetachedPlatformReceivesItsParameterTextExactly) {
    const QString folder = dir.filePath(QStringLiteral("Рабочий каталог"));
    ASSERT_TRUE(QDir().mkpath(folder));
    int count = 0;
    for (const char* raw : kParameterTexts) {
        const QString text = QString::fromUtf8(raw);
        // The split list is what Linux would pass; Windows must not use it.
        const StartRequest request{fakePlatform(), {QStringLiteral("not-this")}, folder, text};
        QString error;
        ASSERT_TRUE(startDetached(request, &error)) << error.toStdString();
        const QList<QJsonObject> runs = waitForRuns(log, ++count);
        ASSERT_EQ(runs.size(), count) << "the stand-in did not record its start";
        const QJsonObject run = runs.last();
        EXPECT_EQ(run.value("commandLine").toString(), expectedCommandLine(text));
        EXPECT_EQ(QFileInfo(run.value("cwd").toString()).canonicalFilePath(),
                  QFileInfo(folder).canonicalFilePath());
    }
}

// Without a parameter text the arguments are quoted so that a Windows program's C runtime splits
// them back exactly.
TEST_F(LaunchTest, ArgumentsWithoutATextArriveOneByOne) {
    const QStringList arguments = {QStringLiteral("a b"),         QStringLiteral("say \"hi\""),
                                   QStringLiteral("C:\\dir\\"),   QString(),
                                   QStringLiteral("Кириллица"),   QStringLiteral("back\\\\\"slash"),
                                   QStringLiteral("tab\there\\"), QStringLiteral("plain\\path")};
    QString error;
    ASSERT_TRUE(startDetached(fakePlatform(), arguments, QString(), &error)) << error.toStdString();
    const QList<QJsonObject> runs = waitForRuns(log, 1);
    ASSERT_EQ(runs.size(), 1);
    QStringList received;
    for (const QJsonValue& v : runs[0].value("argv").toArray())
        received << v.toString();
    ASSERT_FALSE(received.isEmpty());
    received.removeFirst();
    EXPECT_EQ(received, arguments) << runs[0].value("commandLine").toString().toStdString();
}

TEST_F(LaunchTest, AProgramThatIsNotThereIsNotStartedAndSaysWhy) {
    QString error;
    EXPECT_FALSE(startDetached(dir.filePath(QStringLiteral("нет.exe")), {}, QString(), &error));
    EXPECT_EQ(error, QStringLiteral("программа не найдена"));
    EXPECT_FALSE(startDetached(fakePlatform(), {}, dir.filePath(QStringLiteral("нет")), &error));
    EXPECT_EQ(error, QStringLiteral("рабочий каталог не найден"));
}

TEST_F(LaunchTest, ABatchRunIsWaitedForAndGivesItsExitCode) {
    for (const int code : {0, 3, 255}) {
        qputenv("FAKE1C_EXIT", QByteArray::number(code));
        const QString text = QString::fromUtf8(kParameterTexts[2]);
        BatchProcess process;
        bool running = false;
        const BatchEnd end = runToEnd(process, fakePlatform(), {}, text, &running);
        EXPECT_TRUE(running) << "start() returns while the program runs";
        ASSERT_TRUE(end.ended) << "no end within a minute";
        EXPECT_TRUE(end.started) << end.error.toStdString();
        EXPECT_EQ(end.error, QString());
        EXPECT_FALSE(process.running());
        EXPECT_TRUE(process.exitedNormally());
        EXPECT_EQ(process.exitCode(), code);
    }
    const QList<QJsonObject> runs = runsIn(log);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].value("commandLine").toString(),
              expectedCommandLine(QString::fromUtf8(kParameterTexts[2])));
}

TEST_F(LaunchTest, ABatchRunThatCannotStartEndsFromTheEventLoop) {
    BatchProcess process;
    bool running = true;
    const BatchEnd end =
        runToEnd(process, dir.filePath(QStringLiteral("нет.exe")), {}, QString(), &running);
    EXPECT_FALSE(running);
    ASSERT_TRUE(end.ended);
    EXPECT_FALSE(end.started);
    EXPECT_EQ(end.error, QStringLiteral("программа не найдена"));
}

TEST(ShellShortcutTest, ALinkWrittenAndReadBackKeepsItsValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(shellShortcutExtension(), QStringLiteral(".lnk"));
    const QString folder = dir.filePath(QStringLiteral("Базы/Торговля"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ShellShortcut shortcut;
    shortcut.target = fakePlatform();
    shortcut.arguments = QString::fromUtf8(
        R"( /F"C:\Базы\Торговля\"  /N"Иванов" /P"x""y" /IBConnectionString "Srvr=""s"";")");
    shortcut.argumentList = {QStringLiteral("not-this")};
    shortcut.workingFolder = folder;
    shortcut.description = QStringLiteral("Создан автоматически Velmora");
    QString error;
    const QByteArray bytes = shellShortcutFile(shortcut, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    // A shell link begins with its header's size, 0x4C, and the link class id.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x4c\0\0\0\x01\x14\x02\0", 8)));

    const QString file = dir.filePath(QStringLiteral("Торговля.lnk"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
    out.close();

    ShellShortcut read;
    ASSERT_TRUE(readShellShortcut(file, &read));
    EXPECT_EQ(read.target, QDir::toNativeSeparators(shortcut.target));
    EXPECT_EQ(read.arguments, shortcut.arguments);
    EXPECT_EQ(read.workingFolder, QDir::toNativeSeparators(folder));
    EXPECT_EQ(read.description, shortcut.description);
}

TEST(ShellShortcutTest, WhatIsNoLinkIsNotRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShellShortcut read;
    EXPECT_FALSE(readShellShortcut(dir.filePath(QStringLiteral("нет.lnk")), &read));
    EXPECT_FALSE(readShellShortcut(dir.path(), &read)) << "a folder";
    QFile text(dir.filePath(QStringLiteral("text.lnk")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("[Desktop Entry]\nExec=x\n");
    text.close();
    EXPECT_FALSE(readShellShortcut(text.fileName(), &read));
}

} // namespace
