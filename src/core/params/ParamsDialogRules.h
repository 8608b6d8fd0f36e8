#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::params {

// One entry of the configuration drop-down of the parameters dialog.
struct ConfigIdEntry {
    QString caption; // shown: everything after the first "=" (so it begins with a blank)
    QString param;   // the configuration key: everything before the first "=" (ends with a blank)
};

// The entries of the lines of "configid.ini", in file order over all its sections: each line
// trimmed; lines that begin with "[" or end with "]" skipped; every "=" made " = "; lines without
// "=" skipped. A line beginning with ";" counts like any other.
QVector<ConfigIdEntry> ConfigIdEntries(const QStringList& lines);

// The caption of a tree node after its release was saved: with a release, the name part (before
// the first "[", trimmed, or the whole trimmed caption) + " [" + release + "]"; without one, the
// name part when the caption has a "[", else the caption as it was.
QString CaptionWithRelease(const QString& caption, const QString& release);

} // namespace velmora::params
