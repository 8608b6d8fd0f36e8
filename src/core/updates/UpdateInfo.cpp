/*
 * Builds repository addresses and local file names from a configuration ID, and decides from a
 * downloaded update file whether it offers a newer version. The bytes are decoded and split into
 * lines, ReadUpdateInfo collects the known fields from them, and CompareVersions sets the version
 * found against the current one. The host is the only shared state: SetUpdateHost stores it and
 * UpdateHost returns it, while the address functions take the host as an argument.
 */
#include "core/updates/UpdateInfo.h"

#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/text/TextDecoding.h"

#include <QVector>

#include <algorithm>
#include <utility>

namespace velmora::updates {

namespace {

// Created on first use, so it does not depend on the order in which static objects are
// initialized.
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

// Dots and characters up to code 32 both separate, and empty parts are dropped: "3..0. 1" gives
// "3", "0" and "1".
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

// A whole number as the platform's own conversion takes it: an optional sign, then decimal digits
// ("-1" and "+7" are numbers, "1a" and "-" are not).
bool isInteger(const QString& part) {
    const qsizetype start = part.startsWith('-') || part.startsWith('+') ? 1 : 0;
    // Refuses an empty part and a lone sign, which have no digit for the loop to test.
    if (part.size() <= start)
        return false;
    for (qsizetype i = start; i < part.size(); ++i)
        if (part[i] < '0' || part[i] > '9')
            return false;
    return true;
}

// Compares two non-negative decimal numbers of any length: -1, 0 or 1.
int compareDigits(QString a, QString b) {
    // Keeps the last digit, so "000" becomes "0" and not an empty text.
    while (a.size() > 1 && a.startsWith('0'))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith('0'))
        b.remove(0, 1);
    // Without leading zeros the longer number is the larger one: "10" beats "9" by length. At
    // equal length, text order is numeric order, so no conversion is needed that could overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

// Compares two whole numbers (isInteger) of any length: -1, 0 or 1. "-0" equals "0".
int compareInteger(const QString& a, const QString& b) {
    const auto split = [](const QString& n) {
        const bool negative = n.startsWith('-');
        QString digits = n.startsWith('-') || n.startsWith('+') ? n.mid(1) : n;
        const bool zero =
            std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == '0'; });
        // A zero loses its sign here; otherwise "-0" would count as negative and come out smaller
        // than "0".
        return std::make_pair(negative && !zero, digits);
    };
    const auto [negativeA, digitsA] = split(a);
    const auto [negativeB, digitsB] = split(b);
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    const int order = compareDigits(digitsA, digitsB);
    // Among negative numbers the larger magnitude is the smaller value: for "-5" and "-3" the
    // digits compare as 1 and the result is -1.
    return negativeA ? -order : order;
}

QString repositoryFile(const QString& host, const QString& configId, int v8Version,
                       const char* name) {
    // No slash is added after the host, so the host must end with its own. Host "h/", ID "abc" and
    // version 83 give "h/abc/83/" plus the name.
    return host + configId.trimmed() + '/' + QString::number(v8Version) + '/' + QLatin1String(name);
}

} // namespace

// Each character of delimiters counts as a delimiter by itself, and the first match cuts: "a=b=c"
// with "=" gives "b=c". Text without a delimiter comes back whole.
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

// Slashes, spaces and other characters outside the set are dropped, so the result is a single name
// part: "a/b c" becomes "abc". Letters of any alphabet are kept.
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
    // All parts are checked before any is compared, so a bad last part gives BadFormat even when
    // the first parts already differ.
    for (int i = 0; i < 4; ++i)
        if (!isInteger(repository[i]) || !isInteger(current[i]))
            return VersionOrder::BadFormat;
    for (int i = 0; i < 4; ++i) {
        const int order = compareInteger(repository[i], current[i]);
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
            // Keys are matched at the start of the trimmed line, so "FromVersions" is not taken
            // for "Version". If a key occurs twice, the later line wins.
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
        // Identical texts skip the comparison, so equal versions that do not have four parts raise
        // no format error. An error page or a blank version leaves found false with no error text.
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
    // A file without a byte-order mark is in the ANSI code page unless it is valid UTF-8.
    return ReadUpdateInfo(text::splitLines(text::decodeByBomOrWindows1251(bytes)), currentVersion);
}

QString ReleasePageAddress(const QString& site, int groupId) {
    QString base = site.trimmed();
    if (base.isEmpty())
        base = QString::fromUtf8(kDefaultReleaseSite);
    // The path added below begins with a slash, so trailing ones are removed to avoid doubling it.
    while (base.endsWith('/'))
        base.chop(1);
    return base + QStringLiteral("/rus/support/release/categ.jsp?GroupID=") +
           QString::number(groupId);
}

bool LooksMalformedVersion(const QString& version) {
    return settings::IsBlank(version) || version.size() < 7 || version.count('.') != 3;
}

} // namespace velmora::updates
