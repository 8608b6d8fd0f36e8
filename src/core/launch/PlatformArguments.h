#pragma once

#include <QString>
#include <QStringList>

namespace velmora::launch {

// Splits a platform parameter text into arguments by the platform's own quoting rules (this is no
// shell): blanks and tabs outside quotes separate arguments; a double quote opens or closes
// quoting and is dropped; inside quotes two double quotes in a row are one literal double quote
// and quoting goes on; backslashes are ordinary characters. An empty pair of quotes gives an
// empty argument.
QStringList SplitPlatformArguments(const QString& text);

// A value made fit to stand inside quotes of a parameter text: every double quote doubled, so the
// platform receives the value exactly and it can never end its argument early.
QString DoubleQuotes(QString text);

// The inverse of SplitPlatformArguments: the arguments joined by blanks, each one that is empty
// or holds a blank, a tab or a double quote put in quotes with its quotes doubled, so splitting
// the text gives the same list again.
QString JoinPlatformArguments(const QStringList& arguments);

} // namespace velmora::launch
