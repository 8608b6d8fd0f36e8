/*
 * Turns a caught failure into a small text file plus one event-log line. The exception overload of
 * LogError extracts the type name and message and passes them to the text overload, which gathers
 * the remaining facts, has ErrorReportLines lay them out and writeReport store them. The first
 * folder that takes a report is kept in reportFolder and used by later reports until
 * resetErrorReportFolder clears it.
 */
#include "ErrorReport.h"

#include "EventLog.h"
#include "Failure.h"
#include "core/Clock.h"
#include "core/io/AtomicFile.h"
#include "core/io/MakePath.h"
#include "core/settings/SettingsLocation.h"
#include "platform/SystemInfo.h"

#include <QFile>

namespace velmora::diag {

namespace {

// Set only after a report was stored, so a failed attempt leaves both candidate folders open to
// the next one.
QString reportFolder;

QString orNa(const QString& text) {
    return text.isEmpty() ? QStringLiteral("n/a") : text;
}

// Writes the report into folder under a name not taken yet; the path, or empty on failure.
QString writeReport(const QString& folder, const QDateTime& moment, const QByteArray& bytes) {
    if (!io::makePath(folder))
        return {};
    const QString stem =
        folder + QStringLiteral("ErrorLog-") + moment.toString(QStringLiteral("ddMMyyyy_hhmmss"));
    QString name = stem + QStringLiteral(".txt");
    // The counter starts at 2 because the plain name is the first: with stem.txt and stem-2.txt
    // present, the result is stem-3.txt.
    for (int n = 2; QFile::exists(name); ++n)
        name = stem + QStringLiteral("-%1.txt").arg(n);
    return io::writeFileAtomically(name, bytes) ? name : QString();
}

} // namespace

QStringList ErrorReportLines(const ErrorReportInfo& info) {
    // Only the two system names get a placeholder; another empty field leaves its label with
    // nothing after it, so the list keeps its eight entries.
    return {
        QStringLiteral("Debug: ") + info.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
        QStringLiteral("System User: ") + orNa(info.userName),
        QStringLiteral("Computer name: ") + orNa(info.computerName),
        QStringLiteral("Application: ") + info.application,
        QStringLiteral("Error ID: ") + info.errorId,
        QStringLiteral("ClassName: ") + info.className,
        QStringLiteral("Message: ") + info.message,
        QStringLiteral("UserMessage: ") + info.context,
    };
}

QString LogError(const std::exception& error, const QString& context, const QString& errorId) {
    return LogError(classNameOf(error), messageOf(error), context, errorId);
}

QString LogError(const QString& className, const QString& message, const QString& context,
                 const QString& errorId) {
    QString path;
    try {
        ErrorReportInfo info;
        info.moment = currentDateTime();
        info.userName = platform::currentUserName();
        info.computerName = platform::computerName();
        info.application = settings::ExecutablePath();
        info.errorId = errorId;
        info.className = className;
        info.message = message;
        info.context = context;
        const QByteArray bytes =
            (ErrorReportLines(info).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        // Once a folder is fixed it is the only one tried; if it refuses a later report, path
        // stays empty.
        if (!reportFolder.isEmpty()) {
            path = writeReport(reportFolder, info.moment, bytes);
        } else {
            // Beside the executable when that folder takes files, else in the settings folder.
            for (const QString& folder :
                 {settings::ExecutableFolder() + QStringLiteral("Error/"),
                  settings::GetSettingsFolder() + QStringLiteral("Error/")}) {
                path = writeReport(folder, info.moment, bytes);
                if (!path.isEmpty()) {
                    reportFolder = folder;
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        path.clear(); // the report is lost, but the log line below still names the failure
    }
    // Placed after the try block so that it runs with or without a report; without one the line
    // ends in "LogFileName=".
    WriteLog(QStringLiteral("Error"), QStringLiteral("ErrorHandling"),
             message + QStringLiteral(" [") + errorId + QStringLiteral("] LogFileName=") + path);
    return path;
}

QString ErrorReportFolder() {
    return reportFolder;
}

void resetErrorReportFolder() {
    reportFolder.clear();
}

} // namespace velmora::diag
