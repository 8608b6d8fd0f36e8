#pragma once

#include <QString>
#include <QStringList>

namespace velmora::updates {

// The update repository publishes for every configuration and platform generation a small text
// file "UpdInfo.txt" naming the newest release, the releases it installs over and its date.
// These are the rules that read it and compare its release with an infobase's version.

inline constexpr char kNoServerText[] =
    "Ошибка получения обновлений. Не удалось получить информацию с сервера обновлений!";
inline constexpr char kEmptyFileText[] = "Ошибка получения обновлений. Файл обновлений пуст!";
inline constexpr char kVersionFormatText[] = "Ошибка! Неправильный формат строки версии!";

// The part of text after the first character that is one of delimiters; the whole text when
// none occurs.
QString GetAfterDelimiter(const QString& text, const QString& delimiters);

// The repository's base address used by the next checks (stored trimmed).
void SetUpdateHost(const QString& host);
QString UpdateHost();

// host + trimmed configuration ID + "/" + platform code + "/UpdInfo.txt" (or "/news.htm").
// Nothing is put between host and ID: a host without a final "/" glues them together.
QString UpdateInfoAddress(const QString& host, const QString& configId, int v8Version);
QString NewsAddress(const QString& host, const QString& configId, int v8Version);

// The configuration ID as a part of a file name: only letters, digits, "-", "_" and "." are
// kept ("Accounting/20" gives "Accounting20"), so no ID can name a path of its own.
QString ConfigIdFilePart(const QString& configId);
// The folder of the local copies: settings folder + "Upd/".
QString UpdateFolder();
// UpdateFolder() + "UpdInfo_" + ConfigIdFilePart + ".txt" / "news_" + ... + ".htm".
QString UpdateInfoFileName(const QString& configId);
QString NewsFileName(const QString& configId);

// What one check tells. The four texts are empty when there is nothing to say.
struct UpdateInfo {
    bool found = false; // the repository names a release newer than the current version
    QString errorText;
    QString newVersion;
    QString updateDate;
    QString fromVersions;
};

// Reads the lines of an "UpdInfo.txt" and compares its release with currentVersion. No line at
// all gives kEmptyFileText; a server error page ("404 Not Found" on any other line) gives no
// comparison and no text.
UpdateInfo ReadUpdateInfo(const QStringList& lines, const QString& currentVersion);
// The same for the bytes of a downloaded file: a byte-order mark decides UTF-8 or UTF-16; without
// one, valid UTF-8 is read as UTF-8 and anything else as Windows-1251.
UpdateInfo ReadUpdateInfoBytes(const QByteArray& bytes, const QString& currentVersion);

enum class VersionOrder { Newer, NotNewer, BadFormat };
// Compares two versions of four whole numbers part by part. Parts are separated by "." and by
// blanks and control characters; a part is decimal digits with an optional sign ("-1" is a
// number below 0). Any other shape, or a part that is no such number, is BadFormat.
VersionOrder CompareVersions(const QString& repositoryVersion, const QString& currentVersion);

// The update dialog's warning: blank, shorter than 7 characters or not exactly three ".".
bool LooksMalformedVersion(const QString& version);

// The vendor's release pages: a setting of "default.ini" ([Default] ReleaseWebAddress) holds the
// site; the page of a country's configurations is site + "/rus/support/release/categ.jsp" +
// "?GroupID=" + group (88 Russia, 104 Kazakhstan, 97 Ukraine).
inline constexpr char kReleaseSiteKey[] = "ReleaseWebAddress";
inline constexpr char kDefaultReleaseSite[] = "http://users.v8.1c.ru";
enum ReleaseGroup : int { ReleasesRussia = 88, ReleasesKazakhstan = 104, ReleasesUkraine = 97 };
QString ReleasePageAddress(const QString& site, int groupId);

} // namespace velmora::updates
