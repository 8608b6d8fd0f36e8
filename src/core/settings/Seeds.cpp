/*
 * Builds the starting contents of two catalogue files in memory and writes such contents to disk
 * only where no file exists yet. Each seed is a table of section, key and value that iniBytes
 * feeds through an IniFile, so the bytes have the same form as any INI file the program produces.
 * Building and writing are separate: the seed functions touch no file, and the caller pairs the
 * bytes with a file name.
 */
#include "Seeds.h"

#include "core/ini/IniFile.h"
#include "core/io/AtomicFile.h"

#include <QFileInfo>

#include <initializer_list>

namespace velmora::settings {

namespace {

// Holds bare pointers and owns nothing; the tables below fill it with string literals, which live
// as long as the program.
struct Entry {
    const char* section;
    const char* key;
    const char* value;
};

QByteArray iniBytes(std::initializer_list<Entry> entries) {
    ini::IniFile ini;
    // Entries are written in table order. The captions are Cyrillic, so the literals are decoded
    // as UTF-8 explicitly.
    for (const Entry& e : entries)
        ini.writeString(QString::fromUtf8(e.section), QString::fromUtf8(e.key),
                        QString::fromUtf8(e.value));
    return ini.toBytes();
}

} // namespace

QByteArray configIdSeed() {
    return iniBytes({
        {"RU", "Accounting/20", "Бухгалтерия предприятия"},
        {"RU", "AccountingBase", "Бухгалтерия предприятия (БАЗОВАЯ)"},
        {"RU", "AccountingCorp", "Бухгалтерия предприятия КОРП"},
        {"RU", "Trade", "Управление торговлей"},
        {"RU", "HRM", "Зарплата и Управление Персоналом"},
        {"KZ", "AccountingKz", "Бухгалтерия для Казахстана"},
        {"KZ", "AccountingKzBase", "Бухгалтерия для Казахстана (БАЗОВАЯ)"},
        {"KZ", "TradeEntrKz/20", "Управление торговым предприятием для Казахстана"},
        {"KZ", "HRMKz", "Зарплата и Управление Персоналом для Казахстана"},
        {"KZ", "TradeKz", "Управление торговлей для Казахстана"},
    });
}

QByteArray cmdKeysSeed() {
    return iniBytes({
        {"KEYS", "UC", "Игнорирование блокировок"},
        {"KEYS", "ClearCache", "Очистка кэша клиент-серверных вызовов"},
        {"KEYS", "DisableStartupMessages", "Игнорирование предупреждающих сообщений"},
        {"KEYS", "Debug", "Запук в режиме отладки"},
        {"KEYS", "L", "Каталог локализованных ресурсов интерфейса (например,\"RU\")"},
        {"KEYS", "WA-", "Запрет применения Windows-аутентификации при старте"},
        {"KEYS", "WA+", "Обязательное применение Windows-аутентификации при старте"},
    });
}

bool writeSeedIfMissing(const QString& fileName, const QByteArray& bytes, QString* error) {
    // An existing file counts as success whatever it contains, which keeps the user's own edits
    // across starts. On this path error is left untouched.
    if (QFileInfo::exists(fileName))
        return true;
    return io::writeFileAtomically(fileName, bytes, error);
}

} // namespace velmora::settings
