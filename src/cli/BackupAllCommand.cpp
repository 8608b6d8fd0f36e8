// velmora backup --all: every infobase of a generation's tree saved or unloaded into one folder,
// recorded in its backup catalogue, older archives rotated and new ones checked as asked.
#include "BackupOptions.h"
#include "Command.h"
#include "CommonOptions.h"
#include "TerminalSink.h"

#include "core/backup/FleetBackup.h"
#include "core/cache/FormatByteSize.h"
#include "core/catalogue/TreeFill.h"
#include "core/settings/Blank.h"
#include "core/settings/StartupFiles.h"
#include "platform/Terminal.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include <optional>

namespace velmora::cli {

namespace {

using backup::FleetItem;
using backup::FleetStatus;

struct AllOptions {
    backup::FleetOptions fleet;
};

// Hides the function of the same name in the enclosing namespace from plain lookup, so the call
// below has to be qualified.
int usageError(const QString& text) {
    return cli::usageError(backupSyntax(), text);
}

// The checks of the copies of all infobases; -1 when they pass, else the exit code.
int parse(const ParsedOptions& p, AllOptions* o) {
    const QString oneMode = QStringLiteral("Укажите одно из: --zip, --dt, --cf.");
    // The checks run in order and the first that fails chooses the message, so options that make
    // no sense for many infobases are refused before the mode and the folder are looked at.
    if (p.has(QStringLiteral("--test")))
        return usageError(QStringLiteral("Тестирование не выполняется для всех баз сразу."));
    if (p.has(QStringLiteral("--password-stdin")) || p.has(QStringLiteral("--user")))
        return usageError(QStringLiteral("Для всех баз имена и пароли берутся только из "
                                         "сохранённых параметров баз."));
    // No mode and two modes are refused alike. The choice below relies on this: its last branch is
    // taken without a test of its own.
    if (p.countInGroup(backupSyntax().forms.first(), ModeGroup) != 1)
        return usageError(oneMode);
    o->fleet.mode = p.has(QStringLiteral("--zip"))  ? backup::ServiceMode::Zip
                    : p.has(QStringLiteral("--dt")) ? backup::ServiceMode::Dump
                                                    : backup::ServiceMode::SaveConfig;
    o->fleet.generation = generationOf(p);
    o->fleet.dest = p.value(QStringLiteral("--dest"));
    // Without --keep the default of FleetOptions stays in force.
    if (p.has(QStringLiteral("--keep")))
        o->fleet.keep = p.value(QStringLiteral("--keep")).toInt();
    o->fleet.verify = p.has(QStringLiteral("--verify"));
    if (settings::IsBlank(o->fleet.dest))
        return usageError(QStringLiteral("Не указан каталог сохранения (--dest)."));
    return -1;
}

// Keeps a reason or caption on one output line: line breaks become blanks, runs of blanks shrink
// to one and the ends are trimmed.
QString oneLine(const QString& text) {
    return terminalText(text).replace('\n', ' ').simplified();
}

// Part seconds are dropped: 3725999 ms gives 3725 s and so 01:02:05. Hours are not wrapped at 24,
// and 100 hours give 100:00:00.
QString durationText(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QChar('0'))
        .arg(s / 60 % 60, 2, 10, QChar('0'))
        .arg(s % 60, 2, 10, QChar('0'));
}

// Results go to standard output and notes to standard error, so redirected output holds only the
// results.
void printItem(const FleetItem& item) {
    const QString head = item.target.caption + QStringLiteral(" [") + item.target.id + ']';
    switch (item.status) {
    case FleetStatus::Saved:
        printOut(QStringLiteral("Сохранено: %1: %2 (%3%4)\n")
                     .arg(head, item.file, cache::FormatByteSize(item.size),
                          item.verified ? QStringLiteral(", проверен") : QString()));
        break;
    case FleetStatus::Failed:
        printOut(QStringLiteral("Не сохранено: %1: %2\n").arg(head, oneLine(item.reason)));
        break;
    case FleetStatus::Skipped:
        printOut(QStringLiteral("Пропущено: %1: %2\n").arg(head, oneLine(item.reason)));
        break;
    case FleetStatus::Cancelled:
        printOut(QStringLiteral("Прервано: %1: %2\n").arg(head, oneLine(item.reason)));
        break;
    }
    // Outside the switch, so removed archives and notes are printed whatever the status.
    for (const QString& file : item.removed)
        printOut(QStringLiteral("  удалён старый архив: %1\n").arg(file));
    for (const QString& note : item.notes)
        printErr(terminalText(note) + '\n');
}

// Sorts the items by status in one pass and prints the totals, then a list for each group that is
// not empty. The total counts skipped and cancelled infobases too: with 3 saved, 1 failed and 1
// skipped it reads 3 of 5.
void printSummary(const QVector<FleetItem>& items, qint64 elapsedMs) {
    int saved = 0;
    qint64 size = 0;
    QStringList failed, skipped, cancelled;
    for (const FleetItem& i : items) {
        const QString line =
            QStringLiteral("  %1 [%2]: %3").arg(i.target.caption, i.target.id, oneLine(i.reason));
        if (i.status == FleetStatus::Saved) {
            ++saved;
            // A negative size adds nothing instead of lowering the sum.
            size += std::max<qint64>(i.size, 0);
        } else if (i.status == FleetStatus::Skipped) {
            skipped << line;
        } else if (i.status == FleetStatus::Cancelled) {
            cancelled << line;
        } else {
            // Takes Failed and any status not named above, so no item drops out of the summary.
            failed << line;
        }
    }
    QString text = QStringLiteral("\nИтого: сохранено %1 из %2, не сохранено %3, пропущено %4")
                       .arg(saved)
                       .arg(items.size())
                       .arg(failed.size())
                       .arg(skipped.size());
    if (!cancelled.isEmpty())
        text += QStringLiteral(", прервано %1").arg(cancelled.size());
    text += QStringLiteral("; объём %1; время %2.\n")
                .arg(cache::FormatByteSize(size), durationText(elapsedMs));
    if (!failed.isEmpty())
        text += QStringLiteral("Не сохранены:\n") + failed.join('\n') + '\n';
    if (!skipped.isEmpty())
        text += QStringLiteral("Пропущены:\n") + skipped.join('\n') + '\n';
    if (!cancelled.isEmpty())
        text += QStringLiteral("Прерваны:\n") + cancelled.join('\n') + '\n';
    printOut(text);
}

} // namespace

// Checks the options and the folder, fills the generation's tree, then lets FleetBackup work
// through its infobases while a local event loop waits. The signal handlers print progress and
// results as they come; the summary and the exit code are taken from fleet.items() afterwards.
int backupAllCommand(const ParsedOptions& parsed) {
    AllOptions o;
    // Only -1 means go on; zero or more is an exit code to return as it is.
    if (const int code = parse(parsed, &o); code >= 0)
        return code;
    // Made absolute before the check, so the error message shows the full path: " arch/../b "
    // given in /home/u becomes /home/u/b.
    o.fleet.dest = QDir::cleanPath(QFileInfo(o.fleet.dest.trimmed()).absoluteFilePath());
    if (!QFileInfo(o.fleet.dest).isDir()) {
        printErr(QStringLiteral("Каталог не найден!\n%1\n").arg(o.fleet.dest));
        return 1;
    }
    const catalogue::FillResult filled = catalogue::FillGeneration(o.fleet.generation, false);
    if (!filled.error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(filled.error));
        return 1;
    }
    settings::PrepareSettingsFolder();
    QString logError;
    // A log that cannot be opened is only reported, and the backup goes on without it.
    if (!settings::OpenEventLog(true, &logError))
        printErr(QStringLiteral("Журнал событий недоступен: %1\n").arg(logError));
    TerminalSink sink(false);

    backup::FleetBackup fleet(o.fleet, backup::FleetTargets(filled.tree));
    // Progress is written to standard error, so that is the stream tested; it still appears when
    // standard output is redirected to a file.
    const bool terminal = platform::isTerminal(platform::StandardStream::Error);
    QString current;
    int shownPercent = -1;
    bool progressShown = false;
    // Returns to the start of the line and erases it to the end. The guard keeps these control
    // codes out of a redirected standard error, where progressShown is never set.
    const auto clearProgress = [&] {
        if (progressShown)
            printErr(QStringLiteral("\r\033[K"));
        progressShown = false;
    };
    // The index counts from zero, hence the + 1 in the text: the first of 12 infobases shows as
    // [1/12].
    QObject::connect(
        &fleet, &backup::FleetBackup::itemStarted,
        [&](int index, int count, const QString& caption) {
            current = QStringLiteral("[%1/%2] %3").arg(index + 1).arg(count).arg(oneLine(caption));
            // No real percentage equals -1, so the first progress of this infobase is drawn even
            // if the previous one ended on the same number.
            shownPercent = -1;
            if (terminal) {
                clearProgress();
                printErr(current);
                progressShown = true;
            }
        });
    QObject::connect(&fleet, &backup::FleetBackup::progress, [&](qint64 done, qint64 total) {
        // A total of zero counts as complete, which also avoids a division by zero. With 512 of
        // 2048 done the result is 25.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        // Signals that leave the whole percentage unchanged draw nothing, which keeps the terminal
        // from being flooded.
        if (!terminal || percent == shownPercent)
            return;
        shownPercent = percent;
        printErr(QStringLiteral("\r\033[K%1: %2 %").arg(current).arg(percent));
        progressShown = true;
    });
    QObject::connect(&fleet, &backup::FleetBackup::itemFinished, [&](int, const FleetItem& item) {
        // The progress line has to go first, or the result would be printed on the same line
        // behind it.
        clearProgress();
        printItem(item);
    });
    QEventLoop loop;
    QObject::connect(&fleet, &backup::FleetBackup::finished, &loop, &QEventLoop::quit);
    // A termination request stops the run in order: the save under way is cancelled and its
    // temporary file removed, what was done is recorded and summed up.
    platform::TerminationSignals termination;
    bool stopped = false;
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, [&](int) {
        // The message appears for the first signal only, though cancel() is called for each.
        if (!stopped) {
            clearProgress();
            printErr(QStringLiteral("Получен сигнал завершения: текущая база будет прервана.\n"));
        }
        stopped = true;
        fleet.cancel();
    });

    QElapsedTimer elapsed;
    elapsed.start();
    // Started only after the handlers are connected, so the signals of the first infobase reach
    // them.
    fleet.start();
    loop.exec();
    clearProgress();
    printSummary(fleet.items(), elapsed.elapsed());

    // Tested after the summary, which then shows zero counts, and before the loop below, which
    // would otherwise blame the kind of backup for an empty list.
    if (fleet.items().isEmpty()) {
        printErr(QStringLiteral("В списке нет информационных баз.\n"));
        return 1;
    }
    // Success means copies were made: of every infobase the kind allows, and of one at least.
    bool anySaved = false;
    // One failed or cancelled infobase makes the whole run fail, while skipped ones are accepted:
    // 3 saved and 1 skipped give 0, 3 saved and 1 failed give 1, and 4 skipped give 1.
    for (const FleetItem& i : fleet.items()) {
        if (i.status != FleetStatus::Saved && i.status != FleetStatus::Skipped)
            return 1;
        anySaved = anySaved || i.status == FleetStatus::Saved;
    }
    if (!anySaved)
        printErr(QStringLiteral("Ни одна база не сохранена: вид сохранения не допускает ни "
                                "одной из баз списка.\n"));
    // A run stopped by a signal returns 1 even if no item was cancelled, for example when the
    // signal came during the last save and that save still completed.
    return stopped || !anySaved ? 1 : 0;
}

} // namespace velmora::cli
