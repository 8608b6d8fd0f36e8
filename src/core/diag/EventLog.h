#pragma once

#include <QString>

namespace velmora::diag {

// The event log: "tovrel.log" in the settings folder's "Log/", one line per notable step:
//   <short date> <long time>: <event> ; <source> ; <details>\r\n
// The file is opened and closed for every line; nothing is buffered.

// Size at which start-up moves the log aside: 513 KiB (524,288 and 525,311 bytes stay).
constexpr qint64 LogRotationSize = 513 * 1024;

// Starts the log once per run: stores the enabled flag, creates the folder and, when the log has
// grown to LogRotationSize or more, renames it to "tv" + yyyyMMdd_hh + ".log" (never replacing an
// existing file; a failed rename is not reported and the log goes on growing). Rotation happens
// also when logging is disabled. Returns false, with the reason in error, when the folder cannot
// be created or something other than a regular file stands in the log's place; no line is
// written then.
bool InitLog(const QString& folder, bool enabled, QString* error = nullptr);

// Appends one line. Does nothing while logging is off or before InitLog. A failure is shown to the
// user as "Ошибка записи log-файла !\r\n" + reason; repeated failures are shown once until a line
// is written again.
void WriteLog(const QString& event, const QString& source, const QString& details);

// Full path of tovrel.log; empty before InitLog.
QString LogFileName();
bool IsLogEnabled();

// The line WriteLog writes for a moment, without the line end; control characters in the three
// texts are shown escaped (text::visibleControls).
QString FormatLogLine(const QString& when, const QString& event, const QString& source,
                      const QString& details);

} // namespace velmora::diag
