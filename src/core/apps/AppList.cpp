#include "core/apps/AppList.h"

#include "core/settings/Blank.h"

#include <QUuid>

namespace velmora::apps {

QString CreateGuidString(bool compact) {
    QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    if (!compact)
        return guid;
    guid.remove(guid.indexOf(QLatin1Char('{')), 1);
    guid.remove(guid.indexOf(QLatin1Char('}')), 1);
    guid.remove(QLatin1Char('-'));
    return guid;
}

AppsFile::AppsFile(const QString& fileName) {
    ini_.setFileName(fileName);
}

void AppsFile::reload() {
    ini_.reload();
}

QVector<AppEntry> AppsFile::entries() const {
    QVector<AppEntry> list;
    const QStringList ids = ini_.sections();
    list.reserve(ids.size());
    for (const QString& id : ids)
        list.append({id, ini_.readString(id, key::AppName), ini_.readString(id, key::CommandLine),
                     ini_.readString(id, key::Arguments), ini_.readString(id, key::WorkFolder)});
    return list;
}

namespace {

// The file holds one value per line: a line break (or any other control character) in a value
// would end it early and could start a section of its own, so each becomes a blank.
QString oneLine(QString value) {
    for (QChar& c : value)
        if (c.unicode() < 32 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return value;
}

} // namespace

bool AppsFile::save(AppEntry& entry, QString* error) {
    const QString givenId = entry.id;
    if (settings::IsBlank(entry.id))
        entry.id = CreateGuidString(true);
    else
        entry.id = settings::TrimBlanks(entry.id).toString();
    entry.name = oneLine(entry.name);
    entry.commandLine = oneLine(entry.commandLine);
    entry.arguments = oneLine(entry.arguments);
    entry.workFolder = oneLine(entry.workFolder);
    ini_.writeString(entry.id, key::AppName, entry.name);
    ini_.writeString(entry.id, key::CommandLine, entry.commandLine);
    ini_.writeString(entry.id, key::Arguments, entry.arguments);
    ini_.writeString(entry.id, key::WorkFolder, entry.workFolder);
    if (write(error))
        return true;
    entry.id = givenId; // nothing was stored: a retry is still a new entry
    return false;
}

bool AppsFile::remove(const QString& id, QString* error) {
    ini_.eraseSection(id);
    return write(error);
}

bool AppsFile::write(QString* error) {
    QString reason;
    if (ini_.save(&reason))
        return true;
    // Memory goes back to what the file holds, so the failed change is not written later
    // together with another one.
    ini_.reload();
    if (error)
        *error = reason;
    return false;
}

} // namespace velmora::apps
