#pragma once

#include <QString>

namespace velmora::diag {

// The crash file records failures that no operation caught: one line per failure,
//   <short date> <long time>: <message>\r\n
// appended to the executable's path with ".err" for its extension, or, when the executable's
// folder cannot be written, to the settings folder + "velmora.err".

// The path used beside the executable.
QString CrashFilePath();
// Appends the line; returns the file written, or an empty text when neither place took it.
QString AppendCrashLine(const QString& message);

} // namespace velmora::diag
