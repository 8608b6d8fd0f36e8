// velmora backup: one service operation of an infobase the way the window's runner does it.
#include "Command.h"
#include "InfobaseLookup.h"
#include "OptionValue.h"
#include "SecretInput.h"
#include "TerminalSink.h"

#include "core/backup/ServiceDispatch.h"
#include "core/backup/ServiceRun.h"
#include "core/catalogue/DataTree.h"
#include "core/settings/Blank.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/StartupFiles.h"
#include "platform/TerminationSignals.h"

#include <QEventLoop>

#include <optional>
#include <unistd.h>

namespace velmora::cli {

namespace {

const char kUsage[] = "velmora backup --id ID [--generation 81|82|83] (--zip | --dt | --cf | "
                      "--test) [--dest КАТАЛОГ] [--user ИМЯ] [--password-stdin]";

struct BackupOptions {
    QString id;
    int generation = 83;
    std::optional<backup::ServiceMode> mode;
    bool hasDest = false;
    QString dest;
    bool hasUser = false;
    QString user;
    bool passwordStdin = false;
};

int usageError(const QString& text) {
    printErr(text + QStringLiteral("\nИспользование: ") + QString::fromUtf8(kUsage) + '\n');
    return 2;
}

// Parses the arguments; returns -1 on success, else the exit code of a usage error.
int parse(const QStringList& args, BackupOptions* o) {
    const QString oneMode = QStringLiteral("Укажите одно из: --zip, --dt, --cf, --test.");
    const struct {
        const char* flag;
        backup::ServiceMode mode;
    } modes[] = {{"--zip", backup::ServiceMode::Zip},
                 {"--dt", backup::ServiceMode::Dump},
                 {"--cf", backup::ServiceMode::SaveConfig},
                 {"--test", backup::ServiceMode::Test}};
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        const QString name = arg.section('=', 0, 0);
        bool isMode = false;
        for (const auto& m : modes) {
            if (arg == QLatin1String(m.flag)) {
                if (o->mode && *o->mode != m.mode)
                    return usageError(oneMode);
                o->mode = m.mode;
                isMode = true;
            }
        }
        if (isMode)
            continue;
        if (arg == "--password-stdin") {
            o->passwordStdin = true;
        } else if (name == "--id") {
            if (!optionValue(args, i, name, &o->id) || settings::IsBlank(o->id))
                return usageError(QStringLiteral("Не указан ID информационной базы."));
        } else if (name == "--generation") {
            if (!generationValue(args, i, name, &o->generation))
                return usageError(generationError());
        } else if (name == "--dest") {
            if (!optionValue(args, i, name, &o->dest) || settings::IsBlank(o->dest))
                return usageError(QStringLiteral("Не указан каталог сохранения."));
            o->hasDest = true;
        } else if (name == "--user") {
            if (!optionValue(args, i, name, &o->user))
                return usageError(QStringLiteral("Не указано имя пользователя."));
            o->hasUser = true;
        } else if (name == "--keep" || arg == "--verify") {
            return usageError(QStringLiteral("--keep и --verify действуют только вместе с --all."));
        } else if (name == "--password") {
            // A password on the command line would be seen by every local user (ps).
            return usageError(QStringLiteral("Пароль в командной строке не принимается: "
                                             "передайте его через стандартный ввод "
                                             "(--password-stdin)."));
        } else {
            return usageError(QStringLiteral("Неизвестный параметр: %1").arg(arg));
        }
    }
    if (settings::IsBlank(o->id))
        return usageError(QStringLiteral("Не указан ID информационной базы."));
    if (!o->mode)
        return usageError(oneMode);
    if (*o->mode == backup::ServiceMode::Zip && (o->hasUser || o->passwordStdin))
        return usageError(QStringLiteral("Сохранение в ZIP не использует имя пользователя и "
                                         "пароль."));
    return -1;
}

int percentOf(qint64 done, qint64 total) {
    return total > 0 ? int(done * 100 / total) : 100;
}

} // namespace

int backupAllCommand(const QStringList& arguments);

int backupCommand(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("--all")))
        return backupAllCommand(arguments);
    BackupOptions o;
    if (const int code = parse(arguments, &o); code >= 0)
        return code;

    std::optional<QString> password;
    if (o.passwordStdin) {
        QString line;
        if (!readSecretLine(QStringLiteral("Пароль: "), &line)) {
            printErr(QStringLiteral("Пароль не прочитан: стандартный ввод пуст.\n"));
            return 1;
        }
        password = line;
    }

    const FoundInfobase found = findInfobase(o.generation, o.id);
    if (!found.node)
        return found.code;
    const catalogue::TreeNode* node = found.node;

    settings::PrepareSettingsFolder();
    QString logError;
    if (!settings::OpenEventLog(true, &logError))
        printErr(QStringLiteral("Журнал событий недоступен: %1\n").arg(logError));
    TerminalSink sink(false);

    backup::ServiceSource source;
    source.caption = node->caption;
    if (node->record) {
        source.connect = node->record->CONNECT;
        source.id = node->record->DBID;
    }
    const QString programBackupPath =
        settings::loadProgramSettings(settings::GetSettingsFile(settings::DefaultFile)).backupPath;
    const backup::Dispatch dispatch =
        *o.mode == backup::ServiceMode::Zip
            ? backup::PrepareZip(source, o.generation, programBackupPath)
            : backup::PrepareDump(*o.mode, source, o.generation, programBackupPath);
    if (!dispatch.ok()) {
        printErr(terminalText(dispatch.message) + '\n');
        return 1;
    }

    backup::RunRequest request = backup::RequestFromParams(dispatch.params);
    request.id = source.id; // the save's list names none; the backup catalogue needs it
    if (o.hasDest)
        request.folderText = o.dest;
    if (o.hasUser) {
        // The stored password belongs to the stored user only.
        if (o.user.trimmed() != request.login.trimmed())
            request.password.clear();
        request.login = o.user;
    }
    if (password)
        request.password = *password;

    backup::ServiceRun run(request);
    backup::RunOutcome outcome;
    QEventLoop loop;
    const bool terminal = isatty(STDERR_FILENO);
    int shownPercent = -1;
    QObject::connect(&run, &backup::ServiceRun::progress, &loop, [&](qint64 done, qint64 total) {
        const int percent = percentOf(done, total);
        if (!terminal || percent == shownPercent)
            return;
        printErr(QStringLiteral("\rСохранение: %1 %").arg(percent));
        shownPercent = percent;
    });
    QObject::connect(&run, &backup::ServiceRun::finished, &loop,
                     [&](const backup::RunOutcome& result) {
                         outcome = result;
                         loop.quit();
                     });
    // Being stopped (SIGTERM, Ctrl+C, a closed terminal) cancels a save in order, so that its
    // temporary file goes; a platform run is never cut off and finishes on its own.
    int stopSignal = 0;
    platform::TerminationSignals stop(nullptr, true);
    QObject::connect(&stop, &platform::TerminationSignals::terminationRequested, &loop,
                     [&](int number) {
                         if (stopSignal)
                             return;
                         stopSignal = number;
                         run.cancel();
                         if (*o.mode != backup::ServiceMode::Zip)
                             loop.quit();
                     });
    if (terminal && *o.mode != backup::ServiceMode::Zip)
        printErr(QStringLiteral("Выполняется операция платформы, дождитесь завершения...\n"));
    run.start();
    loop.exec();
    if (shownPercent >= 0)
        printErr(QStringLiteral("\n"));
    if (stopSignal && run.running()) {
        printErr(QStringLiteral("Velmora остановлена; операция платформы продолжается и "
                                "завершится сама.\n"));
        return 128 + stopSignal;
    }
    if (stopSignal && outcome.cancelled) {
        printErr(terminalText(outcome.text) + '\n');
        return 128 + stopSignal;
    }

    if (!outcome.ok) {
        printErr(terminalText(outcome.text) + '\n');
        return 1;
    }
    printOut(outcome.output + '\n');
    for (const QString& note : outcome.catalogueNotes)
        printErr(terminalText(note) + '\n');
    return 0;
}

} // namespace velmora::cli
