#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::catalogue {

// The text of a last-run stamp ("LastRunDate" of the per-infobase settings): the local date and
// time in the user's regional format, the short date, a blank and the long time; the time is
// left out when it is exactly midnight. Years are always written with four digits.
QString FormatLastRunDate(const QDateTime& value);
// Reads such a text back; an invalid QDateTime when it cannot be read.
QDateTime ParseLastRunDate(const QString& text);

} // namespace velmora::catalogue
