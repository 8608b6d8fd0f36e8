// Preparing a service operation: preconditions and their messages, the target folder rule, the
// prefixes and the runner list in its key order.
#include "LaunchTestSupport.h"
#include "core/backup/ServiceDispatch.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/ShellFolder.h"
#include "support/HeldFile.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::backup;

namespace {

// One ID ties together the stored settings, the lock marker's folder and the two sources; a
// different value in one of them would make the checks miss each other.
const QString kId = "4b3bd3d6-9b6e-4b6f-8b8c-0123456789ab";

// Gives each test a sandbox with two infobases: a file one whose folder really exists, because
// preparation checks for it, and a server one that has no folder. Both carry kId, so settings
// written by store() and a marker at lockFile() apply to either.
class BackupDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = sandbox.makeDir("bases/Бухгалтерия");
        file = {"Бухгалтерия", "File=\"" + base + "\";", kId};
        server = {"Склад", R"(Srvr="srv";Ref="store";)", kId};
        desktop = velmora::settings::GetSpecialFolder(velmora::settings::SpecialFolder::Desktop);
    }
    // Writes the settings for one generation only; a test must prepare with the same number to see
    // them. ASSERT_TRUE leaves just this helper, so after a failed write the calling test is
    // marked as failed but goes on.
    void store(int generation, const QStringList& keyValues) {
        ASSERT_TRUE(velmora::test::writeInfobaseSettings(sandbox.settingsFolder(), generation, kId,
                                                         keyValues));
    }
    // Only builds the path and creates nothing. 83 gives 1cv8 without a number, 82 gives 1cv82,
    // and other values fall to 1cv81.
    QString lockFile(int generation) const {
        const QString folder = generation == 83 ? "1cv8" : generation == 82 ? "1cv82" : "1cv81";
        return sandbox.path("~/.1cv8/1C/" + folder + "/" + kId + "/1Cv8.lck");
    }

    velmora::test::Sandbox sandbox;
    QString base;
    QString desktop;
    ServiceSource file;
    ServiceSource server;
};

} // namespace

// The stored folder wins, then the program's folder, then the desktop. A value made of blanks or a
// tab counts as empty, and the chosen one is trimmed: "  " is passed over and " /program " gives
// "/program".
TEST_F(BackupDispatchTest, TargetFolderRule) {
    struct Case {
        const char* stored;
        const char* program;
        const char* expected; // "%D" the desktop
    } cases[] = {
        {"/stored", "/program", "/stored"},
        {"  ", " /program ", "/program"},
        {"", "", "%D"},
        {" ", "\t", "%D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetFolder(c.stored, c.program),
                  QString::fromUtf8(c.expected).replace("%D", desktop))
            << c.stored << "|" << c.program;
    // The desktop carries a closing slash while "/stored" came back without one, so code that
    // appends a file name cannot rely on either form.
    EXPECT_TRUE(desktop.endsWith('/'));
}

// The whole list is compared, so the order of the keys matters as much as their values. The stored
// prefix and user name are trimmed, and the password written through ProtectPassword comes out as
// plain text. The stored folder beats "/program" and gains a closing slash.
TEST_F(BackupDispatchTest, UnloadListInKeyOrder) {
    store(83, {"BackupPath=/backups", "BackupPrefix= acc_ ", "UserName= Иванов ",
               "UserPassword=" + velmora::params::ProtectPassword("тайна")});
    const Dispatch d = PrepareDump(ServiceMode::Dump, file, 83, "/program");
    ASSERT_TRUE(d.ok()) << d.message.toStdString();
    EXPECT_EQ(
        d.params,
        QStringList({"Mode=DT", "Prefix=acc_", "v8Version=83", "Title=ВЫГРУЗКА ИНФОРМАЦИОННОЙ БАЗЫ",
                     "IBName=Бухгалтерия", "IBPath=" + base, "IBConnect=" + file.connect,
                     "DestPath=/backups/", "UserName=Иванов", "UserPassword=тайна", "ID=" + kId}));
}

TEST_F(BackupDispatchTest, ModesTitlesAndPrefixes) {
    // A prefix of blanks counts as not set, which is why each mode below falls back to "d".
    store(82, {"BackupPrefix=   "});
    struct Case {
        ServiceMode mode;
        const char* word;
        const char* title;
    } cases[] = {{ServiceMode::Dump, "DT", "ВЫГРУЗКА ИНФОРМАЦИОННОЙ БАЗЫ"},
                 {ServiceMode::SaveConfig, "CF", "ВЫГРУЗКА ИНФОРМАЦИОННОЙ БАЗЫ"},
                 {ServiceMode::Test, "TEST", "ТЕСТИРОВАНИЕ ИНФОРМАЦИОННОЙ БАЗЫ"}};
    for (const Case& c : cases) {
        const Dispatch d = PrepareDump(c.mode, server, 82, "");
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(ParamValue(d.params, "Mode"), c.word);
        // The word put into the list must lead back to the mode it was made from.
        EXPECT_EQ(ModeFromWord(c.word), c.mode);
        EXPECT_EQ(ParamValue(d.params, "Title"), QString::fromUtf8(c.title));
        EXPECT_EQ(ParamValue(d.params, "Prefix"), "d");
        // A server infobase has no folder; the desktop takes the files.
        EXPECT_EQ(ParamValue(d.params, "IBPath"), "");
        EXPECT_EQ(ParamValue(d.params, "IBConnect"), server.connect);
        EXPECT_EQ(ParamValue(d.params, "DestPath"), desktop);
        EXPECT_EQ(ParamValue(d.params, "UserPassword"), "");
    }
    EXPECT_EQ(DumpModeFromCode(0), ServiceMode::Dump);
    EXPECT_EQ(DumpModeFromCode(1), ServiceMode::SaveConfig);
    EXPECT_EQ(DumpModeFromCode(2), ServiceMode::Test);
    // An unknown word is no error but is read as Test, so a newly added mode word that
    // ModeFromWord does not know would silently run as a test.
    EXPECT_EQ(ModeFromWord("anything"), ServiceMode::Test);
}

// A user and a password are stored on purpose: the empty values in the list then show that Zip
// leaves them out, not that there were none. Their keys remain, while IBConnect and ID are absent.
// The default prefix is "arc", and the folder gets no closing slash, unlike in a dump.
TEST_F(BackupDispatchTest, ZipListHasNoCredentials) {
    store(81, {"BackupPath=", "BackupPrefix= ", "UserName=Иванов",
               "UserPassword=" + velmora::params::ProtectPassword("тайна")});
    const Dispatch d = PrepareZip(file, 81, " /program ");
    ASSERT_TRUE(d.ok()) << d.message.toStdString();
    EXPECT_EQ(d.params,
              QStringList({"Mode=ZIP", "Prefix=arc", "v8Version=81",
                           "Title=СОХРАНЕНИЕ ИНФОРМАЦИОННОЙ БАЗЫ", "IBName=Бухгалтерия",
                           "IBPath=" + base, "DestPath=/program", "UserName=", "UserPassword="}));
}

// The group has neither a connection string nor an ID and is refused by both operations. The
// server infobase is refused by Zip alone. The source "gone" is well formed but its folder does
// not exist, so the message adds the path on a second line.
TEST_F(BackupDispatchTest, RefusalsAndTheirMessages) {
    const ServiceSource group{"Группа", "", ""};
    const ServiceSource gone{"Нет", R"(File="/nowhere/base";)", kId};
    struct Case {
        bool zip;
        ServiceSource source;
        const char* message;
    } cases[] = {
        {false, group, "Выгрузка данных для выбранной конфигурации недоступна!"},
        {true, group, "Сохранение данных для выбранной конфигурации недоступно!"},
        {true, server, "Сохранение данных для выбранной конфигурации недоступно!"},
        {false, gone, "Каталог информационной базы не найден!\r\n/nowhere/base"},
        {true, gone, "Каталог не найден!\r\n/nowhere/base"},
    };
    for (const Case& c : cases) {
        const Dispatch d =
            c.zip ? PrepareZip(c.source, 83, "") : PrepareDump(ServiceMode::Dump, c.source, 83, "");
        EXPECT_FALSE(d.ok());
        EXPECT_EQ(d.message, QString::fromUtf8(c.message));
        // A refusal leaves the list empty, so there is nothing to run by mistake.
        EXPECT_TRUE(d.params.isEmpty());
    }
}

TEST_F(BackupDispatchTest, AnInfobaseInUseIsRefusedAndAStaleMarkerGoes) {
    // writeFile takes a path relative to the sandbox, lockFile returns a full one; the root and
    // the slash after it are cut off.
    const QString lock = sandbox.writeFile(lockFile(83).mid(sandbox.root().size() + 1), "");
    {
        // Keeps the marker open until the end of this block. Afterwards the same file is still
        // there but nobody holds it, which makes it stale.
        velmora::test::HeldFile holder(lock);
        ASSERT_TRUE(holder.held());
        // The server infobase is used here because the marker is found by ID and generation, not
        // through the infobase's folder.
        const Dispatch dump = PrepareDump(ServiceMode::Test, server, 83, "");
        EXPECT_EQ(dump.message, "В настоящий момент конфигурация заблокирована!\r\nЗакройте "
                                "конфигурацию и попробуйте еще раз.!");
        const Dispatch zip = PrepareZip(file, 83, "");
        EXPECT_EQ(zip.message, "В настоящий момент конфигурация занята!\r\nЗакройте "
                               "конфигурацию и попробуйте еще раз.");
        // The marker of another generation does not count.
        EXPECT_TRUE(PrepareZip(file, 82, "").ok());
    }
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(PrepareZip(file, 83, "").ok());
    EXPECT_FALSE(QFile::exists(lock)) << "a stale marker is deleted";
    // The PrepareZip call above has deleted the marker, so a new one is needed to show that
    // PrepareDump clears it as well.
    sandbox.writeFile(lockFile(83).mid(sandbox.root().size() + 1), "");
    EXPECT_TRUE(PrepareDump(ServiceMode::Dump, file, 83, "").ok());
    EXPECT_FALSE(QFile::exists(lock));
}
