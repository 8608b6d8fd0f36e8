#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::desktop {

// The JPEG quality used for a requested one: the value itself from 10 on, 95 for 0, 50 otherwise.
int screenCopyQuality(int quality);

// The proposed file name of a capture: "ScreenCopy_" + ddMMyyyy_hhmm + ".jpg".
QString proposedScreenCopyName(const QDateTime& when);

// Captures the primary screen at its full pixel size and writes it to fileName as baseline JPEG
// with the quality rule above, replacing an existing file (written whole, via a temporary file).
// Returns whether the capture was written (fileName exists afterwards). When given, error receives
// the reason of a failure.
bool SaveScreenCopy(int quality, const QString& fileName, QString* error = nullptr);

} // namespace velmora::desktop
