// velmora backups: what the backup catalogues hold per infobase: the newest good copy, its age
// and size, and the infobases without any good copy.
#include "Command.h"
#include "CommonOptions.h"
#include "JsonText.h"
#include "TerminalSink.h"

#include "core/Clock.h"
#include "core/backup/BackupOverview.h"
#include "core/cache/FormatByteSize.h"
#include "core/catalogue/TreeFill.h"
#include "core/settings/Blank.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::cli {

namespace {

// Reports which infobases have a good backup copy and how old the newest one is. The infobases
// listed for three generations are matched with the entries of the catalogue folders, the result
// is narrowed by --id, and it is printed as text or as JSON. The exit code serves as a check for
// scripts: 0 when all reported infobases have a copy, 1 when one has none or the ID is unknown.
// Problems met while reading go to standard error and don't change that code.
struct BackupsOptions {
    QString id;
    bool json = false;
    QString dest;
};

// Shows the two largest units and drops the rest: 93784 seconds are 1 day, 2 hours, 3 minutes and
// 4 seconds, and give 1 day 2 h. A copy dated later than now counts as 0 minutes.
QString ageText(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600 % 24;
    const qint64 minutes = seconds / 60 % 60;
    if (days > 0)
        return QStringLiteral("%1 дн. %2 ч.").arg(days).arg(hours);
    if (hours > 0)
        return QStringLiteral("%1 ч. %2 мин.").arg(hours).arg(minutes);
    return QStringLiteral("%1 мин.").arg(minutes);
}

QString jsonCopy(const backup::CopyStatus& s, const QDateTime& now) {
    // Stays the bare JSON literal when there is no good copy, so a reader can tell that from an
    // object.
    QString newest = QStringLiteral("null");
    if (s.hasNewest) {
        const backup::CatalogueEntry& e = s.newest;
        // The end time is converted to a fixed UTC offset because Qt writes a local time in ISO
        // form without one. The checksum is padded to eight hex digits, 0x1a2b becoming 00001a2b,
        // or is null when none was recorded. Unlike the text report, ageSeconds is not raised to 0
        // for a copy dated ahead.
        newest =
            QStringLiteral("{\"file\": %1, \"kind\": %2, \"ended\": %3, \"ageSeconds\": %4, "
                           "\"size\": %5, \"crc32\": %6, \"verified\": %7}")
                .arg(jsonString(s.newestPath), jsonString(e.kind),
                     jsonString(
                         e.ended.toOffsetFromUtc(e.ended.offsetFromUtc()).toString(Qt::ISODate)))
                .arg(e.ended.secsTo(now))
                .arg(e.size)
                .arg(e.hasCrc ? jsonString(QStringLiteral("%1").arg(e.crc, 8, 16, QChar('0')))
                              : QStringLiteral("null"),
                     e.verified ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return QStringLiteral("  {\"id\": %1, \"caption\": %2, \"listed\": %3, \"goodCopies\": %4, "
                          "\"newest\": %5}")
        .arg(jsonString(s.id), jsonString(s.caption),
             s.listed ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(s.goodCopies)
        .arg(newest);
}

// Line breaks in a caption become spaces, so that the heading of an infobase stays on one line.
QString shown(const QString& text) {
    return terminalText(text).replace('\n', ' ');
}

} // namespace

const CommandSyntax& backupsSyntax() {
    static const CommandSyntax syntax = [] {
        Option dest = destOption();
        dest.help = QStringLiteral("только этот каталог копий");
        OptionForm form;
        form.options = {idOption(), dest,
                        jsonOption(QStringLiteral("вывести массив JSON, по объекту на базу"))};
        return CommandSyntax{QStringLiteral("backups"), {form}};
    }();
    return syntax;
}

int backupsCommand(const QStringList& args) {
    ParsedOptions p;
    if (const int code = parseOptions(backupsSyntax(), backupsSyntax().forms.first(), args, &p);
        code >= 0)
        return code;
    BackupsOptions o;
    o.id = p.value(QStringLiteral("--id"));
    o.json = p.has(QStringLiteral("--json"));
    o.dest = p.value(QStringLiteral("--dest"));

    QVector<backup::FleetTarget> listed;
    // The command has no generation option, so the targets of all three lists are gathered before
    // the comparison.
    for (const int generation : {83, 82, 81}) {
        const catalogue::FillResult filled = catalogue::FillGeneration(generation, false);
        listed << backup::FleetTargets(filled.tree);
    }
    // --dest replaces the known folders instead of adding to them. A relative path is resolved
    // first: copies/../old in /srv becomes /srv/old.
    const QStringList folders =
        o.dest.isEmpty() ? backup::KnownCatalogueFolders()
                         : QStringList{QDir::cleanPath(QFileInfo(o.dest).absoluteFilePath())};
    QStringList problems;
    QVector<backup::CopyStatus> all = backup::BackupOverview(listed, folders, &problems);
    for (const QString& p : problems)
        printErr(terminalText(p) + '\n');

    QVector<backup::CopyStatus> shownItems;
    // Filtering comes after the overview, so an ID that is in no list but has copies in a
    // catalogue is still found. The comparison is exact, case included.
    for (const backup::CopyStatus& s : all)
        if (o.id.isEmpty() || s.id == o.id)
            shownItems << s;
    // An empty result is an error just when an ID was asked for; without --id it is a valid, empty
    // report.
    if (!o.id.isEmpty() && shownItems.isEmpty()) {
        printErr(QStringLiteral("Не найдена информационная база с ID %1 ни в списках, ни в "
                                "каталогах копий.\n")
                     .arg(o.id));
        return 1;
    }

    // Taken once, so that all ages in the report are measured from the same moment.
    const QDateTime now = currentDateTime();
    // Starts as true, so a report without infobases returns 0.
    bool everyHasCopy = true;
    for (const backup::CopyStatus& s : shownItems)
        everyHasCopy = everyHasCopy && s.hasNewest;

    if (o.json) {
        QStringList items;
        for (const backup::CopyStatus& s : shownItems)
            items << jsonCopy(s, now);
        // No infobases still give a valid array. The remark about missing folders comes after this
        // branch has returned, so it can't get into the JSON.
        printOut(items.isEmpty()
                     ? QStringLiteral("[]\n")
                     : QStringLiteral("[\n") + items.join(",\n") + QStringLiteral("\n]\n"));
        return everyHasCopy ? 0 : 1;
    }
    if (folders.isEmpty())
        printOut(QStringLiteral("Каталогов копий пока нет: ни одна база не сохранялась.\n"));
    // Infobases without a copy are held back and printed together at the end with their count,
    // where they aren't lost among the others.
    QStringList without;
    for (const backup::CopyStatus& s : shownItems) {
        const QString head = shown(s.caption) + QStringLiteral(" [") + s.id + ']' +
                             (s.listed ? QString() : QStringLiteral(" (нет в списках)"));
        if (!s.hasNewest) {
            without << QStringLiteral("  ") + head;
            continue;
        }
        const backup::CatalogueEntry& e = s.newest;
        printOut(QStringLiteral("%1: последняя копия %2, %3 назад, %4, %5%6; копий: %7\n  %8\n")
                     .arg(head, e.ended.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                          ageText(e.ended.secsTo(now)), e.kind, cache::FormatByteSize(e.size),
                          e.verified ? QStringLiteral(", проверена") : QString())
                     .arg(s.goodCopies)
                     .arg(s.newestPath));
    }
    if (!without.isEmpty())
        printOut(QStringLiteral("Нет ни одной хорошей копии (%1):\n").arg(without.size()) +
                 without.join('\n') + '\n');
    return everyHasCopy ? 0 : 1;
}

} // namespace velmora::cli
