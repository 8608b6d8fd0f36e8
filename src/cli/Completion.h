#pragma once

#include <QStringList>

namespace velmora::cli {

// The window's switches, as the window reads them.
QStringList windowSwitches();

// The words the shell may offer for the word being typed, given the words before it (without the
// program's name): command words, a command's action words and options, or the listed values of
// the option being given ("81|82|83"). A free value (an ID, a text) offers nothing.
QStringList completionWords(const QStringList& typed);

} // namespace velmora::cli
