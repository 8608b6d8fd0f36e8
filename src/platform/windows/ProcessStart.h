#pragma once

#include <QString>
#include <QStringList>

#include <windows.h>

// How the Windows twins of ProcessLauncher and BatchProcess start a program.
namespace velmora::platform::windows {

// One argument as the C runtime of a Windows program splits it back out of its command line:
// as it is when it holds no blank, tab, line break or double quote (and is not empty), otherwise
// in double quotes, each double quote inside escaped with a backslash and the backslashes before
// it (or before the closing quote) doubled.
QString quoteArgument(const QString& argument);

// The command line of a start: the program's name in double quotes, then either the parameter
// text exactly as it stands after one blank (when it is not null), or the arguments, each quoted
// as above and put after a blank.
QString commandLine(const QString& program, const QStringList& arguments,
                    const QString& parameterText);

// Starts the program with CreateProcessW and the command line above, in workingFolder (empty:
// the current one), with creationFlags. On success returns the process handle (the caller closes
// it) and its id; on failure a null handle with the reason in plain Russian in error.
HANDLE startProcess(const QString& program, const QStringList& arguments,
                    const QString& parameterText, const QString& workingFolder, DWORD creationFlags,
                    DWORD* processId, QString* error);

// Why a program could not be started, in plain Russian, for the Win32 error code.
QString startErrorText(DWORD code);

} // namespace velmora::platform::windows
