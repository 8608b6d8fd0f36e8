#include "InfobaseSettingsIndex.h"

#include "core/io/FileRead.h"
#include "core/text/TextDecoding.h"

namespace velmora::catalogue {

InfobaseSettingsIndex::InfobaseSettingsIndex(const QString& fileName) {
    // Only read here: a file that cannot be read shows no versions and dates, and the writers
    // refuse to overwrite it on their own.
    const io::FileText file = io::readTextFile(fileName);
    if (file.status != io::ReadStatus::Read)
        return;
    const QString& text = file.text;
    Values* current = nullptr;
    for (const QString& raw : text::splitLines(text)) {
        const QStringView line = QStringView(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.sliced(1, line.size() - 2).trimmed().toString().toLower();
            // A repeated section adds to the first one, as lookups find the first.
            current = &sections_[name];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq < 0)
            continue;
        const QStringView key = line.first(eq).trimmed();
        const QString value = line.sliced(eq + 1).trimmed().toString();
        if (!current->hasVersion &&
            key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            current->version = value;
            current->hasVersion = true;
        } else if (!current->hasLastRunDate &&
                   key.compare(QLatin1String("LastRunDate"), Qt::CaseInsensitive) == 0) {
            current->lastRunDate = value;
            current->hasLastRunDate = true;
        }
    }
}

QString InfobaseSettingsIndex::version(const QString& id) const {
    const auto it = sections_.constFind(id.toLower());
    return it == sections_.constEnd() ? QString() : it->version;
}

QString InfobaseSettingsIndex::lastRunDate(const QString& id) const {
    const auto it = sections_.constFind(id.toLower());
    return it == sections_.constEnd() ? QString() : it->lastRunDate;
}

} // namespace velmora::catalogue
