#pragma once

#include <QString>
#include <QStringList>

namespace velmora::params {

// The 18 values kept for one infobase, in this fixed order. Booleans are "true"/"false";
// passwords are in stored form (turn them back with UnprotectPassword just before use).
using InfobaseParams = QStringList;

enum InfobaseParam : int {
    PCheckUpdate = 0,
    PVersion = 1,
    PConfigID = 2,
    PV8Platform = 3,
    PBackupPath = 4,
    PBackupPrefix = 5,
    PSavePrompt = 6,
    PUserName = 7,
    PUserPassword = 8,
    PDataProcFile = 9,
    PCommandLine = 10,
    PUseAppExe = 11,
    PAppExe = 12,
    PConfigUserName = 13,
    PConfigUserPassword = 14,
    PCheckRequire = 15,
    PCheckLogin = 16,
    PConfigCheckLogin = 17,
    InfobaseParamCount = 18,
};

// Reads the record of the infobase from the generation's file ("ibases81.ini" family). Missing
// file, section or key give defaults. When UserName is blank, the last user of the infobase (from
// the platform's "def.usr") becomes the user name entry, is written back as UserName at once, and
// the password entry stays empty. A failure of that write is put into error (when given); the
// list is complete all the same. With storeLastUser false nothing is written (previews).
// A file that exists but cannot be read gives the defaults of every entry, its reason in error,
// and is never written (the last user is not stored then).
InfobaseParams ReadInfobaseParams(const QString& id, int v8Version, QString* error = nullptr,
                                  bool storeLastUser = true);

// The name of the user who last entered the infobase, from the first line of the platform's
// "def.usr" (at most 80 characters of it examined), or empty. The ID names a folder only when it
// is a plain name (cache::IsPlainCacheName); any other ID gives empty without touching the disk.
QString GetLastUserName(const QString& id, int v8Version);

// What the parameters dialog saves for one infobase. Passwords are clear text here; they are
// stored protected. A password marked kept is not taken from the record: the value the file
// holds is written back unchanged, so a password that cannot be opened here is never lost.
struct InfobaseRecord {
    bool checkUpdate = false;
    QString version;
    QString configId;
    QString v8Platform;
    QString backupPath;
    QString backupPrefix;
    bool checkRequire = false;
    bool checkLogin = false;
    bool configCheckLogin = false;
    QString userName;
    QString configUserName;
    QString userPassword;
    QString configUserPassword;
    QString dataProcFile;
    QString commandLine;
    bool useAppExe = false;
    QString appExe;
    bool keepUserPassword = false;
    bool keepConfigUserPassword = false;
    // The passwords as the file holds them (stored form), filled by ReadInfobaseRecord.
    QString storedUserPassword;
    QString storedConfigUserPassword;
};

// The record as the file holds it, for editing: every key of the writer read as stored (the
// last-user rule does not apply), the passwords in storedUserPassword and
// storedConfigUserPassword and marked kept. A file that cannot be read gives the defaults and
// its reason in error.
InfobaseRecord ReadInfobaseRecord(const QString& id, int v8Version, QString* error = nullptr);

// Writes the record into the generation's file, keeping SavePrompt, LastRunDate, Favorites and
// FavoritesName of the section. Returns false with a reason when a password cannot be protected
// (nothing is written then) or the file cannot be written.
bool WriteInfobaseRecord(const QString& id, int v8Version, const InfobaseRecord& record,
                         QString* error = nullptr);

} // namespace velmora::params
