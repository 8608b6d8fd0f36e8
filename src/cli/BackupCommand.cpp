// velmora backup: one service operation of an infobase the way the window's runner does it.
#include "BackupOptions.h"
#include "Command.h"
#include "CommonOptions.h"
#include "InfobaseLookup.h"
#include "SecretInput.h"
#include "TerminalSink.h"

#include "core/backup/ServiceDispatch.h"
#include "core/backup/ServiceRun.h"
#include "core/catalogue/DataTree.h"
#include "core/settings/Blank.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/StartupFiles.h"
#include "platform/Terminal.h"
#include "platform/TerminationSignals.h"

#include <QEventLoop>

#include <optional>

namespace velmora::cli {

namespace {

// Runs one service operation on one infobase and turns its result into an exit code. The arguments
// become a BackupOptions, the infobase is looked up, a dispatch yields the run's parameters, and a
// ServiceRun works while a local event loop waits for it. Options are checked and the password is
// read before the lookup, so a usage error starts nothing. Values from the command line replace
// stored ones once the dispatch has succeeded. The command returns 0 on success, 1 when the
// operation fails and 128 plus the signal number when it was stopped.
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
    return cli::usageError(backupSyntax(), text);
}

// The checks of one infobase's operation; -1 when they pass, else the exit code.
int single(const ParsedOptions& p, BackupOptions* o) {
    // Checked first, so a misplaced option is named even when the ID or the mode is missing too.
    if (p.has(QStringLiteral("--keep")) || p.has(QStringLiteral("--verify")))
        return usageError(QStringLiteral("--keep и --verify действуют только вместе с --all."));
    o->id = p.value(QStringLiteral("--id"));
    if (settings::IsBlank(o->id))
        return usageError(missingIdText());
    // The parser leaves this check to the command. None of the modes (count 0) and two of them,
    // such as --zip with --dt (count 2), get the same text. Past this point exactly one is set, so
    // the chain below may take Test as its last case.
    if (p.countInGroup(backupSyntax().forms.first(), ModeGroup) != 1)
        return usageError(QStringLiteral("Укажите одно из: --zip, --dt, --cf, --test."));
    o->generation = generationOf(p);
    o->mode = p.has(QStringLiteral("--zip"))  ? backup::ServiceMode::Zip
              : p.has(QStringLiteral("--dt")) ? backup::ServiceMode::Dump
              : p.has(QStringLiteral("--cf")) ? backup::ServiceMode::SaveConfig
                                              : backup::ServiceMode::Test;
    o->hasDest = p.has(QStringLiteral("--dest"));
    o->dest = p.value(QStringLiteral("--dest"));
    o->hasUser = p.has(QStringLiteral("--user"));
    o->user = p.value(QStringLiteral("--user"));
    o->passwordStdin = p.has(QStringLiteral("--password-stdin"));
    // Presence counts here, not content: --user is refused with ZIP whatever its value.
    if (*o->mode == backup::ServiceMode::Zip && (o->hasUser || o->passwordStdin))
        return usageError(QStringLiteral("Сохранение в ZIP не использует имя пользователя и "
                                         "пароль."));
    return -1;
}

// Rounds down: 1 of 3 gives 33. A total of zero or less counts as complete, which also keeps the
// division away from zero.
int percentOf(qint64 done, qint64 total) {
    return total > 0 ? int(done * 100 / total) : 100;
}

} // namespace

int backupAllCommand(const ParsedOptions& parsed);

int backupCommand(const QStringList& arguments) {
    ParsedOptions parsed;
    if (const int code =
            parseOptions(backupSyntax(), backupSyntax().forms.first(), arguments, &parsed);
        code >= 0)
        return code;
    // Must come before single(), which refuses --keep and --verify, the options that belong to
    // --all.
    if (parsed.has(QStringLiteral("--all")))
        return backupAllCommand(parsed);
    BackupOptions o;
    if (const int code = single(parsed, &o); code >= 0)
        return code;

    // Empty means that no password was asked for, and the stored one stays; a value, even an empty
    // string, replaces it.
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

    // The folder is prepared before the log is opened. A log that can't be opened costs a warning
    // and the operation goes on.
    settings::PrepareSettingsFolder();
    QString logError;
    if (!settings::OpenEventLog(true, &logError))
        printErr(QStringLiteral("Журнал событий недоступен: %1\n").arg(logError));
    TerminalSink sink(false);

    backup::ServiceSource source;
    source.caption = node->caption;
    // A node without a record leaves connect and id at their defaults; the dispatch then decides
    // whether that is enough.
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
    // Comes after the clearing above, so a password from standard input survives a change of user.
    if (password)
        request.password = *password;

    backup::ServiceRun run(request);
    backup::RunOutcome outcome;
    QEventLoop loop;
    const bool terminal = platform::isTerminal(platform::StandardStream::Error);
    // -1 means that no percentage has been printed; the code after the loop relies on it too.
    int shownPercent = -1;
    QObject::connect(&run, &backup::ServiceRun::progress, &loop, [&](qint64 done, qint64 total) {
        const int percent = percentOf(done, total);
        // The line is rewritten when the whole percentage changes, so 401 and then 409 of 1000,
        // both 40, print once. Output that isn't a terminal gets no progress.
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
                         // The first signal wins, so the exit code keeps its number. A ZIP save
                         // stays in the loop until finished delivers its outcome; the other modes
                         // leave at once and reach the running() check below.
                         if (stopSignal)
                             return;
                         stopSignal = number;
                         run.cancel();
                         if (*o.mode != backup::ServiceMode::Zip)
                             loop.quit();
                     });
    if (terminal && *o.mode != backup::ServiceMode::Zip)
        printErr(QStringLiteral("Выполняется операция платформы, дождитесь завершения...\n"));
    // Started after the connections are made, so that neither progress nor the result goes
    // unheard.
    run.start();
    loop.exec();
    // Closes the line that progress kept rewriting, or the next message would be appended to it.
    if (shownPercent >= 0)
        printErr(QStringLiteral("\n"));
    // Has to precede the tests of outcome, which is still at its defaults while the run goes on.
    // SIGTERM (15) gives 143, Ctrl+C (2) gives 130.
    if (stopSignal && run.running()) {
        printErr(QStringLiteral("Velmora остановлена; операция платформы продолжается и "
                                "завершится сама.\n"));
        return 128 + stopSignal;
    }
    // A signal that came too late to cancel leaves cancelled false, and the real result is
    // reported below.
    if (stopSignal && outcome.cancelled) {
        printErr(terminalText(outcome.text) + '\n');
        return 128 + stopSignal;
    }

    if (!outcome.ok) {
        printErr(terminalText(outcome.text) + '\n');
        return 1;
    }
    printOut(outcome.output + '\n');
    // Notes go to standard error and leave the exit code at 0.
    for (const QString& note : outcome.catalogueNotes)
        printErr(terminalText(note) + '\n');
    return 0;
}

} // namespace velmora::cli
