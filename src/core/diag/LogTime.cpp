#include "LogTime.h"

namespace velmora::diag {

namespace {

// The locale's long time format without its time-zone field ("t", "tt", ...).
QString longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && c == 't')
            continue;
        out += c;
    }
    return out.trimmed();
}

} // namespace

QString regionalDateTime(const QDateTime& moment, const QLocale& locale) {
    return locale.toString(moment.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(moment.time(), longTimeFormat(locale));
}

} // namespace velmora::diag
