// velmora report: every infobase of the three lists with its sizes, last start, last good copy,
// update state and the reasons it needs care; as a text table, JSON or a self-contained HTML page.
#include "Command.h"
#include "CommonOptions.h"
#include "JsonText.h"

#include "core/Clock.h"
#include "core/attention/InfobaseReport.h"
#include "core/attention/ReportHtml.h"
#include "core/backup/BackupOverview.h"
#include "core/cache/FormatByteSize.h"
#include "core/catalogue/TreeFill.h"
#include "core/io/AtomicFile.h"
#include "core/launch/ConnectionMask.h"
#include "core/settings/SettingsLocation.h"
#include "core/text/TextDecoding.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace velmora::cli {

namespace {

using attention::InfobaseReport;
using attention::ReportRow;

// An invalid date becomes a bare null, not an empty string. The text carries no time zone.
QString jsonDate(const QDateTime& date) {
    return date.isValid() ? jsonString(date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
                          : QStringLiteral("null");
}

// Without a copy the whole object is null, so a consumer tests one value instead of four.
QString jsonBackup(const ReportRow& r) {
    if (!r.hasBackup)
        return QStringLiteral("null");
    // The placeholders have no quotes around them because jsonString supplies them. All values go
    // into one arg call, so a "%2" inside a file path is not taken for a placeholder.
    return QStringLiteral("{\"file\": %1, \"kind\": %2, \"ended\": %3, \"size\": %4}")
        .arg(jsonString(r.lastBackupPath), jsonString(r.lastBackup.kind),
             jsonDate(r.lastBackup.ended), QString::number(r.lastBackup.size));
}

// The object is written in full for each state; only "checked" can be null.
QString jsonUpdate(const attention::UpdateStatus& u) {
    return QStringLiteral("{\"state\": %1, \"configId\": %2, \"currentVersion\": %3, "
                          "\"newVersion\": %4, \"checked\": %5, \"error\": %6}")
        .arg(jsonString(attention::UpdateStateName(u.state)), jsonString(u.configId),
             jsonString(u.currentVersion), jsonString(u.newVersion), jsonDate(u.checked),
             jsonString(u.error));
}

// A row without reasons gives "[]", so the field is an array in either case.
QString jsonReasons(const ReportRow& r) {
    QStringList items;
    for (const attention::AttentionReason& reason : r.reasons)
        items << QStringLiteral("{\"kind\": %1, \"text\": %2}")
                     .arg(jsonString(attention::AttentionKindName(reason.kind)),
                          jsonString(reason.text));
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// A password stored in a connection string shows as "******", as in "velmora list".
QString jsonRow(const ReportRow& r) {
    // Two templates are filled separately and then joined, so the numbering restarts at %1 and a
    // "%1" in a caption or connection string cannot be replaced by the second call. A negative
    // databaseSize means there is no size to show and becomes null, which keeps it apart from a
    // real 0. The generation stays a number such as 83 here, while the text table shows "8.3".
    return QStringLiteral("    {\"generation\": %1, \"id\": %2, \"caption\": %3, \"group\": %4, "
                          "\"kind\": %5, \"connect\": %6, \"databaseSize\": %7, "
                          "\"cacheSize\": %8, \"lastStart\": %9, ")
               .arg(QString::number(r.generation), jsonString(r.id), jsonString(r.caption),
                    jsonString(r.group), jsonString(attention::KindName(r.kind)),
                    jsonString(launch::MaskConnectionSecrets(r.connect)),
                    r.databaseSize < 0 ? QStringLiteral("null") : QString::number(r.databaseSize),
                    QString::number(r.cacheSize), jsonDate(r.lastStart)) +
           QStringLiteral("\"lastGoodBackup\": %1, \"update\": %2, \"attention\": %3}")
               .arg(jsonBackup(r), jsonUpdate(r.update), jsonReasons(r));
}

QString toJson(const InfobaseReport& report) {
    QStringList rows;
    for (const ReportRow& r : report.rows)
        rows << jsonRow(r);
    // Totals come from the report's own methods, and the rows are appended after arg has run, so
    // their text is not scanned for placeholders. An empty list is written as "[]" on the same
    // line.
    return QStringLiteral("{\"made\": %1, \"cacheLimitMB\": %2, \"backupAgeDays\": %3, "
                          "\"count\": %4, \"needCare\": %5, \"databaseTotal\": %6, "
                          "\"cacheTotal\": %7, \"infobases\": ")
               .arg(jsonDate(report.made), QString::number(report.limits.cacheLimitMB),
                    QString::number(report.limits.backupAgeDays),
                    QString::number(report.rows.size()), QString::number(report.needCare()),
                    QString::number(report.databaseTotal()), QString::number(report.cacheTotal())) +
           (rows.isEmpty() ? QStringLiteral("[]")
                           : QStringLiteral("[\n") + rows.join(QStringLiteral(",\n")) +
                                 QStringLiteral("\n  ]")) +
           QStringLiteral("}\n");
}

// An invalid date gives an empty text. textCells therefore tests lastStart itself, while a copy
// without a valid end time leaves its cell empty.
QString dateText(const QDateTime& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The columns of the text table, one text per cell; outside text with its controls escaped.
QStringList textCells(const ReportRow& r) {
    // The order must match the headings in toText, which also right-aligns cells by index: moving
    // the two sizes means changing the indexes 4 and 5 there. The generation shows its last digit,
    // so 83 % 10 = 3 gives "8.3".
    return {text::visibleControls(r.caption),
            text::visibleControls(r.group),
            QStringLiteral("8.%1").arg(r.generation % 10),
            attention::KindText(r.kind),
            r.databaseSize < 0 ? QStringLiteral("—") : cache::FormatByteSize(r.databaseSize),
            cache::FormatByteSize(r.cacheSize),
            r.lastStart.isValid() ? dateText(r.lastStart) : QStringLiteral("никогда"),
            r.hasBackup ? dateText(r.lastBackup.ended) : QStringLiteral("нет"),
            text::visibleControls(attention::UpdateStatusText(r.update))};
}

QString toText(const InfobaseReport& report) {
    const QStringList head = {
        QStringLiteral("Название"), QStringLiteral("Группа"), QStringLiteral("Пок."),
        QStringLiteral("Вид"),      QStringLiteral("База"),   QStringLiteral("Кэш"),
        QStringLiteral("Запуск"),   QStringLiteral("Копия"),  QStringLiteral("Обновление")};
    QVector<QStringList> lines = {head};
    for (const ReportRow& r : report.rows)
        lines << textCells(r);
    // Sized by the headings, so a row must not have more cells than there are headings.
    QVector<qsizetype> widths(head.size(), 0);
    // Each column is as wide as its longest cell. If the longest cell under "База" has 8
    // characters, the four-letter heading gets 4 spaces before it.
    for (const QStringList& cells : lines)
        for (qsizetype i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    // Sizes are right-aligned, everything else left-aligned.
    auto line = [&](const QStringList& cells) {
        QStringList padded;
        for (qsizetype i = 0; i < cells.size(); ++i)
            padded << (i == 4 || i == 5 ? cells[i].rightJustified(widths[i])
                                        : cells[i].leftJustified(widths[i]));
        // Trimming drops the padding after the last column, so lines do not end in spaces.
        return padded.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    };

    QString out =
        QStringLiteral("Состояние информационных баз на %1\nБаз: %2, требуют внимания: "
                       "%3; размер баз %4, кэша %5\n\n")
            .arg(dateText(report.made), QString::number(report.rows.size()),
                 QString::number(report.needCare()), cache::FormatByteSize(report.databaseTotal()),
                 cache::FormatByteSize(report.cacheTotal()));
    out += line(head);
    for (int i = 0; i < report.rows.size(); ++i) {
        out += line(lines[i + 1]);
        // Reasons are appended directly and not through line(), which would trim off their
        // four-space indent. They also stay out of the widths, so a long reason does not stretch a
        // column.
        for (const attention::AttentionReason& reason : report.rows[i].reasons)
            out +=
                QStringLiteral("    ! ") + text::visibleControls(reason.text) + QLatin1Char('\n');
    }
    return out;
}

// Needed besides the option's missing text: "--html=" does supply a value, just an empty one, so
// the parser does not count it as absent. A value of spaces is refused here too.
QString htmlCheck(const QStringList& values) {
    return values.value(0).trimmed().isEmpty() ? QStringLiteral("Не указан файл отчета.")
                                               : QString();
}

} // namespace

const CommandSyntax& reportSyntax() {
    static const CommandSyntax syntax = [] {
        const QString oneOf = QStringLiteral("Укажите либо --json, либо --html ФАЙЛ.");
        OptionForm form;
        form.options = {
            inGroup(jsonOption(QStringLiteral("вывести отчет в JSON")), 1),
            inGroup(valued(QStringLiteral("--html"), QStringLiteral("ФАЙЛ"),
                           QStringLiteral("записать отчет в файл HTML с таблицей и диаграммами"),
                           QStringLiteral("Не указан файл отчета."), htmlCheck),
                    1)};
        // The fields are id, required, conflict and missing. The group is optional, since giving
        // neither option selects the text table, so its missing text stays empty.
        form.groups = {{1, false, oneOf, {}}};
        return CommandSyntax{QStringLiteral("report"), {form}};
    }();
    return syntax;
}

// Returns 2 for a usage error, 1 when the settings or a list had an error or the HTML file could
// not be written, and otherwise 0. Warnings do not affect the code.
int reportCommand(const QStringList& arguments) {
    ParsedOptions parsed;
    if (const int code =
            parseOptions(reportSyntax(), reportSyntax().forms.first(), arguments, &parsed);
        code >= 0)
        return code;

    // Remembers a partial failure while the work goes on: the report is still made from what could
    // be read, and the code is returned at the end.
    int code = 0;
    QString settingsError;
    const catalogue::CatalogueSettings settings = catalogue::ReadCatalogueSettings(&settingsError);
    if (!settingsError.isEmpty()) {
        printErr(
            QStringLiteral("Ошибка: %1 Используются настройки по умолчанию.\n").arg(settingsError));
        code = 1;
    }
    const settings::AttentionSettings limits =
        settings::loadAttentionSettings(settings::GetSettingsFile(settings::DefaultFile));

    // The trees as "velmora list" fills them, so sizes and states are the same; the newest
    // generation first, so an entry of the list that 8.2 and 8.3 share is reported as 8.3's.
    std::vector<catalogue::FillResult> fills;
    QVector<backup::FleetTarget> listed;
    for (const int generation : {83, 82, 81}) {
        // The reference r below points into the vector, and the next push_back may move its
        // elements, so r must not be kept beyond one pass.
        fills.push_back(catalogue::TreeFill(catalogue::MakeFillOptions(generation, settings)));
        const catalogue::FillResult& r = fills.back();
        // An error in one generation does not stop the loop; the other lists are still read and
        // reported.
        if (!r.error.isEmpty()) {
            printErr(QStringLiteral("Ошибка: %1\n").arg(r.error));
            code = 1;
        }
        for (const QString& warning : r.warnings)
            printErr(QStringLiteral("Предупреждение: %1\n").arg(warning));
        // Targets are collected in the order of the loop, generation 83 first.
        listed << backup::FleetTargets(r.tree);
    }
    QStringList problems;
    // Runs once over the targets of all three lists, after the loop has gathered them.
    const QVector<backup::CopyStatus> copies =
        backup::BackupOverview(listed, backup::KnownCatalogueFolders(), &problems);
    for (const QString& problem : problems)
        printErr(QStringLiteral("Предупреждение: %1\n").arg(text::visibleControls(problem)));

    // The three output formats share this one report and its single time stamp, so their figures
    // come from the same data.
    const InfobaseReport report =
        attention::MakeInfobaseReport(fills, copies, limits, currentDateTime());

    // The order of these tests does not matter, because the parser has already refused --html
    // together with --json.
    if (parsed.has(QStringLiteral("--html"))) {
        // A relative name is resolved against the current folder and then tidied: "out/../r.html"
        // started in /tmp becomes "/tmp/r.html". The same path is used for writing, for the error
        // message and for the output.
        const QString file =
            QDir::cleanPath(QFileInfo(parsed.value(QStringLiteral("--html"))).absoluteFilePath());
        QString error;
        // Without the file there is no result to deliver, so this returns at once instead of only
        // setting code.
        if (!io::writeFileAtomically(file, attention::ReportHtml(report), &error)) {
            printErr(QStringLiteral("Не удалось записать отчет в файл %1: %2\n").arg(file, error));
            return 1;
        }
        // Only the path goes to standard output, while errors and warnings go through printErr, so
        // a script can read the file name from the output.
        printOut(file + QLatin1Char('\n'));
    } else if (parsed.has(QStringLiteral("--json"))) {
        printOut(toJson(report));
    } else {
        printOut(toText(report));
    }
    // Can be 1 even though a report was printed, when the settings or one of the lists had an
    // error.
    return code;
}

} // namespace velmora::cli
