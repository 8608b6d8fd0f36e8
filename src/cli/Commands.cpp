/*
 * Holds the one table of command words that dispatch, help and completion read. Each row joins a
 * syntax function, a summary and a run function, in the field order of Command. The table stores
 * the syntax functions themselves, not their results, so a command's options are built when its
 * name or syntax is first asked for. A new command needs both a declaration through the macro and
 * a row in the table; without the row its word is unknown to the program.
 */
#include "Command.h"

namespace velmora::cli {

// Each command lives in its own file and declares its entry and its syntax here.
#define VELMORA_COMMAND(entry)                                                                     \
    int entry##Command(const QStringList& arguments);                                              \
    const CommandSyntax& entry##Syntax();
// This line declares listCommand(const QStringList&) and listSyntax(). The word in brackets only
// forms the function names; the word the user types comes from the syntax object, so the two need
// not match.
VELMORA_COMMAND(list)
VELMORA_COMMAND(run)
VELMORA_COMMAND(checkUpdates)
VELMORA_COMMAND(clearCache)
VELMORA_COMMAND(params)
VELMORA_COMMAND(history)
VELMORA_COMMAND(favorite)
VELMORA_COMMAND(backup)
VELMORA_COMMAND(backups)
VELMORA_COMMAND(schedule)
VELMORA_COMMAND(report)
#undef VELMORA_COMMAND

const QVector<Command>& commands() {
    // Built on the first call, so no other static object has to be initialized before it. The
    // order of rows is also the order of the words that completion offers. Summaries are narrow
    // strings which the help text decodes as UTF-8, so this source must stay in that encoding.
    static const QVector<Command> list = {
        {listSyntax,
         "показать деревья информационных баз (по умолчанию все три поколения; --filter — только "
         "базы, в названии, строке соединения или ID которых есть текст)",
         listCommand},
        {runSyntax, "запустить информационную базу (по умолчанию 8.3, режим 1С:Предприятие)",
         runCommand},
        {checkUpdatesSyntax,
         "проверить обновления конфигурации одной базы или всех отмеченных (по умолчанию 8.3)",
         checkUpdatesCommand},
        {clearCacheSyntax,
         "очистить кэш одной базы, всех баз или удаленных конфигураций (по умолчанию 8.3, "
         "мягкий режим; --hard — жесткий режим, --yes — ответить «да» на вопросы)",
         clearCacheCommand},
        {paramsSyntax,
         "показать (show) или изменить (set) параметры информационной базы, как в окне "
         "«Параметры конфигурации»; пароли — только со стандартного ввода (по умолчанию 8.3)",
         paramsCommand},
        {historySyntax,
         "показать историю запусков информационных баз всех поколений (новые первыми)",
         historyCommand},
        {favoriteSyntax,
         "добавить информационную базу в избранное или убрать из него (по умолчанию 8.3)",
         favoriteCommand},
        {backupSyntax,
         "сохранить файловую базу в ZIP, выгрузить данные (.dt) или конфигурацию (.cf), "
         "протестировать и исправить базу (по умолчанию 8.3; пароль — строкой стандартного "
         "ввода); печатает полное имя созданного файла. С --all — все базы списка в каталог "
         "--dest (без --test, --user и пароля), --keep N — хранить N последних архивов каждой "
         "базы, --verify — проверить архив ZIP после сохранения",
         backupCommand},
        {backupsSyntax,
         "показать по каталогам копий последнюю хорошую копию каждой базы, её возраст и размер, "
         "и базы без единой хорошей копии",
         backupsCommand},
        {scheduleSyntax,
         "расписание копий всех баз: таймер systemd пользователя, запускающий velmora backup "
         "--all с теми же параметрами (пропущенный запуск выполняется при следующем включении)",
         scheduleCommand},
        {reportSyntax,
         "отчет о состоянии всех информационных баз: размеры базы и кэша, последний запуск, "
         "последняя хорошая копия, обновления и что требует внимания (--json — в JSON, --html — "
         "в файл HTML с диаграммами)",
         reportCommand},
    };
    // The caller gets a reference to the one static vector, because findCommand hands out
    // addresses of its elements; a temporary copy would leave those dangling.
    return list;
}

} // namespace velmora::cli
