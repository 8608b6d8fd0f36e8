/*
 * Loads and saves the settings of one infobase, held in a section named by its ID in the settings
 * file of its generation. ReadInfobaseParams returns a positional list, and asks GetLastUserName
 * for a name from the platform's cache folder when the section has none. ReadInfobaseRecord and
 * WriteInfobaseRecord form a pair for editing: read, change fields, write. Both readers hand out
 * passwords in stored form, and only the writer turns clear text into that form.
 */
#include "core/params/InfobaseParams.h"

#include "core/cache/CacheNames.h"
#include "core/cache/DataFolders.h"
#include "core/ini/IniFile.h"
#include "core/io/FileRead.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/text/TextDecoding.h"

namespace velmora::params {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A password field: blank stays empty, anything else is trimmed and protected.
bool storedPassword(const QString& clear, QString* stored, QString* error) {
    stored->clear();
    if (settings::IsBlank(clear))
        return true;
    QString reason;
    *stored = ProtectPassword(clear.trimmed(), &reason);
    // ProtectPassword signals failure by an empty text. Blank input has already returned above, so
    // an empty result is treated as a failure.
    if (stored->isEmpty()) {
        if (error)
            *error = QStringLiteral("Не удалось защитить пароль: ") + reason;
        return false;
    }
    return true;
}

} // namespace

InfobaseParams ReadInfobaseParams(const QString& id, int v8Version, QString* error,
                                  bool storeLastUser) {
    ini::IniFile file(settings::GetSettingsFile(v8Version));
    // error is set on failure and never cleared, so a caller that tests it must pass in an empty
    // text.
    if (file.readFailed() && error)
        *error = file.readError();
    InfobaseParams p;
    // Position is the only key of this list, so the order of all the appends must match
    // InfobaseParam. These seven values fill indexes 0 to 6; one inserted here would shift every
    // later entry.
    p << boolText(file.readBool(id, "CheckUpdate")) << file.readString(id, "Version")
      << file.readString(id, "ConfigID") << file.readString(id, "V8Platform")
      << file.readString(id, "BackupPath") << file.readString(id, "BackupPrefix")
      << boolText(file.readBool(id, "SavePrompt"));

    QString userName = file.readString(id, "UserName");
    QString password;
    // A stored password belongs to the stored user name, so it is read only in the other branch
    // and never paired with a name from def.usr.
    if (settings::IsBlank(userName)) {
        const QString lastUser = GetLastUserName(id, v8Version);
        if (!settings::IsBlank(lastUser)) {
            // The section is changed only when a last user was found, the caller allows it and the
            // file was readable. A failed save does not stop the read: the name found is still
            // used below.
            if (storeLastUser && !file.readFailed()) {
                file.writeString(id, "UserName", lastUser);
                QString reason;
                if (!file.save(&reason) && error)
                    *error = QStringLiteral("Не удалось записать последнего пользователя "
                                            "информационной базы в файл %1: %2")
                                 .arg(file.fileName(), reason);
            }
            userName = lastUser;
        }
    } else {
        password = file.readString(id, "UserPassword");
    }
    p << userName << password;

    p << file.readString(id, "DataProcFile") << file.readString(id, "CommandLine")
      << boolText(file.readBool(id, "UseAppExe")) << file.readString(id, "AppExe");

    const QString configUser = file.readString(id, "ConfigUserName");
    // Without a configuration user the password entry is empty in the list, though the file keeps
    // its value.
    p << configUser
      << (settings::IsBlank(configUser) ? QString() : file.readString(id, "ConfigUserPassword"));

    p << boolText(file.readBool(id, "CheckRequire")) << boolText(file.readBool(id, "CheckLogin"))
      << boolText(file.readBool(id, "ConfigCheckLogin"));
    return p;
}

QString GetLastUserName(const QString& id, int v8Version) {
    // The ID comes from a list file: only a plain name may become a folder name.
    const QString folder = cache::GetCacheFolder(v8Version, cache::kRoamingCache, id);
    if (folder.isEmpty())
        return {};
    // Missing or unreadable (a named pipe included) both give no name, as the platform's own
    // files are not ours to report on.
    const io::FileBytes file = io::readFileHead(folder + QStringLiteral("/def.usr"), 4096);
    if (file.status != io::ReadStatus::Read)
        return {};
    // The mark is not skipped: it counts as one character of the first line.
    const QByteArray& bytes = file.bytes;
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    // The mark has to stay in the text because the length arithmetic below counts it: without it
    // {"user"} would have length 8 and lose its last letter.
    const QString text = (marked ? QString(QChar(0xFEFF)) : QString()) +
                         text::decodeUtf8(marked ? bytes.mid(3) : bytes);
    if (text.isEmpty())
        return {};
    // 80 UTF-16 units take at most 240 bytes of UTF-8, so the 4096 bytes read above cover them.
    // value(0) gives an empty text if there is no line at all.
    const QString line = text::splitLines(text).value(0).left(80);
    if (settings::IsBlank(line))
        return {};
    const QString s = line.trimmed();
    const int n = int(s.size());
    const int p = int(s.indexOf('{')) + 1; // 1-based, 0 when there is none
    const int start = p + 2;               // 1-based
    // Five characters surround the name: the mark, a brace and a quote before it, a quote and a
    // brace after it. For the mark followed by {"user"}, n is 9, p is 2, start is 4 and count is
    // 4, so mid(3, 4) gives user.
    const int count = n - 5;
    if (count <= 0 || start > n)
        return {};
    return s.mid(start - 1, count).trimmed();
}

InfobaseRecord ReadInfobaseRecord(const QString& id, int v8Version, QString* error) {
    const ini::IniFile file(settings::GetSettingsFile(v8Version));
    if (file.readFailed() && error)
        *error = file.readError();
    // A field added here needs its line in WriteInfobaseRecord too, and the reverse. The writer
    // stores the fields whether or not they were changed, so one that is not read here would be
    // saved as its default.
    InfobaseRecord r;
    r.checkUpdate = file.readBool(id, "CheckUpdate");
    r.version = file.readString(id, "Version");
    r.configId = file.readString(id, "ConfigID");
    r.v8Platform = file.readString(id, "V8Platform");
    r.backupPath = file.readString(id, "BackupPath");
    r.backupPrefix = file.readString(id, "BackupPrefix");
    r.checkRequire = file.readBool(id, "CheckRequire");
    r.checkLogin = file.readBool(id, "CheckLogin");
    r.configCheckLogin = file.readBool(id, "ConfigCheckLogin");
    r.userName = file.readString(id, "UserName");
    r.configUserName = file.readString(id, "ConfigUserName");
    r.dataProcFile = file.readString(id, "DataProcFile");
    r.commandLine = file.readString(id, "CommandLine");
    r.useAppExe = file.readBool(id, "UseAppExe");
    r.appExe = file.readString(id, "AppExe");
    r.storedUserPassword = file.readString(id, "UserPassword");
    r.storedConfigUserPassword = file.readString(id, "ConfigUserPassword");
    // With both flags set, a record that is read and written back leaves the passwords alone. Code
    // that puts a new clear password into the record must clear the matching flag, or the writer
    // ignores it.
    r.keepUserPassword = r.keepConfigUserPassword = true;
    return r;
}

bool WriteInfobaseRecord(const QString& id, int v8Version, const InfobaseRecord& r,
                         QString* error) {
    QString userPassword, configPassword;
    // Sealing comes before the file is loaded, so a failure has nothing to undo. A blank new
    // password is no failure: it stays empty and clears the stored value.
    if ((!r.keepUserPassword && !storedPassword(r.userPassword, &userPassword, error)) ||
        (!r.keepConfigUserPassword &&
         !storedPassword(r.configUserPassword, &configPassword, error)))
        return false;
    ini::IniFile file(settings::GetSettingsFile(v8Version));
    // Kept values come from the file as it is now, not from the stored fields of the record, so a
    // password changed since the record was read is not put back.
    if (r.keepUserPassword)
        userPassword = file.readString(id, "UserPassword");
    if (r.keepConfigUserPassword)
        configPassword = file.readString(id, "ConfigUserPassword");
    // An unreadable file is not written: save() refuses and error tells why.
    file.writeBool(id, "CheckUpdate", r.checkUpdate);
    file.writeString(id, "Version", r.version);
    file.writeString(id, "ConfigID", r.configId);
    file.writeString(id, "V8Platform", r.v8Platform);
    file.writeString(id, "BackupPath", r.backupPath);
    file.writeString(id, "BackupPrefix", r.backupPrefix);
    file.writeBool(id, "CheckRequire", r.checkRequire);
    file.writeBool(id, "CheckLogin", r.checkLogin);
    file.writeBool(id, "ConfigCheckLogin", r.configCheckLogin);
    file.writeString(id, "UserName", r.userName);
    file.writeString(id, "ConfigUserName", r.configUserName);
    file.writeString(id, "UserPassword", userPassword);
    file.writeString(id, "ConfigUserPassword", configPassword);
    file.writeString(id, "DataProcFile", r.dataProcFile);
    file.writeString(id, "CommandLine", r.commandLine);
    file.writeBool(id, "UseAppExe", r.useAppExe);
    file.writeString(id, "AppExe", r.appExe);
    return file.save(error);
}

} // namespace velmora::params
