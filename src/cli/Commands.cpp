#include "Command.h"

namespace velmora::cli {

// Each command lives in its own file and declares its entry here.
int listCommand(const QStringList& arguments);
int runCommand(const QStringList& arguments);
int checkUpdatesCommand(const QStringList& arguments);
int clearCacheCommand(const QStringList& arguments);
int paramsCommand(const QStringList& arguments);
int historyCommand(const QStringList& arguments);
int favoriteCommand(const QStringList& arguments);
int backupCommand(const QStringList& arguments);
int backupsCommand(const QStringList& arguments);
int scheduleCommand(const QStringList& arguments);

const QVector<Command>& commands() {
    static const QVector<Command> list = {
        {"list", "[--generation 81|82|83] [--filter ТЕКСТ] [--json]",
         "показать деревья информационных баз (по умолчанию все три поколения; --filter — только "
         "базы, в названии, строке соединения или ID которых есть текст)",
         listCommand},
        {"run",
         "--id ID [--generation 81|82|83] [--designer] [--without-login] [--keys ТЕКСТ] "
         "[--dry-run] [--json]",
         "запустить информационную базу (по умолчанию 8.3, режим 1С:Предприятие)", runCommand},
        {"check-updates", "(--id ID | --all) [--generation 81|82|83] [--json]",
         "проверить обновления конфигурации одной базы или всех отмеченных (по умолчанию 8.3)",
         checkUpdatesCommand},
        {"clear-cache", "(--id ID | --all | --removed) [--generation 81|82|83] [--hard] [--yes]",
         "очистить кэш одной базы, всех баз или удаленных конфигураций (по умолчанию 8.3, "
         "мягкий режим; --hard — жесткий режим, --yes — ответить «да» на вопросы)",
         clearCacheCommand},
        {"params",
         "(show | set) --id ID [--generation 81|82|83] [--json] [--password-stdin] "
         "[--config-password-stdin] [КЛЮЧ=ЗНАЧЕНИЕ ...]",
         "показать (show) или изменить (set) параметры информационной базы, как в окне "
         "«Параметры конфигурации»; пароли — только со стандартного ввода (по умолчанию 8.3)",
         paramsCommand},
        {"history", "[--json]",
         "показать историю запусков информационных баз всех поколений (новые первыми)",
         historyCommand},
        {"favorite", "--id ID [--generation 81|82|83] [--remove]",
         "добавить информационную базу в избранное или убрать из него (по умолчанию 8.3)",
         favoriteCommand},
        {"backup",
         "(--id ID | --all) [--generation 81|82|83] (--zip | --dt | --cf | --test) "
         "[--dest КАТАЛОГ] [--keep N] [--verify] [--user ИМЯ] [--password-stdin]",
         "сохранить файловую базу в ZIP, выгрузить данные (.dt) или конфигурацию (.cf), "
         "протестировать и исправить базу (по умолчанию 8.3; пароль — строкой стандартного "
         "ввода); печатает полное имя созданного файла. С --all — все базы списка в каталог "
         "--dest (без --test, --user и пароля), --keep N — хранить N последних архивов каждой "
         "базы, --verify — проверить архив ZIP после сохранения",
         backupCommand},
        {"backups", "[--id ID] [--dest КАТАЛОГ] [--json]",
         "показать по каталогам копий последнюю хорошую копию каждой базы, её возраст и размер, "
         "и базы без единой хорошей копии",
         backupsCommand},
        {"schedule",
         "(backup (--daily ЧЧ:ММ | --weekly ДЕНЬ ЧЧ:ММ) [--name ИМЯ] ПАРАМЕТРЫ_BACKUP_ALL | list | "
         "remove ИМЯ)",
         "расписание копий всех баз: таймер systemd пользователя, запускающий velmora backup "
         "--all с теми же параметрами (пропущенный запуск выполняется при следующем включении)",
         scheduleCommand},
    };
    return list;
}

} // namespace velmora::cli
