// velmora clear-cache as a user runs it: questions on the terminal, --yes, progress, exit codes.
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// kA and kB are in the infobase list; kOrphan has a cache folder but no entry there, which is what
// makes it a removed configuration.
const QString kA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kB = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kOrphan = "11111111-0000-0000-0000-00000000000e";
// A removed configuration whose folder name is not valid UTF-8.
const QByteArray kBadName = "ffffffff-\xff\xfe-0000-0000-00000000000f";

using Output = velmora::test::ProcessOutput;

class ClearCacheCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends with a slash, since the tests append an id or a name to it directly.
        data = sandbox.path("~/.1cv8/1C/1cv8/");
        velmora::test::CatalogueBuilder()
            .lf()
            .infobase("Бухгалтерия", kA)
            .server("s", "a")
            .infobase("Склад", kB)
            .server("s", "b")
            .write(sandbox, velmora::test::Generation::V83);
        for (const QString& id : {kA, kB, kOrphan}) {
            // cache.bin is what a soft clearing removes and user.pfl what it keeps; hard mode
            // removes the folder with both.
            sandbox.writeFile("~/.1cv8/1C/1cv8/" + id + "/cache.bin", "x");
            sandbox.writeFile("~/.1cv8/1C/1cv8/" + id + "/user.pfl", "x");
        }
        sandbox.writeFile("outside/keep.txt", "precious");
        // A link inside the cache that leads to a folder outside it. Clearing has to remove the
        // link itself without following it, or keep.txt would be lost.
        QFile::link(sandbox.path("outside"), data + kA + "/outlink");
        // The name is handled as bytes and made with mkdir, because the bytes ff fe are not valid
        // UTF-8 and would not survive a trip through QString. With the subfolder inside, a plain
        // rmdir is not enough to remove it.
        const QByteArray bad = QFile::encodeName(data) + kBadName;
        ASSERT_EQ(::mkdir(bad.constData(), 0700), 0);
        ASSERT_EQ(::mkdir((bad + "/sub").constData(), 0700), 0);
    }
    // stdin is a pipe, not a terminal.
    static Output run(const QStringList& args) {
        return velmora::test::runVelmora(QStringList("clear-cache") + args);
    }
    QStringList entries(const QString& id) const {
        // QDir::System is there so that a link whose target is gone would still be listed; sorting
        // makes the result comparable with a fixed list.
        QStringList e =
            QDir(data + id).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        e.sort();
        return e;
    }
    // Asks with lstat and the raw bytes, since QFileInfo would need the name as a QString.
    bool badFolderExists() const {
        struct stat st;
        return ::lstat((QFile::encodeName(data) + kBadName).constData(), &st) == 0;
    }

    velmora::test::Sandbox sandbox;
    QString data;
};

} // namespace

TEST_F(ClearCacheCommandTest, WithoutYesAndWithoutTerminalTheAnswerIsNo) {
    const Output o = run({"--id", kA});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("Будут удалены временные файлы конфигурации \"Бухгалтерия\" !\n"
                               "Продолжать? \n\n(Установлен мягкий режим очистки)"))
        << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Ответ: нет"));
    // Nothing may be gone after a refusal, not even the link.
    EXPECT_EQ(entries(kA), QStringList({"cache.bin", "outlink", "user.pfl"}));
}

TEST_F(ClearCacheCommandTest, YesClearsOneInfobaseSoftly) {
    const Output o = run({"--id", kA, "--yes"});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_EQ(entries(kA), QStringList({"user.pfl"}));
    EXPECT_EQ(entries(kB), QStringList({"cache.bin", "user.pfl"}));
    // outlink is gone from the folder, but its target still has its file.
    EXPECT_EQ(sandbox.readFile("outside/keep.txt"), "precious");
    EXPECT_EQ(o.out, "Бухгалтерия: Очистка временных файлов конфигурации выполнена успешно\n");
}

TEST_F(ClearCacheCommandTest, RemovedConfigurationsGoByTheirRealNames) {
    const Output o = run({"--removed", "--yes"});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Удалить все временные файлы удаленных конфигураций?"));
    EXPECT_FALSE(QFileInfo::exists(data + kOrphan));
    EXPECT_FALSE(badFolderExists());
    // An infobase still in the list keeps its cache.
    EXPECT_TRUE(QFileInfo::exists(data + kA + "/cache.bin"));
    // Nothing left: said so, and still a success.
    const Output again = run({"--removed", "--yes"});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "Кэшей удаленных конфигураций нет.\n");
}

TEST_F(ClearCacheCommandTest, AllInHardModeShowsProgressAndRemovesEverything) {
    // "For all" takes the removed configurations when the settings show them.
    velmora::test::writeDefaultIni(sandbox, "[Default]\nShowDelConfigs=1\n");
    const Output o = run({"--all", "--hard", "--yes"});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    for (const QString& id : {kA, kB, kOrphan})
        EXPECT_FALSE(QFileInfo::exists(data + id)) << id.toStdString();
    EXPECT_FALSE(badFolderExists());
    EXPECT_EQ(sandbox.readFile("outside/keep.txt"), "precious");
    // The question and the progress go to stderr even with --yes, which leaves stdout for the
    // result.
    EXPECT_TRUE(o.err.contains("Удалить временные файлы для всех конфигураций?"));
    EXPECT_TRUE(o.err.contains("Очистка кэша: 2 из 7\n")) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Очистка кэша: 4 из 7\n"));
    EXPECT_TRUE(o.out.endsWith(": Очистка временных файлов всех конфигураций выполнена\n"))
        << o.out.toStdString();
}

TEST_F(ClearCacheCommandTest, MessagesAndExitCodes) {
    struct Case {
        QStringList args;
        int code;
        QString err;
    };
    // Takes away kB's cache folder for the last two cases, where having nothing to clear is a
    // success with code 0.
    QDir(data + kB).removeRecursively();
    // Code 2 is for arguments that cannot be used, 1 for an id not in the list. The texts are
    // fragments looked up in stderr, so a longer message still matches.
    const QVector<Case> cases = {
        {{}, 2, "Укажите одно из: --id ID, --all, --removed."},
        {{"--all", "--removed"}, 2, "Укажите одно из"},
        {{"--id"}, 2, "Не указан ID информационной базы."},
        {{"--all", "--generation", "84"}, 2, "Поколение платформы должно быть 81, 82 или 83."},
        {{"--all", "--fast"}, 2, "Неизвестный параметр: --fast"},
        {{"--id", "nope", "--yes"}, 1, "Не найдена информационная база (ID=nope)!"},
        {{"--id", kB, "--yes"}, 0, "каталог временных файлов отсутствует!\nОчистка не требуется!"},
        {{"--id", kB, "--hard", "--yes"}, 0, "каталоги временных файлов отсутствует!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Output o = run(c.args);
        EXPECT_EQ(o.code, c.code);
        EXPECT_TRUE(o.err.contains(c.err)) << o.err.toStdString();
    }
}

// Joined to the cache path unchecked, this id would climb from ~/.1cv8/1C/1cv8/ three levels to
// ~/outside. It is refused although it is in the list, and under --all that refusal also makes the
// whole run end with code 1.
TEST_F(ClearCacheCommandTest, AHostileIdInTheListReachesNothing) {
    velmora::test::CatalogueBuilder()
        .lf()
        .infobase("Чужая", "../../../outside")
        .server("s", "c")
        .write(sandbox, velmora::test::Generation::V83);
    const Output one = run({"--id", "../../../outside", "--hard", "--yes"});
    EXPECT_EQ(one.code, 1);
    EXPECT_TRUE(one.err.contains("не может быть именем каталога кэша")) << one.err.toStdString();
    const Output all = run({"--all", "--hard", "--yes"});
    EXPECT_EQ(all.code, 1);
    EXPECT_EQ(sandbox.readFile("outside/keep.txt"), "precious");
}
