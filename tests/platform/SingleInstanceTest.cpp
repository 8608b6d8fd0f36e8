/*
 * Checks how the first instance holds its socket and how a later one reaches it: with the name
 * already taken by something else, with idle clients crowding the server, and after the server
 * stopped for want of descriptors. The first instance lives in the test's own thread and needs its
 * events processed, so the later one runs in a second thread while this one waits.
 */
#include "platform/SingleInstance.h"
#include "platform/RuntimeFolder.h"
#include "support/IdleClients.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using velmora::platform::SingleInstance;
using velmora::platform::SocketPlace;
using velmora::platform::socketPlace;
using Role = SingleInstance::Role;

namespace {

// A name of our own, so that the shared private folder never meets another program's socket.
QString uniqueName(const char* what) {
    // The process id keeps test programs running at the same time apart.
    return QStringLiteral("velmora-test-%1-%2").arg(::getpid()).arg(QLatin1String(what));
}

// A later instance started while this thread keeps serving the first one.
Role startAnother(const QString& name) {
    // The role is written before the flag is set and read after join(), so the two threads do not
    // touch it at once. join() comes even when the wait runs out, since destroying a running
    // std::thread ends the program.
    std::atomic<bool> done{false};
    Role role = Role::Unavailable;
    std::thread later([&] {
        SingleInstance instance(name);
        role = instance.start();
        done = true;
    });
    velmora::test::waitFor([&] { return done.load(); }, 30000);
    later.join();
    return role;
}

} // namespace

TEST(SingleInstance, SomethingElseUnderTheNameIsKeptAndThePrivateFolderIsUsed) {
    velmora::test::Sandbox sandbox;
    const QString privateFolder = velmora::platform::privateRuntimeFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"file", [&](const QString& p) { sandbox.writeFile(p, "someone's data"); }},
        {"folder", [&](const QString& p) { QDir().mkpath(p); }},
        {"pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
        {"link", [&](const QString& p) { QFile::link(sandbox.writeFile("target", "x"), p); }},
    };
    for (const auto& c : cases) {
        const QString name = uniqueName(c.what);
        const QString taken = sandbox.runtimeDir() + '/' + name;
        c.make(taken);
        ASSERT_EQ(socketPlace(taken), SocketPlace::Other) << c.what;
        {
            // The inner scope ends the first instance, so the checks after it see what it leaves
            // behind: the foreign entry untouched and its own socket gone from the private folder.
            SingleInstance first(name);
            EXPECT_EQ(first.start(), Role::First) << c.what;
            EXPECT_EQ(first.socketPath(), privateFolder + '/' + name) << c.what;
            EXPECT_EQ(startAnother(name), Role::Second) << c.what;
        }
        EXPECT_EQ(socketPlace(taken), SocketPlace::Other) << c.what;
        if (QByteArray(c.what) == "file") {
            EXPECT_EQ(sandbox.readFile(taken), "someone's data");
        }
        EXPECT_EQ(socketPlace(privateFolder + '/' + name), SocketPlace::Free) << c.what;
    }
}

TEST(SingleInstance, IdleClientsAreDroppedAndALaterInstanceStillGetsThrough) {
    velmora::test::Sandbox sandbox;
    SingleInstance first(uniqueName("idle"));
    first.setLimits({4, 300, 100});
    ASSERT_EQ(first.start(), Role::First);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    // The condition of the inner wait is never true, so it just processes events for its short
    // time and lets the first instance serve the clients as they arrive.
    std::vector<int> idle = velmora::test::openIdleConnections(
        first.socketPath(), 40, 3000, [] { velmora::test::waitFor([] { return false; }, 20); });
    EXPECT_EQ(idle.size(), 40u);
    // The first instance never holds more than its limit, however the clients come and go.
    int peak = 0;
    // Keeps the highest number seen, so an excess at any sample still shows in the checks further
    // down.
    const auto clientsAtMostTheLimit = [&] {
        peak = std::max(peak, first.clientCount());
        return peak <= 4;
    };
    EXPECT_TRUE(clientsAtMostTheLimit());

    EXPECT_EQ(startAnother(uniqueName("idle")), Role::Second);
    EXPECT_EQ(activations, 1);

    // Every idle client is closed by the first instance in the end.
    EXPECT_TRUE(velmora::test::waitFor([&] {
        clientsAtMostTheLimit();
        return std::all_of(idle.begin(), idle.end(), velmora::test::peerClosed);
    }));
    EXPECT_LE(peak, 4);
    EXPECT_EQ(first.clientCount(), 0);
    velmora::test::closeAll(idle);
}

TEST(SingleInstance, ServerThatStoppedWhenDescriptorsRanOutListensAgain) {
    velmora::test::Sandbox sandbox;
    SingleInstance first(uniqueName("relisten"));
    first.setLimits({4, 300, 100});
    ASSERT_EQ(first.start(), Role::First);

    // Made before the limit is lowered, because afterwards no socket could be created for it.
    const int client = velmora::test::newClient();
    ASSERT_GE(client, 0);
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    {
        // No descriptor may be made any more: accepting fails and Qt closes the server.
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowest);
        // open() returns the lowest free number, so all below it are in use, and the limit is one
        // above the highest number allowed. With 12 returned, 0 to 11 are taken and a limit of 12
        // leaves none. The hard limit stays, so the soft one can be raised again.
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(lowest);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    }
    EXPECT_TRUE(velmora::test::connectClient(client, first.socketPath()));
    // No event loop object here: with every descriptor taken, the sanitizer's own check of a
    // virtual call cannot read memory and would report a fault that is not there.
    QDeadlineTimer deadline(2000);
    while (first.isListening() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Noted before the old limit returns, because from then on the server may listen again.
    const bool stopped = !first.isListening();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ::close(client);
    // Comes after the limit is restored, so that a skipped test does not leave the later ones
    // without descriptors.
    if (!stopped)
        GTEST_SKIP() << "accepting did not fail under the descriptor limit here";

    EXPECT_TRUE(velmora::test::waitFor([&] { return first.isListening(); }));
    EXPECT_EQ(socketPlace(first.socketPath()), SocketPlace::Socket);
    EXPECT_EQ(startAnother(uniqueName("relisten")), Role::Second);
}
