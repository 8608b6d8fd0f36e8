#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::launch {

// One row of the launch-key chooser.
struct LaunchKey {
    QString parameter; // "/" + key, as shown and as added to the line
    QString description;
};

// The rows given by the lines of "cmdkeys.ini", in file order, keys of every section: a line
// blank after trimming, without "=", or beginning with "[" after trimming is skipped; otherwise
// the key is the trimmed line's text before the first "=" (a line with an empty key is skipped)
// and the description the text after it.
QVector<LaunchKey> ParseLaunchKeys(const QStringList& lines);

// The lines of "cmdkeys.ini" (encoding by byte-order mark); empty when the file is missing.
QStringList ReadLaunchKeyLines();

// Toggles a key in a launch-key line, as a double-click in the chooser does. The line is trimmed;
// blank gives the key alone; a line that holds the key as a whole word (case-sensitive: "/UC" is
// not found in "/UCX" or "/uc") loses every whole-word occurrence of it, found without regard to
// case, and is trimmed; otherwise the key is appended after one blank.
QString ToggleLaunchKey(const QString& line, const QString& key);

} // namespace velmora::launch
