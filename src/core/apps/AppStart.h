#pragma once

#include <QString>
#include <QStringList>

namespace velmora::apps {

// How an entry of the application list is started: the command itself as the program with its
// arguments as separate arguments (never through a shell), or, for a file that is no program
// (a document, a script without the execute bit), opened by the desktop with the program that
// handles its type.
struct AppStart {
    enum Kind { Nothing, Program, Document };
    Kind kind = Nothing;
    QString program;       // the command unchanged
    QStringList arguments; // the parameter text split by the platform's quoting rules
    QString workFolder;    // trimmed; empty: the current folder
};

// Nothing for a blank command; arguments made only of blanks give no arguments.
AppStart planAppStart(const QString& command, const QString& arguments, const QString& workFolder);

} // namespace velmora::apps
