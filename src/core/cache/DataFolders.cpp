#include "DataFolders.h"

#include "core/cache/CacheNames.h"
#include "core/catalogue/Generation.h"
#include "core/io/FileRead.h"
#include "core/text/TextDecoding.h"
#include "platform/OneCPlaces.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::cache {

namespace {

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Configuration files of the platform are small; a runaway file is cut short, and one that
// cannot be read (a named pipe in its place included) reads as empty.
QByteArray readHead(const QString& fileName) {
    return io::readFileHead(fileName, 1024 * 1024).bytes;
}

// The value of the last "location=" line of location.cfg, each line cut to 80 characters. A
// value that is not an absolute path is passed over: it would name a folder relative to
// whatever folder the program happens to run in, and clearing deletes inside the data folder.
// Nor can a value with a NUL character name a folder: the system would take its name only up to
// that character, often the root of the file system, and measure or clear another folder.
QString locationFromConfig(const QString& cfg) {
    QString value;
    for (const QString& raw : text::splitLines(text::decodeUtf8(readHead(cfg)))) {
        const QString line = raw.left(80).trimmed();
        const qsizetype at = line.indexOf(QLatin1String("location="));
        if (at < 0)
            continue;
        const QString candidate = line.mid(at + 9);
        if (QDir::isAbsolutePath(candidate) && !candidate.contains(QChar(u'\0')))
            value = candidate;
    }
    return value;
}

} // namespace

QString GetV8UserDataFolder(int v8Version, int typeCache) {
    const int generation = catalogue::NormalizeGeneration(v8Version);
    const QString folder = platform::onec::dataFolder(generation, typeCache == kRoamingCache);
    if (generation != 83)
        return folder;
    const QString cfg = folder + QStringLiteral("location.cfg");
    if (QFileInfo(folder).isDir() && QFileInfo(cfg).isFile()) {
        const QString value = locationFromConfig(cfg);
        if (!value.trimmed().isEmpty())
            return withSlash(value);
    }
    // A missing folder, or a location.cfg without a location: the platform's own default.
    return folder;
}

QString GetTemplatesFolder(int v8Version) {
    if (v8Version < 82)
        return PlatformRoot() + QStringLiteral("/1cv81/tmplts");
    const QString cfg = platform::onec::starterConfigFile();
    if (!QFileInfo(cfg).isFile())
        return {};
    QString value;
    for (const QString& raw : text::splitLines(text::decodeByBom(readHead(cfg)))) {
        const QString line = raw.trimmed();
        static const QLatin1String key("ConfigurationTemplatesLocation=");
        const qsizetype at = line.indexOf(key);
        if (at >= 0) {
            value = line.mid(at + key.size());
            break;
        }
    }
    if (value.isEmpty())
        value = platform::onec::dataFolder(82, true) + QStringLiteral("tmplts");
    return QFileInfo(value).isDir() ? value : QString();
}

QString GetCacheFolder(int v8Version, int typeCache, const QString& id) {
    if (!IsPlainCacheName(id))
        return {};
    return GetV8UserDataFolder(v8Version, typeCache) + id;
}

QString PlatformRoot() {
    return platform::onec::installRoots().constFirst();
}

} // namespace velmora::cache
