// The program as a user starts it: real processes in a sandbox home, offscreen.
#include "platform/RuntimeFolder.h"
#include "support/IdleClients.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

#include <sys/resource.h>

using velmora::test::Sandbox;

namespace {

const QString kProgram = QStringLiteral(VELMORA_BIN_DIR "/velmora");

bool waitFor(const std::function<bool()>& condition, int ms = 15000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

class Window : public ::testing::Test {
protected:
    // Starts the window with the sandbox environment, offscreen.
    // fileLimit, when given, is the soft limit of open files the window runs under.
    std::unique_ptr<QProcess> start(const QStringList& arguments = {}, rlim_t fileLimit = 0) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        if (fileLimit)
            p->setChildProcessModifier([fileLimit] {
                rlimit limit{};
                ::getrlimit(RLIMIT_NOFILE, &limit);
                limit.rlim_cur = std::min(fileLimit, limit.rlim_max);
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        p->start(kProgram, arguments);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    QString log() const {
        return QString::fromUtf8(sandbox.readFile(sandbox.settingsFolder() + "Log/tovrel.log"));
    }
    bool started() const { return log().count("Starting Application (step 1)") > startsBefore; }
    // Ends a window with SIGTERM and returns its exit code (-1 when it did not end in time).
    static int terminate(QProcess& p) {
        ::kill(p.processId(), SIGTERM);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    Sandbox sandbox;
    int startsBefore = 0;
};

} // namespace

TEST(CommandLine, VersionPrintsFourNumbers) {
    QProcess p;
    p.start(kProgram, {"--version"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+\\n$")
                    .match(QString::fromUtf8(p.readAllStandardOutput()))
                    .hasMatch());
}

TEST(CommandLine, WithoutDisplayOneLinePointsToHelpAndExits) {
    // No display named at all, and a display named that nobody serves.
    for (const char* display : {"", ":9731"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (*display)
            env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(kProgram, {"-NoLog"});
        ASSERT_TRUE(p.waitForFinished(5000)) << display;
        EXPECT_NE(p.exitCode(), 0) << display;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("velmora --help")) << err.toStdString();
    }
}

TEST_F(Window, NoLogInEmptyHomeCreatesTheThreeFilesAndNoLogLines) {
    auto p = start({"-NoLog"});
    const QString folder = sandbox.home() + "/.config/1CVelmora/";
    // Each file is written whole, with its byte-order mark alone.
    ASSERT_TRUE(waitFor([&] {
        for (const char* name : {"ibases81.ini", "ibases82.ini", "ibases83.ini"})
            if (sandbox.readFile(folder + name) != "\xEF\xBB\xBF")
                return false;
        return true;
    }));
    for (const char* name : {"ibases81.ini", "ibases82.ini", "ibases83.ini"})
        EXPECT_EQ(sandbox.readFile(folder + name), "\xEF\xBB\xBF") << name;
    EXPECT_EQ(terminate(*p), 0);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Window, SecondStartEndsAtOnceAndSigtermClosesTheFirstInOrder) {
    auto first = start();
    ASSERT_TRUE(waitFor([&] { return started(); }));

    for (int attempt = 0; attempt < 2; ++attempt) { // the first keeps its socket every time
        auto second = start();
        ASSERT_TRUE(second->waitForFinished(5000));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(first->state(), QProcess::Running);
    }
    EXPECT_EQ(log().count("Starting Application (step 1)"), 1);

    EXPECT_EQ(terminate(*first), 0);
    const QStringList lines = log().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(
        lines[lines.size() - 3].endsWith("WMQueryEndSession ; MainForm ; Shutdown Windows"));
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("Before close form (ForceClose=.t.)"));
    EXPECT_TRUE(lines[lines.size() - 1].endsWith("FormClose ; MainForm ; Closing application"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.runtimeDir() + "/Proj"));
}

TEST_F(Window, SocketLeftByAKilledInstanceDoesNotBlockTheNextStart) {
    auto crashed = start();
    ASSERT_TRUE(waitFor([&] { return started(); }));
    crashed->kill();
    crashed->waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(sandbox.runtimeDir() + "/Proj"));

    startsBefore = 1;
    auto next = start();
    ASSERT_TRUE(waitFor([&] { return started(); }));
    EXPECT_EQ(next->state(), QProcess::Running);
    auto second = start();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(terminate(*next), 0);
}

TEST_F(Window, ReadOnlySettingsFolderIsReportedAndTheProgramKeepsRunning) {
    const QString folder = sandbox.makeDir(sandbox.settingsFolder());
    velmora::test::ReadOnlyFolder readOnly(folder);
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    auto p = start();
    // Whichever step meets the folder first says so; nothing is written half-way.
    const QStringList clearErrors{"Ошибка инициализации параметров: ",
                                  "Не удалось создать файл настроек ", "Ошибка записи log-файла !"};
    QString err;
    ASSERT_TRUE(waitFor([&] {
        p->waitForReadyRead(100);
        err += QString::fromUtf8(p->readAllStandardError());
        return std::any_of(clearErrors.begin(), clearErrors.end(),
                           [&](const QString& e) { return err.contains(e); });
    })) << err.toStdString();
    // Still serving: a second start is answered, and the first ends in order when asked to.
    auto second = start();
    ASSERT_TRUE(second->waitForFinished(8000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_TRUE(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(terminate(*p), 0);
}

TEST_F(Window, IdleConnectionFloodLeavesOneInstanceThatASecondStartOnlyActivates) {
    // The usual limit of a desktop session: a thousand idle clients would use up every descriptor.
    auto first = start({}, 1024);
    ASSERT_TRUE(waitFor([&] { return started(); }));
    const QString socket = sandbox.runtimeDir() + "/Proj";

    std::vector<int> idle = velmora::test::openIdleConnections(socket, 1100);
    EXPECT_EQ(idle.size(), 1100u);
    // The connections queue in order: a second start answered means the flood before it was met.

    for (int attempt = 0; attempt < 2; ++attempt) { // while the flood is held, and after it
        auto second = start();
        ASSERT_TRUE(second->waitForFinished(8000)) << "a second window is running";
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(log().count("Starting Application (step 1)"), 1);
        EXPECT_EQ(first->state(), QProcess::Running);
        EXPECT_EQ(velmora::platform::socketPlace(socket), velmora::platform::SocketPlace::Socket);
        velmora::test::closeAll(idle);
    }
    EXPECT_EQ(terminate(*first), 0);
}
