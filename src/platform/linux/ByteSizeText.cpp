/*
 * Formats a byte count for display with 1024-based units and a decimal comma, keeping about three
 * digits and cutting off the rest rather than rounding.
 */
#include "platform/ByteSizeText.h"

#include <array>

namespace velmora::platform {

QString byteSizeText(qint64 size) {
    if (size < 1024)
        return QStringLiteral("%1 байт").arg(size);
    static const std::array<const char*, 6> units = {"КБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
    // 128 bits are needed because bytes * 100 overflows 64 bits for sizes near the qint64 limit.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(size);
    unsigned __int128 unit = 1024;
    for (std::size_t k = 0; k < units.size(); ++k, unit *= 1024) {
        // Below 1000 units the size is shown in this unit; 1000 and more go to the next one.
        if (k + 1 < units.size() && bytes >= unit * 1000)
            continue;
        const QString name = QString::fromUtf8(units[k]);
        // 1536 bytes give 150, shown as 1,50 КБ; 1024000 bytes reach 1000 КБ, move on to МБ and
        // give 97, shown as 0,97 МБ.
        const unsigned __int128 hundredths = bytes * 100 / unit;
        const qint64 whole = static_cast<qint64>(hundredths / 100);
        if (whole < 10)
            return QStringLiteral("%1,%2 %3")
                .arg(whole)
                .arg(static_cast<int>(hundredths % 100), 2, 10, QLatin1Char('0'))
                .arg(name);
        if (whole < 100)
            return QStringLiteral("%1,%2 %3")
                .arg(whole)
                .arg(static_cast<int>(hundredths % 100 / 10))
                .arg(name);
        return QStringLiteral("%1 %2").arg(whole).arg(name);
    }
    return QString::number(size);
}

} // namespace velmora::platform
