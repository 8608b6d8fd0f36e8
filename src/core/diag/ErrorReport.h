#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>

namespace velmora::diag {

// What one error report says.
struct ErrorReportInfo {
    QDateTime moment;
    QString userName;     // empty gives "n/a"
    QString computerName; // empty gives "n/a"
    QString application;  // full path of the executable
    QString errorId;      // the fixed identifier of the place that caught the failure
    QString className;    // type of the caught exception
    QString message;      // the exception's message
    QString context;      // what the program was doing
};

// The eight lines of a report, in order:
//   Debug: dd.MM.yyyy hh:mm:ss / System User: / Computer name: / Application: / Error ID: /
//   ClassName: / Message: / UserMessage:
QStringList ErrorReportLines(const ErrorReportInfo& info);

// Writes an error report for a caught failure and the event-log line
//   "Error" ; "ErrorHandling" ; <message> [<errorId>] LogFileName=<report path>
// Reports go to the executable's folder + "Error/", or, when that folder cannot be written,
// to the settings folder + "Error/"; the folder is fixed by the first report that succeeds.
// The file is "ErrorLog-" + ddMMyyyy_hhmmss + ".txt"; a second report within the same second gets
// "-2", "-3", ... before ".txt", so both are kept. Returns the report's path, or an empty text
// when it could not be written anywhere (the log line is written all the same). Never throws.
QString LogError(const std::exception& error, const QString& context, const QString& errorId);
QString LogError(const QString& className, const QString& message, const QString& context,
                 const QString& errorId);

// The folder the reports of this run go to; empty before the first report.
QString ErrorReportFolder();
// Forgets the folder chosen by earlier reports (tests only).
void resetErrorReportFolder();

} // namespace velmora::diag
