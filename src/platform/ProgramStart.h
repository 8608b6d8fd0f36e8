#pragma once

#include <QStringList>

namespace velmora::platform {

// The program's arguments as the user typed them, without the program's name: on Linux argv in
// the locale's encoding, on Windows the wide command line (argv there holds only what the ANSI
// code page can spell).
QStringList programArguments(int argc, char** argv);

// Lets a command-line run write to the console it was started from. On Windows the program is a
// window program with no console of its own: when its standard output or error goes nowhere,
// they are joined to the parent's console (a pipe or file the caller set up is kept), and the
// console is told the text is UTF-8. Nothing to do on Linux.
void useParentConsole();

} // namespace velmora::platform
