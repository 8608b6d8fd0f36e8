#pragma once

#include "core/ini/IniFile.h"

#include <QString>
#include <QVector>

namespace velmora::apps {

// Keys of a section of "apps.ini"; the section name is the entry's ID.
namespace key {
inline const QString AppName = QStringLiteral("AppName");
inline const QString CommandLine = QStringLiteral("CommandLine");
inline const QString Arguments = QStringLiteral("Arguments");
inline const QString WorkFolder = QStringLiteral("WorkFolder");
} // namespace key

// A new GUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, or, when compact, the same
// without the first "{", the first "}" and every "-" (32 hexadecimal digits).
QString CreateGuidString(bool compact);

// One program of the application list.
struct AppEntry {
    QString id; // the section name
    QString name;
    QString commandLine;
    QString arguments;
    QString workFolder;
};

// "apps.ini": one section per entry, in file order. The file is read whole and written whole
// after every change, through the settings files' one reader and atomic writer; a file that
// exists but could not be read is never written over.
class AppsFile {
public:
    explicit AppsFile(const QString& fileName = {});

    QString fileName() const { return ini_.fileName(); }
    // Reads the file again; a missing file is an empty list.
    void reload();
    // Why the last reload failed (empty when the file was read or is missing).
    QString readError() const { return ini_.readError(); }

    // The entries in file order.
    QVector<AppEntry> entries() const;

    // Writes the entry's four values (a line break in one becomes a blank) under its ID; a blank
    // ID gets a new compact GUID, returned in entry.id. The file is written back. When that
    // fails: false with the reason in error, the change is dropped from memory as well and
    // entry.id is as it was given, so a retry stores the entry once.
    bool save(AppEntry& entry, QString* error = nullptr);
    // Removes the entry's whole section and writes the file back (on failure as above).
    bool remove(const QString& id, QString* error = nullptr);

private:
    bool write(QString* error);

    ini::IniFile ini_;
};

} // namespace velmora::apps
