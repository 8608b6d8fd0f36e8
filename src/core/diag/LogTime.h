#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace velmora::diag {

// Date and time as the user's regional settings write them: the short date, one blank, the long
// time (without a time-zone name, which the desktop's long time does not show either).
QString regionalDateTime(const QDateTime& moment, const QLocale& locale = QLocale::system());

} // namespace velmora::diag
