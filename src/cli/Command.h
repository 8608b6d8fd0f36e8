#pragma once

#include "OptionTable.h"

#include <QString>
#include <QStringList>

namespace velmora::cli {

// One command word of the command line: `velmora <name> [arguments]`.
struct Command {
    const CommandSyntax& (*syntax)();         // its word and options, next to its code
    const char* summary;                      // one line, Russian: what the command does
    int (*run)(const QStringList& arguments); // arguments after the command word

    const QString& name() const { return syntax().name; }
};

// Every command the program knows, in the order --help lists them.
const QVector<Command>& commands();

// Output helpers: UTF-8 to stdout / stderr.
void printOut(const QString& text);
void printErr(const QString& text);

} // namespace velmora::cli
