#include "LastRunDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmora::catalogue {

namespace {

// The locale's short date with a four-digit year, so a stamp reads back in the right century.
QString dateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The locale's long time without the time zone, which the stamp does not carry.
QString timeFormat() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

} // namespace

QString FormatLastRunDate(const QDateTime& value) {
    const QDateTime local = value.toLocalTime();
    const QLocale locale;
    QString text = locale.toString(local.date(), dateFormat());
    if (local.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(local.time(), timeFormat());
    return text;
}

QDateTime ParseLastRunDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QLocale locale;
    QDateTime value = locale.toDateTime(trimmed, dateFormat() + QLatin1Char(' ') + timeFormat());
    if (value.isValid())
        return value;
    const QDate date = locale.toDate(trimmed, dateFormat());
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

} // namespace velmora::catalogue
