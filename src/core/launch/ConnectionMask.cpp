#include "core/launch/ConnectionMask.h"

namespace velmora::launch {

namespace {

bool isSecretKey(const QString& key) {
    const QString k = key.trimmed();
    return k.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("wsp"), Qt::CaseInsensitive) == 0;
}

// Copies the connection string with each non-empty secret value replaced by replacement.
QString replaceConnectionSecrets(const QString& connection, const QString& replacement) {
    QString out;
    qsizetype i = 0;
    const qsizetype n = connection.size();
    while (i < n) {
        // key up to "=" (or to the end of the segment when there is none)
        const qsizetype eq = connection.indexOf('=', i);
        const qsizetype semi = connection.indexOf(';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            const qsizetype end = semi < 0 ? n : semi + 1;
            out += connection.mid(i, end - i);
            i = end;
            continue;
        }
        const QString key = connection.mid(i, eq - i);
        out += connection.mid(i, eq + 1 - i);
        i = eq + 1;
        // the value: quoted (doubled quotes inside) or up to ";"
        qsizetype valueStart = i;
        qsizetype valueEnd;
        bool quoted = false;
        qsizetype lead = i;
        while (lead < n && connection[lead] == ' ')
            ++lead;
        if (lead < n && connection[lead] == '"') {
            quoted = true;
            valueStart = lead + 1;
            valueEnd = valueStart;
            while (valueEnd < n) {
                if (connection[valueEnd] == '"') {
                    if (valueEnd + 1 < n && connection[valueEnd + 1] == '"') {
                        valueEnd += 2;
                        continue;
                    }
                    break;
                }
                ++valueEnd;
            }
        } else {
            valueEnd = semi < 0 ? n : semi;
        }
        const QString value = connection.mid(valueStart, valueEnd - valueStart);
        out += connection.mid(i, valueStart - i); // blanks and the opening quote
        out += isSecretKey(key) && !value.trimmed().isEmpty() ? replacement : value;
        i = valueEnd;
        if (quoted && i < n)
            out += connection[i++]; // closing quote
        const qsizetype next = connection.indexOf(';', i);
        const qsizetype end = next < 0 ? n : next + 1;
        out += connection.mid(i, end - i);
        i = end;
    }
    return out;
}

// Most connection strings hold no secret: they are given back as they are.
bool mayHoldSecret(const QString& connection) {
    return connection.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
           connection.contains(QLatin1String("wsp"), Qt::CaseInsensitive);
}

} // namespace

QString MaskConnectionSecrets(const QString& connection) {
    if (!mayHoldSecret(connection))
        return connection;
    return replaceConnectionSecrets(connection, QString::fromLatin1(kMaskedSecret));
}

QString DropConnectionSecrets(const QString& connection) {
    if (!mayHoldSecret(connection))
        return connection;
    return replaceConnectionSecrets(connection, QString());
}

} // namespace velmora::launch
