/*
 * Checks how the program's options travel between a ProgramSettings value and its INI file, and
 * how the starting contents of two further INI files are written. SaveSetting puts a value into an
 * IniFile, GetSetting reads one back and fills gaps with defaults, and loadProgramSettings does
 * the reading from a path. Most tests stay in memory by passing bytes through IniFile; those on
 * real files use a Sandbox. Expected files are compared byte for byte, so key order, line ends and
 * the byte order mark are part of what is fixed here.
 */
#include "core/settings/ProgramSettings.h"
#include "core/ini/IniFile.h"
#include "core/settings/Seeds.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::settings;
using velmora::ini::IniFile;

namespace {

// The UTF-8 byte order mark, expected at the start of the files the program writes.
const QByteArray kBom("\xEF\xBB\xBF");

// Lets the expected texts use plain \n. They must not contain \r\n already, or the \r would be
// doubled.
QByteArray crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// Reads bytes the way a stored file would be read, so a test can go through the written form
// instead of reusing the object it saved from.
IniFile parsed(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

} // namespace

TEST(ProgramSettings, FirstStartWritesTheStartStatesByteForByte) {
    IniFile ini;
    // Saving into an empty IniFile shows the order in which keys are first written. Empty paths
    // still get their key, and a blank line closes each section, the last one too.
    SaveSetting(ini, ProgramSettings{});
    EXPECT_EQ(ini.toBytes(), kBom + crlf("[Default]\n"
                                         "v8version=1\n"
                                         "Style=4\n"
                                         "FontSize=0\n"
                                         "OnCloseMinimaze=0\n"
                                         "Autorun=0\n"
                                         "OnMinimaze=0\n"
                                         "OnDblClick=0\n"
                                         "WinPos=0\n"
                                         "ShowDelConfigs=0\n"
                                         "BackupPath=\n"
                                         "ActionAfterRun=0\n"
                                         "UpdateWebAddress=http://downloads.v8.1c.ru//ipp/"
                                         "ITSREPV/V8Update/Configs/\n"
                                         "\n"
                                         "[IBases]\n"
                                         "Check83=0\n"
                                         "v83=\n"
                                         "Check82=0\n"
                                         "v82=\n"
                                         "Check81=0\n"
                                         "v81=\n"
                                         "\n"
                                         "[Snegopat]\n"
                                         "UseSnegopat81=0\n"
                                         "UseSnegopat82=0\n"
                                         "UseSnegopat83=0\n"
                                         "SnegopatExe=\n"
                                         "\n"
                                         "[HotKeys]\n"
                                         "UseHotKeys=0\n"
                                         "\n"));
}

TEST(ProgramSettings, EveryOptionSurvivesSaveAndLoad) {
    // Most fields get a value other than their default, so an option that is not saved or not read
    // shows up in the comparison. The three list paths differ from one another, so mixing up two
    // generations fails as well.
    ProgramSettings s;
    s.v8version = 2;
    s.style = 1;
    s.backupPath = "/home/u/Архив";
    s.updateWebAddress = "http://example.test/upd/";
    s.showDelConfigs = s.winPos = s.onCloseMinimaze = s.autorun = s.onMinimaze = true;
    s.onDblClick = 3;
    s.fontSize = 2;
    s.actionAfterRun = 1;
    s.check83 = s.check81 = true;
    s.v83 = "/l/83.v8i";
    s.v82 = "/l/82.v8i";
    s.v81 = "/l/81.v8i";
    s.useSnegopat82 = true;
    s.snegopatExe = "/opt/sn/starter";
    s.useHotKeys = true;
    IniFile ini;
    SaveSetting(ini, s);
    // SaveSetting does not write the list view style, as the first-start text above shows. The
    // test therefore writes the key itself and then sets the same value in s, so that the two can
    // be compared.
    ini.writeInteger(key::Shortcuts, key::ListViewStyle, 3);
    s.listViewStyle = 3;
    // Going through bytes also checks that the Cyrillic backup path survives encoding and parsing.
    EXPECT_EQ(GetSetting(parsed(ini.toBytes())), s);
}

TEST(ProgramSettings, SavingKeepsWindowPlacementAndSelection) {
    // The file holds a section SaveSetting does not know, an unknown key in a section it does
    // know, and a known key. Only the known key may change, here Style from 2 to the default 4.
    IniFile ini = parsed(crlf("[MainWin]\nWidth=800\n[Default]\nStyle=2\nExtra=x\n"));
    SaveSetting(ini, ProgramSettings{});
    EXPECT_EQ(ini.readInteger("MainWin", "Width"), 800);
    EXPECT_EQ(ini.readString("Default", "Extra"), "x");
    EXPECT_EQ(ini.readInteger("Default", "Style"), 4);
    EXPECT_EQ(ini.keys("Default").first(), "Style") << "a key already there keeps its place";
}

TEST(ProgramSettings, MissingKeysTakeTheirDefaults) {
    // A single key is present, so every other value checked here comes from the defaults of
    // GetSetting.
    const ProgramSettings s = GetSetting(parsed(crlf("[Default]\nStyle=2\n")));
    EXPECT_EQ(s.style, 2);
    EXPECT_EQ(s.v8version, 1);
    EXPECT_EQ(s.actionAfterRun, 0);
    EXPECT_EQ(s.listViewStyle, 1);
    EXPECT_EQ(s.updateWebAddress, VendorUpdateAddress());
    EXPECT_TRUE(s.useHotKeys)
        << "no [HotKeys] section: hot keys on, although a first start writes 0";
}

TEST(ProgramSettings, MissingKeysKeepTheCurrentStateExceptFixedOnes) {
    ProgramSettings current;
    current.style = 0;
    current.v8version = 2;
    current.actionAfterRun = 3;
    current.backupPath = "/b";
    current.useSnegopat83 = true;
    // The second argument supplies the fallback for missing keys. The style and the backup path
    // are taken from it, while v8version, actionAfterRun and useSnegopat83 ignore it and fall back
    // to 1, 0 and false.
    const ProgramSettings s = GetSetting(IniFile(), current);
    EXPECT_EQ(s.style, 0);
    EXPECT_EQ(s.backupPath, "/b");
    EXPECT_EQ(s.v8version, 1);
    EXPECT_EQ(s.actionAfterRun, 0);
    EXPECT_FALSE(s.useSnegopat83);
}

TEST(ProgramSettings, KeyNamesCompareWithoutCase) {
    // Section names are matched without case as well. usehotkeys=0 is a telling value: had the key
    // not been found, the result would be true.
    const ProgramSettings s = GetSetting(
        parsed(crlf("[default]\nONDBLCLICK=2\nactionafterrun=1\n[hotkeys]\nusehotkeys=0\n")));
    EXPECT_EQ(s.dblClickAction(), DblClickAction::EnterpriseWithParams);
    EXPECT_EQ(s.afterRunAction(), AfterRunAction::HideToTray);
    EXPECT_FALSE(s.useHotKeys);
}

// Generations are passed as the numbers 81, 82 and 83. A number that is none of them, such as 0,
// answers false instead of picking some generation's flag.
TEST(ProgramSettings, PerGenerationAccessors) {
    ProgramSettings s;
    s.check82 = true;
    s.v82 = "/x.v8i";
    s.useSnegopat81 = true;
    EXPECT_TRUE(s.useAlternativeList(82));
    EXPECT_FALSE(s.useAlternativeList(83));
    EXPECT_EQ(s.alternativeList(82), "/x.v8i");
    EXPECT_TRUE(s.useSnegopat(81));
    EXPECT_FALSE(s.useSnegopat(82));
    EXPECT_FALSE(s.useSnegopat(0));
}

TEST(ProgramSettings, LoadFromFile) {
    velmora::test::Sandbox box;
    const QString file = box.writeFile("~/d.ini", kBom + crlf("[Default]\nOnDblClick=3\n"));
    EXPECT_EQ(loadProgramSettings(file).onDblClick, 3);
    // A missing file reads like an empty one. Hot keys being on is the mark of that, since the
    // value comes from the absent section.
    EXPECT_TRUE(loadProgramSettings(box.path("~/none.ini")).useHotKeys);
}

// The whole text is compared, so reordering the table, or changing a caption, a line end or the
// byte order mark, breaks this test.
TEST(Seeds, ConfigIdCatalogueInTableOrder) {
    EXPECT_EQ(configIdSeed(),
              kBom + crlf("[RU]\n"
                          "Accounting/20=Бухгалтерия предприятия\n"
                          "AccountingBase=Бухгалтерия предприятия (БАЗОВАЯ)\n"
                          "AccountingCorp=Бухгалтерия предприятия КОРП\n"
                          "Trade=Управление торговлей\n"
                          "HRM=Зарплата и Управление Персоналом\n"
                          "\n"
                          "[KZ]\n"
                          "AccountingKz=Бухгалтерия для Казахстана\n"
                          "AccountingKzBase=Бухгалтерия для Казахстана (БАЗОВАЯ)\n"
                          "TradeEntrKz/20=Управление торговым предприятием для Казахстана\n"
                          "HRMKz=Зарплата и Управление Персоналом для Казахстана\n"
                          "TradeKz=Управление торговлей для Казахстана\n"
                          "\n"));
}

// The last two keys differ only in their final sign, and the quotes around RU are written as they
// are, without escaping.
TEST(Seeds, LaunchKeysInTableOrder) {
    EXPECT_EQ(cmdKeysSeed(),
              kBom + crlf("[KEYS]\n"
                          "UC=Игнорирование блокировок\n"
                          "ClearCache=Очистка кэша клиент-серверных вызовов\n"
                          "DisableStartupMessages=Игнорирование предупреждающих сообщений\n"
                          "Debug=Запук в режиме отладки\n"
                          "L=Каталог локализованных ресурсов интерфейса (например,\"RU\")\n"
                          "WA-=Запрет применения Windows-аутентификации при старте\n"
                          "WA+=Обязательное применение Windows-аутентификации при старте\n"
                          "\n"));
}

TEST(Seeds, WrittenOnlyWhenMissing) {
    velmora::test::Sandbox box;
    const QString file = box.path("~/cmdkeys.ini");
    ASSERT_TRUE(writeSeedIfMissing(file, cmdKeysSeed()));
    EXPECT_EQ(box.readFile("~/cmdkeys.ini"), cmdKeysSeed());

    // The user's version has neither a byte order mark nor CRLF, so even a rewrite that kept the
    // keys would be noticed.
    box.writeFile("~/cmdkeys.ini", "[KEYS]\nMine=1\n");
    ASSERT_TRUE(writeSeedIfMissing(file, cmdKeysSeed()));
    EXPECT_EQ(box.readFile("~/cmdkeys.ini"), "[KEYS]\nMine=1\n");

    // An empty file counts as present: what matters is whether the file exists, not whether it has
    // contents. Someone who cleared the list keeps it cleared.
    box.writeFile("~/empty.ini", "");
    ASSERT_TRUE(writeSeedIfMissing(box.path("~/empty.ini"), configIdSeed()));
    EXPECT_EQ(box.readFile("~/empty.ini"), "");
}

TEST(Seeds, AFailedWriteIsReported) {
    velmora::test::Sandbox box;
    // The folder has to be created before the lock below, because nothing can be added once
    // writing is refused.
    const QString dir = box.makeDir("~/locked");
    velmora::test::ReadOnlyFolder lock(dir);
    if (!lock.active())
        GTEST_SKIP() << "the file system cannot refuse writes here";
    QString error;
    // Unlike a file that already exists, which returns true without writing, a seed that cannot be
    // written returns false with an error text.
    EXPECT_FALSE(writeSeedIfMissing(dir + "/configid.ini", configIdSeed(), &error));
    EXPECT_FALSE(error.isEmpty());
}
