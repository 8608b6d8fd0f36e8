#pragma once

#include <QString>
#include <QStringList>

namespace velmora::cli {

// True when the first argument selects the command line instead of the window
// (a command word, --help or --version).
bool isCommandLine(const QStringList& arguments);

// Runs the command line; arguments exclude the program name. Returns the exit code.
int run(const QStringList& arguments);

} // namespace velmora::cli
