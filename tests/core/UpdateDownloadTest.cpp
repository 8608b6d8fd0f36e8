/*
 * Runs the update check end to end against HTTP servers on the loopback interface, with a real
 * downloader and a sandboxed settings folder whose Upd subfolder receives the answers. The first
 * fixture checks one configuration at a time and compares both the parsed result and the saved
 * copy. The second adds a tree of infobases with their records and runs the group check over it.
 * Results arrive through callbacks, so a test first sets the answers and limits, then starts the
 * work, then waits in waitFor until the callback has filled a local variable.
 */
#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/params/InfobaseParams.h"
#include "core/updates/GroupCheck.h"
#include "core/updates/UpdateCheck.h"
#include "platform/FileDownload.h"
#include "support/LoopbackHttpServer.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updates;
using velmora::test::LoopbackHttpServer;

namespace {

using velmora::test::waitFor;

// Members are destroyed in reverse order: the downloader goes before the server it talks to, and
// the sandbox with the files goes last.
class UpdateDownload : public ::testing::Test {
protected:
    // Turns the asynchronous GetUpdateInfo into a blocking call. The host is kept outside the
    // fixture and outlives a test, so it is set anew on every call.
    UpdateInfo check(const QString& host, const QString& configId, const QString& current,
                     int v8Version = 83) {
        SetUpdateHost(host);
        std::optional<UpdateInfo> result;
        GetUpdateInfo(downloader, configId, current, v8Version, nullptr,
                      [&](const UpdateInfo& info) { result = info; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        // After a timed-out wait the failure is already recorded; an empty UpdateInfo lets the
        // caller's own expectations still run instead of reading an unset optional.
        return result.value_or(UpdateInfo{});
    }

    test::Sandbox sandbox;
    LoopbackHttpServer server;
    platform::FileDownloader downloader;
};

TEST_F(UpdateDownload, IdWithSlashAsksItsPathAndKeepsAFlatCopy) {
    server.setResponse("/cfg/Accounting/20/83/UpdInfo.txt",
                       "Version=3.0.52.40\r\nUpdateDate=05.06.2026\r\nFromVersions=;3.0.51.1;\r\n");
    const UpdateInfo info = check(server.base() + "/cfg/", "Accounting/20", "3.0.52.39");
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.newVersion, "3.0.52.40");
    EXPECT_EQ(info.updateDate, "05.06.2026");
    EXPECT_EQ(info.fromVersions, "3.0.51.1");
    // Comparing the whole list also proves that no second request was made.
    EXPECT_EQ(server.requests(), QStringList{"/cfg/Accounting/20/83/UpdInfo.txt"});
    EXPECT_TRUE(QFileInfo::exists(sandbox.settingsFolder() + "Upd/UpdInfo_Accounting20.txt"));
}

TEST_F(UpdateDownload, HostWithoutSlashGluesIdToLastPathPart) {
    // Nothing is put between host and id: "/cfg" and "Trade" become "/cfgTrade", then the platform
    // 82 follows as a folder.
    const UpdateInfo info = check(server.base() + "/cfg", "Trade", "3.0.52.39", 82);
    EXPECT_EQ(server.requests(), QStringList{"/cfgTrade/82/UpdInfo.txt"});
    // The server's error page is saved and read: no update and no message.
    EXPECT_FALSE(info.found);
    EXPECT_EQ(info.errorText, "");
}

TEST_F(UpdateDownload, ErrorPageBodyIsSavedWhateverTheStatus) {
    // The body holds a newer version than the current one, so a found update shows that status 500
    // did not keep it from being read.
    server.setResponse("/Trade/83/UpdInfo.txt", "Version=9.9.9.9\r\n", 500);
    EXPECT_TRUE(check(server.base() + "/", "Trade", "3.0.52.39").found);
}

TEST_F(UpdateDownload, BodyIsCutAtThreeHundredKibibytes) {
    // The first line takes 19 bytes and the filler 409600, so the second version starts well past
    // the limit of 300 * 1024 = 307200 bytes. The filler begins with no known prefix and changes
    // no field.
    QByteArray body = "Version=3.0.52.40\r\n";
    body += QByteArray(400 * 1024, 'x');
    body += "\r\nVersion=3.0.52.99\r\n"; // beyond the limit: never read
    server.setResponse("/Big/83/UpdInfo.txt", body);
    const UpdateInfo info = check(server.base() + "/", "Big", "3.0.52.39");
    EXPECT_EQ(info.newVersion, "3.0.52.40");
    EXPECT_EQ(QFileInfo(sandbox.settingsFolder() + "Upd/UpdInfo_Big.txt").size(), 307200);
}

TEST_F(UpdateDownload, RefusedConnectionLeavesAnEmptyFile) {
    quint16 closedPort;
    {
        // Port 0 lets the system pick a free port. When the probe leaves its scope nobody listens
        // there any more, so a connection to it is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    // An older copy with a newer version is laid down first: if it survived the failed download,
    // it would be read as an update. writeFile takes a path relative to the sandbox root, hence
    // the cut of the root and its slash.
    sandbox.writeFile(sandbox.settingsFolder().mid(sandbox.root().size() + 1) +
                          "Upd/UpdInfo_Gone.txt",
                      "Version=9.9.9.9\r\n");
    const UpdateInfo info =
        check(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), "Gone", "3.0.52.39");
    EXPECT_FALSE(info.found);
    // A refused connection is reported as an empty file, while running into a time limit, as in
    // the tests below, gives kNoServerText.
    EXPECT_EQ(info.errorText, QString::fromUtf8(kEmptyFileText));
    EXPECT_EQ(QFileInfo(sandbox.settingsFolder() + "Upd/UpdInfo_Gone.txt").size(), 0);
}

TEST_F(UpdateDownload, ServerThatNeverAnswersEndsAtTheTimeLimit) {
    // The loopback connection is made quickly, so it is the total limit of 600 ms that has to end
    // the wait for the answer.
    platform::DownloadLimits limits;
    limits.connectMs = 300;
    limits.totalMs = 600;
    downloader.setLimits(limits);
    server.setSilent("/Mute/83/UpdInfo.txt");
    const UpdateInfo info = check(server.base() + "/", "Mute", "3.0.52.39");
    EXPECT_FALSE(info.found);
    EXPECT_EQ(info.errorText, QString::fromUtf8(kNoServerText));
    EXPECT_EQ(QFileInfo(sandbox.settingsFolder() + "Upd/UpdInfo_Mute.txt").size(), 0);
}

TEST_F(UpdateDownload, ConnectionThatIsNeverMadeEndsAtTheConnectLimit) {
    // A listening socket whose accept queue is full: further connection attempts hang unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero from the initialisation, so the system picks one; getsockname below
    // writes it back into address for the fillers and the URL.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Linux still queues one finished connection with a backlog of 0. Nothing here calls accept,
    // so the three fillers are enough to keep the queue full.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because connect on a full queue would otherwise stall the test itself. The
        // descriptors stay open until the check is over; closing them earlier could make room in
        // the queue.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    platform::DownloadLimits limits;
    limits.connectMs = 300;
    limits.totalMs = 10 * 60 * 1000; // far beyond the wait below: only the connect limit ends it
    downloader.setLimits(limits);
    const UpdateInfo info = check(
        QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)), "Never", "3.0.0.1");
    EXPECT_EQ(info.errorText, QString::fromUtf8(kNoServerText));
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);
}

TEST_F(UpdateDownload, ServerThatSendsHalfAnAnswerEndsAtTheTimeLimit) {
    // Headers and part of the body, then silence: what arrived is not taken for an answer.
    QTcpServer half;
    half.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&half, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = half.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nVersion=9.9.9.9\r\n");
        });
    });
    platform::DownloadLimits limits;
    limits.connectMs = 300;
    limits.totalMs = 600;
    downloader.setLimits(limits);
    const UpdateInfo info =
        check(QStringLiteral("http://127.0.0.1:%1/").arg(half.serverPort()), "Half", "3.0.0.1");
    EXPECT_FALSE(info.found);
    EXPECT_EQ(info.errorText, QString::fromUtf8(kNoServerText));
}

// A server that answers every request with the bytes given and then ends the connection as
// told: closes it, resets it (RST) or keeps it open.
class RawAnswerServer {
public:
    enum End { Close, Reset, KeepOpen };
    // The handlers capture this and run from the event loop, so the object has to live until the
    // download that uses it has ended.
    RawAnswerServer(QByteArray answer, End end)
        : answer_(std::move(answer))
        , end_(end) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // A request may arrive in several pieces and raise readyRead for each. The mark on
                // the socket makes sure the answer is sent once, at the first piece, without
                // reading the request as HTTP.
                if (s->property("answered").toBool())
                    return;
                s->setProperty("answered", true);
                s->readAll();
                s->write(answer_);
                // abort() throws away what is still in the socket's write buffer, so the bytes
                // must be handed to the system before the reset.
                s->waitForBytesWritten(5000);
                if (end_ == Reset) {
                    // Lingering switched on with a time of zero makes the close send RST instead
                    // of the usual orderly end.
                    const linger hard{1, 0};
                    ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                                 sizeof hard);
                    s->abort();
                } else if (end_ == Close) {
                    // Unlike abort(), this lets pending bytes go out before the connection closes,
                    // so a large answer still arrives whole.
                    s->disconnectFromHost();
                }
            });
        });
    }
    QString base() const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
    }

private:
    QTcpServer server_;
    QByteArray answer_;
    End end_;
};

TEST_F(UpdateDownload, AnAnswerCutShortIsAFailedDownload) {
    // Both answers promise 200 bytes and deliver 31, ending in the middle of a version. Read as it
    // stands, "3.0.5" would have three parts and give the format message, so the expected
    // kNoServerText also shows that the part was not parsed.
    const struct {
        const char* name;
        QByteArray answer;
        RawAnswerServer::End end;
    } cases[] = {
        {"closed within the promised length",
         "HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\nUpdateDate=01.06\r\nVersion=3.0.5",
         RawAnswerServer::Close},
        {"reset within the promised length",
         "HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\nUpdateDate=01.06\r\nVersion=3.0.5",
         RawAnswerServer::Reset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, with its own port and its own way of ending the connection.
        RawAnswerServer cut(c.answer, c.end);
        const UpdateInfo info = check(cut.base(), "Cut", "3.0.4.1");
        EXPECT_FALSE(info.found);
        EXPECT_EQ(info.errorText, QString::fromUtf8(kNoServerText));
        EXPECT_EQ(info.newVersion, "") << "nothing of the part is read";
        EXPECT_EQ(QFileInfo(sandbox.settingsFolder() + "Upd/UpdInfo_Cut.txt").size(), 0);
    }
    // An answer that ends with its connection, without a promised length, is whole.
    RawAnswerServer whole("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nVersion=3.0.5.1\r\n",
                          RawAnswerServer::Close);
    // Without Content-Length the end of the connection marks the end of the body in HTTP, so the
    // same orderly close that failed above is a success here.
    const UpdateInfo info = check(whole.base(), "Whole", "3.0.4.1");
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.errorText, "");
}

TEST_F(UpdateDownload, ACompressedAnswerOverTheSizeLimitStopsThereAtOnce) {
    // Large enough to be taken for a decompression bomb, which the HTTP client would otherwise
    // hold back whole, waiting for the rest of the promised bytes.
    QByteArray body = "Version=3.0.52.40\r\n";
    body += QByteArray(64 * 1024 * 1024, 'x');
    // qCompress puts four bytes with the unpacked length before the zlib stream. HTTP's deflate
    // coding expects the bare stream, so they are cut off.
    const QByteArray deflated = qCompress(body).mid(4); // a zlib stream
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: ";
    const struct {
        const char* name;
        qint64 promised;
        RawAnswerServer::End end;
    } cases[] = {
        // More is promised than is sent and the connection stays open: only stopping at the
        // limit ends the download, long before the time limit.
        {"more promised, kept open", deflated.size() + 1000, RawAnswerServer::KeepOpen},
        {"whole", deflated.size(), RawAnswerServer::Close},
    };
    // Ten minutes is meant to lie far beyond the wait in check(), so a download that fails to stop
    // at the size limit shows up as a failed wait.
    platform::DownloadLimits limits;
    limits.totalMs = 10 * 60 * 1000;
    downloader.setLimits(limits);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawAnswerServer packed(head + QByteArray::number(c.promised) + "\r\n\r\n" + deflated,
                               c.end);
        const UpdateInfo info = check(packed.base(), "Packed", "3.0.52.39");
        EXPECT_TRUE(info.found);
        // Reaching the size limit counts as success, unlike a broken connection. The limit applies
        // to unpacked bytes: the file holds 307200 bytes of text, and its first line gives the
        // version.
        EXPECT_EQ(info.errorText, "");
        EXPECT_EQ(QFileInfo(sandbox.settingsFolder() + "Upd/UpdInfo_Packed.txt").size(), 307200);
    }
}

TEST_F(UpdateDownload, TargetThatIsNoRegularFileIsRefusedWithoutWaiting) {
    server.setResponse("/Odd/83/UpdInfo.txt", "Version=9.9.9.9\r\n");
    const QString target = sandbox.settingsFolder() + "Upd/UpdInfo_Odd.txt";
    // A directory takes the place of the target file, so the download cannot be written there
    // although the server has an answer ready.
    sandbox.makeDir(target.mid(sandbox.root().size() + 1));
    UpdateInfo info = check(server.base() + "/", "Odd", "3.0.52.39");
    EXPECT_FALSE(info.found);
    EXPECT_TRUE(info.errorText.contains("UpdInfo_Odd.txt")) << info.errorText.toStdString();

    // The directory must go first, since mkfifo fails on a name that exists.
    ASSERT_TRUE(QDir(target).removeRecursively());
    // Opening a FIFO for writing normally blocks until a reader opens the other end. No reader
    // exists here, so an unguarded open would hang the check.
    ASSERT_EQ(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    info = check(server.base() + "/", "Odd", "3.0.52.39");
    EXPECT_FALSE(info.found);
    EXPECT_FALSE(info.errorText.isEmpty());
}

TEST_F(UpdateDownload, SymbolicLinkIsReplacedNotWrittenThrough) {
    server.setResponse("/Link/83/UpdInfo.txt", "Version=3.0.52.40\r\n");
    const QString precious = sandbox.writeFile("precious.txt", "keep me");
    // The folder has to exist before the link can be made in it; normally the download would be
    // the first to need it.
    sandbox.makeDir(sandbox.settingsFolder().mid(sandbox.root().size() + 1) + "Upd");
    const QString target = sandbox.settingsFolder() + "Upd/UpdInfo_Link.txt";
    ASSERT_TRUE(QFile::link(precious, target));
    // The update is found although the link's target never receives the text: the link gives way
    // to a new file, and the file it pointed to keeps its content.
    EXPECT_TRUE(check(server.base() + "/", "Link", "3.0.52.39").found);
    EXPECT_EQ(sandbox.readFile("precious.txt"), "keep me");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
}

TEST_F(UpdateDownload, NewsIsFetchedIntoItsLocalCopy) {
    server.setResponse("/Acc/20/83/news.htm", "<html>news</html>");
    std::optional<QString> local;
    // News takes the host as an argument, so the value set by SetUpdateHost plays no part here.
    // The callback receives the path of the local copy.
    DownloadNews(downloader, server.base() + "/", "Acc/20", 83, nullptr,
                 [&](const QString& file) { local = file; });
    ASSERT_TRUE(waitFor([&] { return local.has_value(); }));
    EXPECT_EQ(*local, sandbox.settingsFolder() + "Upd/news_Acc20.htm");
    QFile f(*local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<html>news</html>");
}

// ---- The check of all ----------------------------------------------------------------------

class GroupUpdateCheck : public UpdateDownload {
protected:
    // Builds two top-level nodes, favorites at index 0 and the list root at index 1. Under the
    // root stand id-a, id-b, id-c, id-d, the group and id-f, at indexes 0 to 5. Tests below reach
    // nodes by these positions, so a node inserted in between would shift them.
    void SetUp() override {
        sandbox.makeDir(sandbox.settingsFolder().mid(sandbox.root().size() + 1));
        using catalogue::TreeNode;
        // The DBID stored in the node is the key that links it to the record written under the
        // same id further down.
        auto infobase = [&](TreeNode* parent, const QString& caption, const QString& id,
                            int picture = catalogue::PictureInfobase,
                            const QString& connect = "File=\"/srv/x\";") {
            TreeNode* n = parent->addChild(caption, picture);
            catalogue::TMyRec r;
            r.DBID = id;
            r.CONNECT = connect;
            n->record = r;
            return n;
        };
        // The favorite carries the same id as the first infobase of the list, so a walk that
        // included it would check id-a twice.
        TreeNode* favorites = tree.root().addChild("[Избранное]", catalogue::PictureFavorites);
        infobase(favorites, "Бухгалтерия", "id-a", catalogue::PictureFavorite);
        TreeNode* root = tree.root().addChild("Информационные базы (5)", catalogue::PictureGroup);
        infobase(root, "Бухгалтерия", "id-a");
        infobase(root, "Без идентификатора", "id-b");
        infobase(root, "Не проверять", "id-c");
        infobase(root, "Торговля", "id-d", catalogue::PictureInUse);
        // The group gets an empty record, so having a record is not enough to be taken for an
        // infobase.
        TreeNode* group = root->addChild("Филиал", catalogue::PictureGroup);
        group->record = catalogue::TMyRec{};
        infobase(group, "Зарплата", "id-e", catalogue::PictureFolderMissing);
        infobase(root, "Удаленная", "id-f", catalogue::PictureInfobase,
                 QString::fromUtf8(catalogue::kRemovedConfigConnect));

        // Marked, with a configuration id and not removed are id-a, id-d and id-e, which makes
        // three downloads. The server offers newer versions for id-a (39 to 40 in the last part)
        // and id-e (1 to 2 in the third), so two updates are found. The removed id-f would be a
        // third if its connect string did not rule it out.
        record("id-a", true, "Acc/20", "3.0.52.39");
        record("id-b", true, "", "3.0.52.39");
        record("id-c", false, "Acc/20", "3.0.1.1");
        record("id-d", true, "Trade", "11.5.1.1");
        record("id-e", true, "Zup", "3.1.1.1");
        record("id-f", true, "Acc/20", "1.0.0.0");
        server.setResponse("/Acc/20/83/UpdInfo.txt", "Version=3.0.52.40\r\nUpdateDate=01.06\r\n");
        server.setResponse("/Zup/83/UpdInfo.txt", "Version=3.1.2.1\r\nUpdateDate=02.06\r\n");
        // "Trade" is not on the server: its error page means "no update".
    }

    // Always writes for platform 83, which the tests also pass to GroupTargets and GroupCheck.
    void record(const QString& id, bool checkUpdate, const QString& configId,
                const QString& version) {
        params::InfobaseRecord r;
        r.checkUpdate = checkUpdate;
        r.configId = configId;
        r.version = version;
        ASSERT_TRUE(params::WriteInfobaseRecord(id, 83, r));
    }

    catalogue::DataTree tree;
};

TEST_F(GroupUpdateCheck, ChecksMarkedInfobasesFromTheListRootOn) {
    // Unmarked infobases stay in the list with checkUpdate false; leaving them out of the
    // downloads is up to GroupCheck.
    const std::vector<UpdateTarget> targets = GroupTargets(tree, 83);
    QStringList ids;
    for (const UpdateTarget& t : targets)
        ids << t.id + (t.checkUpdate ? "+" : "-");
    // The favorite, the infobase without ID, the group and the removed one are no targets.
    EXPECT_EQ(ids, QStringList({"id-a+", "id-c-", "id-d+", "id-e+"}));

    GroupCheck group(downloader, 83, server.base() + "/", targets);
    std::optional<std::pair<int, int>> totals;
    // Connected before start(), so that the signal cannot be missed even if it comes at once.
    QObject::connect(&group, &GroupCheck::finished, [&](int count, int updates) {
        totals = {count, updates};
    });
    group.start();
    ASSERT_TRUE(waitFor([&] { return totals.has_value(); }));
    EXPECT_EQ(totals->first, 3);
    EXPECT_EQ(totals->second, 2);
    // The arguments are checked first, updates second; the text names them the other way round.
    EXPECT_EQ(TotalsText(totals->first, totals->second),
              "Найдены конфигурации (2) требующие обновлений \r\nВсего проверено конфигураций: 3");
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(GroupUpdateCheck, LogLinesStayTogetherInTreeOrderWhateverTheArrival) {
    const QString logFolder = sandbox.settingsFolder() + "Log/";
    ASSERT_TRUE(diag::InitLog(logFolder, true));
    // With the answers held, all three requests are under way together, which needs a default
    // parallel limit of at least three. Only then can the order of arrival differ from the order
    // of the tree.
    server.setHoldAnswers(true);
    GroupCheck group(downloader, 83, server.base() + "/", GroupTargets(tree, 83));
    bool done = false;
    QStringList order;
    QObject::connect(&group, &GroupCheck::checked,
                     [&](const GroupOutcome& o) { order << o.target.id; });
    QObject::connect(&group, &GroupCheck::finished, [&] { done = true; });
    group.start();
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    server.release(true); // answers come last first
    ASSERT_TRUE(waitFor([&] { return done; }));
    // Although id-e is answered first, outcomes are reported in tree order, so an early answer has
    // to wait for those before it.
    EXPECT_EQ(order, QStringList({"id-a", "id-d", "id-e"}));

    QFile log(diag::LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList lines;
    // Each line is cut after its first ": ", which must belong to the prefix of the log line,
    // since the messages contain ": " themselves.
    for (const QString& line : QString::fromUtf8(log.readAll()).split("\r\n"))
        if (line.contains("GroupUpdates"))
            lines << line.mid(line.indexOf(": ") + 2);
    // The log is shared by the whole process, so it is turned away from this test's folder once
    // the lines have been read.
    diag::InitLog(sandbox.path("unused/"), false);
    // Before and After lines form a pair for each infobase, with no other pair in between. The
    // trailing blank after "не найдено" is part of the text.
    const QStringList expected = {
        "BeforeCheckUpdates ; GroupUpdates ; Бухгалтерия [id-a]: / IbID=Acc/20 / ver=3.0.52.39 / "
        "platform=83",
        "AfterCheckUpdates ; GroupUpdates ; Бухгалтерия [id-a]: найдено обновление 3.0.52.40 от "
        "01.06",
        "BeforeCheckUpdates ; GroupUpdates ; Торговля [id-d]: / IbID=Trade / ver=11.5.1.1 / "
        "platform=83",
        "AfterCheckUpdates ; GroupUpdates ; Торговля [id-d]: обновление не найдено ",
        "BeforeCheckUpdates ; GroupUpdates ; Зарплата [id-e]: / IbID=Zup / ver=3.1.1.1 / "
        "platform=83",
        "AfterCheckUpdates ; GroupUpdates ; Зарплата [id-e]: найдено обновление 3.1.2.1 от 02.06",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(GroupUpdateCheck, RunsOnlyAFewDownloadsAtATime) {
    // Eight more marked infobases join the three of SetUp, which makes 11. The server has no
    // answers set for them, but they count as checked all the same.
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("many-%1").arg(i);
        catalogue::TreeNode* n = tree.topLevel()[1]->addChild(id, catalogue::PictureInfobase);
        catalogue::TMyRec r;
        r.DBID = id;
        r.CONNECT = "Srvr=\"s\";Ref=\"b\";";
        n->record = r;
        record(id, true, QStringLiteral("Many%1").arg(i), "1.0.0.0");
    }
    // Set before start(), so the limit already holds for the first downloads.
    downloader.setMaxParallel(4);
    server.setHoldAnswers(true);
    GroupCheck group(downloader, 83, server.base() + "/", GroupTargets(tree, 83));
    bool done = false;
    QObject::connect(&group, &GroupCheck::finished, [&] { done = true; });
    group.start();
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 4; }));
    // Four are running and the rest wait: a fifth starts only when one of the four ends, and
    // none can while the answers are held.
    EXPECT_EQ(downloader.running(), 4);
    // pending() includes the running downloads: 4 running and 7 waiting make 11.
    EXPECT_EQ(downloader.pending(), 11);
    server.release(); // from now on every request is answered at once
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(group.count(), 11);
    EXPECT_LE(server.maxConcurrent(), 4);
}

TEST_F(GroupUpdateCheck, NothingMarkedMeansNoDownload) {
    for (const char* id : {"id-a", "id-d", "id-e"})
        record(id, false, "Acc/20", "1.0.0.0");
    // The targets carry the mark as it was when they were read, so the records have to be changed
    // before this call.
    GroupCheck group(downloader, 83, server.base() + "/", GroupTargets(tree, 83));
    std::optional<int> count;
    // finished comes even when there is nothing to download; a caller waiting for it would
    // otherwise never go on.
    QObject::connect(&group, &GroupCheck::finished, [&](int c, int) { count = c; });
    group.start();
    ASSERT_TRUE(waitFor([&] { return count.has_value(); }));
    EXPECT_EQ(*count, 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace

namespace {

TEST_F(GroupUpdateCheck, SingleCheckTellsWhatItFound) {
    using catalogue::TreeNode;
    const auto status = [&](const TreeNode* node) {
        return ReadUpdateTarget(tree, node, 83).status;
    };
    TreeNode* favorites = tree.topLevel()[0].get();
    TreeNode* root = tree.topLevel()[1].get();
    // A null node is allowed and ignored, like the two top-level nodes. A group deeper in the tree
    // is told apart from them as NotInfobase.
    EXPECT_EQ(status(nullptr), UpdateTarget::Ignored);
    EXPECT_EQ(status(root), UpdateTarget::Ignored);
    EXPECT_EQ(status(favorites), UpdateTarget::Ignored);
    // A favorite is checked like the infobase it stands for.
    EXPECT_EQ(status(favorites->children[0].get()), UpdateTarget::Ready);
    EXPECT_EQ(status(root->children[0].get()), UpdateTarget::Ready);
    EXPECT_EQ(status(root->children[1].get()), UpdateTarget::NoConfigId);
    EXPECT_EQ(status(root->children[4].get()), UpdateTarget::NotInfobase); // a group
    EXPECT_EQ(status(root->children[5].get()), UpdateTarget::NotInfobase); // removed
    const UpdateTarget a = ReadUpdateTarget(tree, root->children[0].get(), 83);
    EXPECT_EQ(a.configId, "Acc/20");
    EXPECT_EQ(a.version, "3.0.52.39");
    EXPECT_TRUE(a.checkUpdate);
    // The target keeps the place of its node in the tree, equal to what positionOf gives for that
    // node.
    EXPECT_EQ(a.position, tree.positionOf(root->children[0].get()));
}

} // namespace
