/*
 * Holds two text rules of the parameters dialog, which turn configuration lines into caption and
 * key pairs and rewrite the release in a caption.
 */
#include "core/params/ParamsDialogRules.h"

#include "core/settings/Blank.h"

namespace velmora::params {

QVector<ConfigIdEntry> ConfigIdEntries(const QStringList& lines) {
    QVector<ConfigIdEntry> entries;
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        if (line.startsWith('[') || line.endsWith(']'))
            continue;
        // abc=Demo becomes "abc = Demo", which gives the key "abc " and the caption " Demo".
        line.replace('=', QStringLiteral(" = "));
        const qsizetype at = line.indexOf('=');
        if (at < 0)
            continue;
        entries.append({line.mid(at + 1), line.left(at)});
    }
    return entries;
}

QString CaptionWithRelease(const QString& caption, const QString& release) {
    const QString s = caption.trimmed();
    const qsizetype p = s.indexOf('[');
    if (settings::IsBlank(release))
        return p >= 0 ? s.left(p).trimmed() : caption;
    // An old release is replaced, not added to: "Shop [1.0]" with 2.0 gives "Shop [2.0]".
    const QString name = p >= 0 ? s.left(p).trimmed() : s;
    return name + QStringLiteral(" [") + release + QLatin1Char(']');
}

} // namespace velmora::params
