#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace velmora::backup {

// The backup catalogue: one file in a folder that receives archives, listing every save and
// unload made into that folder, good or not. It is what rotation trusts (a file it does not list
// is never removed) and what "which infobases have no good copy" is answered from.

// How one save ended as the catalogue keeps it.
enum class ArchiveOutcome {
    Saved,     // the file is complete (and, when verified, read back)
    Failed,    // nothing usable was written
    Cancelled, // stopped by the user or a signal; nothing was kept
    Damaged,   // written, but reading it back failed: moved into kDamagedFolder
};

QString OutcomeWord(ArchiveOutcome outcome); // "saved", "failed", "cancelled", "damaged"
// The Russian word for people: "сохранено", "не сохранено", "прервано", "повреждено".
QString OutcomeText(ArchiveOutcome outcome);

struct CatalogueEntry {
    QString file;    // the name inside the catalogue's folder ("arc83_….zip",
                     // "Повреждённые/arc83_….zip" for a damaged archive)
    QString id;      // the infobase's ID
    QString caption; // the infobase's name in its tree
    QString kind;    // "ZIP", "DT" or "CF"
    int generation = 0;
    QDateTime started; // local time, to the second
    QDateTime ended;
    qint64 size = -1; // bytes of the file; -1 when unknown or there is none
    bool hasCrc = false;
    quint32 crc = 0; // CRC-32 of the saved database file (ZIP)
    ArchiveOutcome outcome = ArchiveOutcome::Failed;
    bool verified = false; // read back and its CRC-32 checked
    QString reason;        // why it failed, in Russian; empty when saved

    bool good() const { return outcome == ArchiveOutcome::Saved; }
};

// The file and its lock in a folder.
inline constexpr const char* kCatalogueName = "velmora-backups.json";
inline constexpr const char* kCatalogueLockName = ".velmora-backups.lock";
// The subfolder where archives that failed their check are kept apart.
inline constexpr const char* kDamagedFolder = "Повреждённые";

QString CatalogueFile(const QString& folder);

struct CatalogueRead {
    enum State { Missing, Read, Broken, Newer, Unreadable };
    State state = Missing;
    QVector<CatalogueEntry> entries; // in the order they were recorded
    QString error;                   // Broken, Newer, Unreadable: why, in Russian
};

// Reads the catalogue of a folder without changing anything. A file that is no catalogue (cut
// short, edited by hand, another program's) is Broken; one written by a newer program is Newer.
CatalogueRead ReadCatalogue(const QString& folder);

// The catalogue's text for a list of entries; ParseCatalogue reads it back.
QByteArray CatalogueText(const QVector<CatalogueEntry>& entries);
CatalogueRead ParseCatalogue(const QByteArray& bytes);

// Changes the catalogue of a folder under its lock: reads it, lets change edit the entries,
// writes it whole through a temporary file renamed over the old one (flushed to disk first), so
// the file is complete at every moment. A Broken catalogue is first moved aside under a name of
// its own ("velmora-backups.json.broken-<time>") and a new one started; a Newer one is left as
// it is and nothing is written. Returns false when nothing could be written. notes receives, in
// Russian, whatever the user must hear of (the broken file and where it went, a failure).
bool UpdateCatalogue(const QString& folder,
                     const std::function<void(QVector<CatalogueEntry>&)>& change,
                     QStringList* notes);

// Adds the entry of a finished save. When it is good, an earlier entry of the same file name is
// dropped: that file has just been replaced by this save (a second save within the same minute).
// A failed save leaves the earlier file, and so its entry, as they were.
void AddEntry(QVector<CatalogueEntry>& entries, const CatalogueEntry& entry);

// Records one finished save in the catalogue of folder; notes as UpdateCatalogue.
bool RecordInCatalogue(const QString& folder, const CatalogueEntry& entry, QStringList* notes);

// Rotation of one infobase's archives of one kind, keeping the newest `keep` good ones.
struct RotationPlan {
    QStringList remove;       // files (names inside the folder) to delete, oldest first
    QVector<int> dropEntries; // indexes of entries that go from the catalogue
};
// Which files rotation removes: the good archives of that infobase and kind beyond the newest
// keep, except any file a kept entry still names. Failed and cancelled entries older than the
// oldest kept archive leave the catalogue; damaged archives are never removed. keep < 1 removes
// nothing.
RotationPlan PlanRotation(const QVector<CatalogueEntry>& entries, const QString& id,
                          const QString& kind, int keep);

struct RotationResult {
    QStringList removed;  // files deleted
    QStringList problems; // files that could not be deleted, with the reason (they stay listed)
};
// Carries out the plan under the catalogue's lock: deletes only regular files in the folder
// itself that the catalogue lists, and drops their entries.
RotationResult RotateArchives(const QString& folder, const QString& id, const QString& kind,
                              int keep, QStringList* notes);

// The folders whose catalogues this user's saves have written, as the settings folder's
// "BackupCatalogues.txt" remembers them (one absolute folder a line).
QStringList KnownCatalogueFolders();
void RememberCatalogueFolder(const QString& folder);

} // namespace velmora::backup
