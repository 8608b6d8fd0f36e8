#include "core/updates/UpdateInfo.h"

#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/text/TextDecoding.h"

#include <QVector>

namespace velmora::updates {

namespace {

QString& hostStore() {
    static QString host;
    return host;
}

bool isLow(QChar c) {
    return c.unicode() <= 32;
}

// Trims every character with a code of 32 or less from both ends.
QString trimLow(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLow(text[begin]))
        ++begin;
    while (end > begin && isLow(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QStringList versionParts(const QString& version) {
    QStringList parts;
    QString part;
    for (QChar c : version) {
        if (c == '.' || isLow(c)) {
            if (!part.isEmpty())
                parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

bool isDecimal(const QString& part) {
    if (part.isEmpty())
        return false;
    for (QChar c : part)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Compares two decimal numbers of any length: -1, 0 or 1.
int compareDecimal(QString a, QString b) {
    while (a.size() > 1 && a.startsWith('0'))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith('0'))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

QString repositoryFile(const QString& host, const QString& configId, int v8Version,
                       const char* name) {
    return host + configId.trimmed() + '/' + QString::number(v8Version) + '/' + QLatin1String(name);
}

} // namespace

QString GetAfterDelimiter(const QString& text, const QString& delimiters) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (delimiters.contains(text[i]))
            return text.mid(i + 1);
    return text;
}

void SetUpdateHost(const QString& host) {
    hostStore() = host.trimmed();
}

QString UpdateHost() {
    return hostStore();
}

QString UpdateInfoAddress(const QString& host, const QString& configId, int v8Version) {
    return repositoryFile(host, configId, v8Version, "UpdInfo.txt");
}

QString NewsAddress(const QString& host, const QString& configId, int v8Version) {
    return repositoryFile(host, configId, v8Version, "news.htm");
}

QString ConfigIdFilePart(const QString& configId) {
    QString part;
    for (QChar c : configId)
        if (c.isLetterOrNumber() || c == '-' || c == '_' || c == '.')
            part += c;
    // Long enough for any real ID, short enough for any file system.
    return part.left(128);
}

QString UpdateFolder() {
    return settings::GetSettingsFolder() + QStringLiteral("Upd/");
}

QString UpdateInfoFileName(const QString& configId) {
    return UpdateFolder() + QStringLiteral("UpdInfo_") + ConfigIdFilePart(configId) +
           QStringLiteral(".txt");
}

QString NewsFileName(const QString& configId) {
    return UpdateFolder() + QStringLiteral("news_") + ConfigIdFilePart(configId) +
           QStringLiteral(".htm");
}

VersionOrder CompareVersions(const QString& repositoryVersion, const QString& currentVersion) {
    const QStringList repository = versionParts(repositoryVersion);
    const QStringList current = versionParts(currentVersion);
    if (repository.size() != 4 || current.size() != 4)
        return VersionOrder::BadFormat;
    for (int i = 0; i < 4; ++i)
        if (!isDecimal(repository[i]) || !isDecimal(current[i]))
            return VersionOrder::BadFormat;
    for (int i = 0; i < 4; ++i) {
        const int order = compareDecimal(repository[i], current[i]);
        if (order != 0)
            return order > 0 ? VersionOrder::Newer : VersionOrder::NotNewer;
    }
    return VersionOrder::NotNewer;
}

UpdateInfo ReadUpdateInfo(const QStringList& lines, const QString& currentVersion) {
    UpdateInfo info;
    if (lines.isEmpty()) {
        info.errorText = QString::fromUtf8(kEmptyFileText);
    } else {
        bool errorPage = false;
        for (const QString& raw : lines) {
            const QString line = trimLow(raw);
            const QString value = GetAfterDelimiter(line, QStringLiteral("="));
            if (line.startsWith(QLatin1String("Version")))
                info.newVersion = value;
            else if (line.startsWith(QLatin1String("FromVersions")))
                info.fromVersions = value;
            else if (line.startsWith(QLatin1String("UpdateDate")))
                info.updateDate = value;
            else if (raw.contains(QLatin1String("404 Not Found")))
                errorPage = true;
        }
        const QString current = trimLow(currentVersion);
        if (!errorPage && !settings::IsBlank(info.newVersion) &&
            !settings::IsBlank(currentVersion) && current != info.newVersion) {
            switch (CompareVersions(info.newVersion, current)) {
            case VersionOrder::Newer:
                info.found = true;
                break;
            case VersionOrder::NotNewer:
                break;
            case VersionOrder::BadFormat:
                info.errorText = QString::fromUtf8(kVersionFormatText);
                break;
            }
        }
    }
    if (info.fromVersions.startsWith(';'))
        info.fromVersions.remove(0, 1);
    if (info.fromVersions.endsWith(';'))
        info.fromVersions.chop(1);
    return info;
}

UpdateInfo ReadUpdateInfoBytes(const QByteArray& bytes, const QString& currentVersion) {
    return ReadUpdateInfo(text::splitLines(text::decodeByBom(bytes)), currentVersion);
}

QString ReleasePageAddress(const QString& site, int groupId) {
    QString base = site.trimmed();
    if (base.isEmpty())
        base = QString::fromUtf8(kDefaultReleaseSite);
    while (base.endsWith('/'))
        base.chop(1);
    return base + QStringLiteral("/rus/support/release/categ.jsp?GroupID=") +
           QString::number(groupId);
}

bool LooksMalformedVersion(const QString& version) {
    return settings::IsBlank(version) || version.size() < 7 || version.count('.') != 3;
}

} // namespace velmora::updates
