// The batch runs' files and command lines: stamps, file names, the connection argument, the
// credentials and the three tails, and the outcome texts.
#include "LaunchTestSupport.h"
#include "core/backup/BatchCommand.h"
#include "core/backup/RunFiles.h"
#include "core/backup/RunOutcome.h"

#include <gtest/gtest.h>

using namespace velmora::backup;

namespace {

// Decodes the literal as UTF-8, so the Cyrillic names in the tables below compare by character
// with what the tested functions return.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// The stamp is cut to the minute, not rounded: 09:05:59 gives 09_05. Hours and minutes are padded
// to two digits. Two runs within one minute therefore get the same stamp and, with equal mode,
// folder, prefix and code, the same file names.
TEST(BackupFiles, StampHasMinutesAndNoSeconds) {
    EXPECT_EQ(GetSaveFileName(QDateTime(QDate(2014, 3, 15), QTime(9, 5, 59))), "2014-03-15-09_05");
    EXPECT_EQ(GetSaveFileName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0))),
              "2026-12-31-23_59");
}

// Dump, SaveConfig and Zip put prefix and code before the stamp and differ in the extension. Test
// has a pattern of its own, with the code ahead of the prefix: "d" and "83" become Test83d. Zip
// has no log, which is told by an empty name.
TEST(BackupFiles, NamesOfEachOperation) {
    struct Case {
        ServiceMode mode;
        const char* folderText;
        const char* prefix;
        const char* code;
        const char* output;
        const char* log;
    } cases[] = {
        {ServiceMode::Dump, "/b", "d", "83", "/b/d83_2014-03-15-09_05.dt",
         "/b/d83_2014-03-15-09_05.log"},
        {ServiceMode::SaveConfig, "  /b/ ", "d", "83", "/b/d83_2014-03-15-09_05.cf",
         "/b/d83_2014-03-15-09_05.log"},
        {ServiceMode::Test, "/b/", "d", "83", "/b/Test83d_2014-03-15-09_05.txt",
         "/b/Test83d_2014-03-15-09_05.log"},
        {ServiceMode::Zip, "/b", "arc", "82", "/b/arc82_2014-03-15-09_05.zip", ""},
        // Prefix and code are taken as they are.
        {ServiceMode::Dump, "/Архив", "Бух ", "81", "/Архив/Бух 81_2014-03-15-09_05.dt",
         "/Архив/Бух 81_2014-03-15-09_05.log"},
    };
    for (const Case& c : cases) {
        // The folder passes through RunFolder before the names are built, so "/b", "/b/" and "
        // /b/ " all end up with exactly one slash before the file name. The prefix gets no such
        // trimming: "Бух " keeps its space.
        const RunFiles f = FilesOfRun(c.mode, RunFolder(u(c.folderText)), u(c.prefix), u(c.code),
                                      "2014-03-15-09_05");
        EXPECT_EQ(f.output, u(c.output));
        EXPECT_EQ(f.log, u(c.log));
    }
}

// The result has a space at both ends, so it can be joined to other parts. A file infobase becomes
// /F with the quoted path. A server one becomes /IBConnectionString with the whole connection
// string as a single quoted value, in which inner quotes are doubled: Srvr="srv1" turns into
// Srvr=""srv1"".
TEST(BackupCommandLine, ConnectionArgument) {
    struct Case {
        const char* connect;
        const char* args;
    } cases[] = {
        {R"(File="/srv/Бух";)", R"( /F"/srv/Бух" )"},
        {R"(Srvr="srv1";Ref="acc";)", R"( /IBConnectionString "Srvr=""srv1"";Ref=""acc"";" )"},
        // Only "Srvr" with this spelling is a server connection.
        {R"(srvr="srv1";Ref="acc";)", R"( /F"" )"},
    };
    // A string without a recognised key is not refused: it takes the file form with an empty path,
    // /F"". The connection string is printed so that a failing row can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(GetConnectArgs(u(c.connect)), u(c.args)) << c.connect;
}

// One run is built in two forms from the same input: parameterText is a single string with quoted
// values, arguments is a list whose items carry no added quotes. Each row states both, so a change
// to one form must be made in the other. An empty user drops /N and /P together, even when a
// password is given, while a user with an empty password still gets /P. Blanks around the user
// name are cut.
TEST(BackupCommandLine, ParameterTextsAndArguments) {
    // The two names play different parts by mode. Dump and SaveConfig write to output and send the
    // log to /Out; Test sends output to /Out and log to /DumpResult. Names are taken as given,
    // which is why the SaveConfig row can use a .dt name.
    const RunFiles dt{"/b/d83_s.dt", "/b/d83_s.log"};
    const RunFiles test{"/b/Test83d_s.txt", "/b/Test83d_s.log"};
    struct Case {
        ServiceMode mode;
        const char* connect;
        const char* user;
        const char* password;
        RunFiles files;
        const char* text;
        QStringList arguments;
    } cases[] = {
        {ServiceMode::Dump,
         R"(File="/srv/Бух";)",
         "",
         "x",
         dt,
         R"( config  /F"/srv/Бух"  /DumpIB "/b/d83_s.dt" /Out "/b/d83_s.log")",
         {"config", "/F/srv/Бух", "/DumpIB", "/b/d83_s.dt", "/Out", "/b/d83_s.log"}},
        {ServiceMode::SaveConfig,
         R"(Srvr="s";Ref="r";)",
         " Админ ",
         "тайна",
         dt,
         R"( config  /IBConnectionString "Srvr=""s"";Ref=""r"";"  /N"Админ" /P"тайна"  /DumpCfg "/b/d83_s.dt" /Out "/b/d83_s.log")",
         {"config", "/IBConnectionString", R"(Srvr="s";Ref="r";)", "/NАдмин", "/Pтайна", "/DumpCfg",
          "/b/d83_s.dt", "/Out", "/b/d83_s.log"}},
        {ServiceMode::Test,
         R"(File="/srv/Бух";)",
         "u",
         "",
         test,
         R"( config  /F"/srv/Бух"  /N"u" /P""  /CheckConfig -ConfigLogicalIntegrity /IBCheckAndRepair -LogAndRefsIntegrity -RecalcTotals -Rebuild -BadRefCreate -BadDataCreate /Out "/b/Test83d_s.txt" /DumpResult "/b/Test83d_s.log" /DisableStartupMessages)",
         {"config", "/F/srv/Бух", "/Nu", "/P", "/CheckConfig", "-ConfigLogicalIntegrity",
          "/IBCheckAndRepair", "-LogAndRefsIntegrity", "-RecalcTotals", "-Rebuild", "-BadRefCreate",
          "-BadDataCreate", "/Out", "/b/Test83d_s.txt", "/DumpResult", "/b/Test83d_s.log",
          "/DisableStartupMessages"}},
        // "%s" and "%1" in names stay literal; a quote in a password or a name reaches the
        // platform exactly and cannot end its argument.
        {ServiceMode::Dump,
         R"(File="/srv/%s";)",
         "u",
         R"(a" /X "b)",
         {"/b/%s%1.dt", "/b/x\"y.log"},
         R"( config  /F"/srv/%s"  /N"u" /P"a"" /X ""b"  /DumpIB "/b/%s%1.dt" /Out "/b/x""y.log")",
         {"config", "/F/srv/%s", "/Nu", R"(/Pa" /X "b)", "/DumpIB", "/b/%s%1.dt", "/Out",
          "/b/x\"y.log"}},
    };
    for (const Case& c : cases) {
        const BatchRun run = BuildBatchRun(c.mode, "/opt/1cv8/x86_64/8.3.20.1/1cv8", u(c.connect),
                                           u(c.user), u(c.password), c.files);
        // The program stays out of both parameter forms; each of them begins with config.
        EXPECT_EQ(run.command.program, "/opt/1cv8/x86_64/8.3.20.1/1cv8");
        // In the last row the password a" /X "b becomes /P"a"" /X ""b" in the text, and one single
        // item in the list. In neither form does /X turn into a switch of its own.
        EXPECT_EQ(run.command.parameterText, u(c.text));
        EXPECT_EQ(run.command.arguments, c.arguments);
    }
}

// The masked form covers the connection argument alone, so the separately passed "пароль" has no
// place in it. The values of Pwd and wsp become six asterisks whatever their length, here five and
// four letters, so the length is not given away either. Server, base and user name stay readable.
TEST(BackupCommandLine, LoggedConnectionHidesPasswords) {
    const BatchRun run = BuildBatchRun(ServiceMode::Dump, "/x/1cv8",
                                       R"(Srvr="s";Ref="r";Usr="u";Pwd="тайна";wsp="ключ";)", "u",
                                       "пароль", {"/b/a.dt", "/b/a.log"});
    EXPECT_EQ(
        run.maskedConnect,
        R"( /IBConnectionString "Srvr=""s"";Ref=""r"";Usr=""u"";Pwd=""******"";wsp=""******"";" )");
    EXPECT_TRUE(run.command.parameterText.contains("тайна")); // the platform still gets it
}

// Spaces in logDetails are part of the expected result and differ by mode: Zip joins message and
// path with nothing between, Dump puts a space before and after the message, SaveConfig has the
// leading space only on failure. A successful Test names no file, and its text ends with the line
// break.
TEST(BackupOutcome, TextsAndLogLines) {
    struct Case {
        ServiceMode mode;
        bool ok;
        const char* text;
        const char* log;
    } cases[] = {
        {ServiceMode::Zip, true, "Сохранение завершено!\r\n/b/f", "Сохранение завершено!/b/f"},
        {ServiceMode::Zip, false, "Данные не сохранены!", "Данные не сохранены!"},
        {ServiceMode::Dump, true, "Сохранение завершено!\r\n/b/f", " Сохранение завершено! /b/f"},
        {ServiceMode::Dump, false, "Данные не сохранены!", " Данные не сохранены! "},
        {ServiceMode::SaveConfig, true, "Сохранение завершено!\r\n/b/f",
         "Сохранение завершено! /b/f"},
        {ServiceMode::SaveConfig, false, "Данные не сохранены!", " Данные не сохранены! "},
        {ServiceMode::Test, true, "Тестирование завершено!\r\n", "Тестирование завершено! "},
        {ServiceMode::Test, false, "Тестирование не выполнено!", " Тестирование не выполнено! "},
    };
    for (const Case& c : cases) {
        const RunOutcome o = MakeOutcome(c.mode, c.ok, "/b/f");
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.text, u(c.text));
        EXPECT_EQ(o.logDetails, u(c.log));
        // The path comes back on failure too, so its presence does not show that a file was
        // written; ok does.
        EXPECT_EQ(o.output, "/b/f");
    }
    // Why it failed follows on a line of its own; the log keeps one line.
    const RunOutcome failed = MakeOutcome(ServiceMode::Zip, false, "/b/f", "Нет места\r\nна диске");
    EXPECT_EQ(failed.text, "Данные не сохранены!\r\nНет места\r\nна диске");
    // The break between message and detail, and the one inside the detail, each become a single
    // space here, although each is two characters, \r\n.
    EXPECT_EQ(failed.logDetails, "Данные не сохранены! Нет места на диске");
    // A detail never turns a success into anything else.
    EXPECT_EQ(MakeOutcome(ServiceMode::Dump, true, "/b/f", "x").text,
              "Сохранение завершено!\r\n/b/f");
}

// The message, the file and the request to wait are joined with \r\n. Test ignores both values
// passed in: neither "A" nor "/b/f.txt" shows up, and a fixed sentence stands in their place.
TEST(BackupOutcome, WaitMessages) {
    EXPECT_EQ(WaitMessage(ServiceMode::Dump, "Выполняется сохранение данных..", "/b/f.dt"),
              "Выполняется сохранение данных..\r\n/b/f.dt\r\nДождитесь завершения операции.");
    EXPECT_EQ(WaitMessage(ServiceMode::Zip, "A", "/b/f.zip"),
              "A\r\n/b/f.zip\r\nДождитесь завершения операции.");
    EXPECT_EQ(WaitMessage(ServiceMode::Test, "A", "/b/f.txt"),
              "Выполняется процедура тестирования информационной базы...\r\n"
              "Дождитесь завершения операции.");
}
