/*
 * Keeps a JSON list of the archives in a backup folder and deletes old archives by what that list
 * says. Changes go through UpdateCatalogue, which locks the folder's catalogue, reads and checks
 * it, passes the entries to a callback and writes them back whole; recording a save and rotating
 * archives are two such callbacks. PlanRotation decides from the entries alone, and RotateArchives
 * then touches the files. A text file in the settings folder remembers which folders have had a
 * save recorded.
 */
#include "core/backup/BackupCatalogue.h"

#include "core/Clock.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileRead.h"
#include "core/settings/SettingsLocation.h"
#include "platform/FileAccess.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace velmora::backup {

namespace {

// ParseCatalogue demands exactly this string, so changing it would turn existing catalogues into
// Broken ones.
const QString kFormat = QStringLiteral("velmora-backups");
// A file with a higher number is left alone as Newer, while a lower one is read like the current
// one. Raising the number therefore shuts out programs that know only the old one.
constexpr int kVersion = 1;
// Another program changes the catalogue for milliseconds; waiting longer means it hangs.
constexpr int kLockWaitMs = 10000;

// The words are stored in catalogues and must not change; the texts are only shown. An outcome
// without a row here would be written as an empty word, which readEntry refuses.
const struct {
    ArchiveOutcome outcome;
    const char* word;
    const char* text;
} kOutcomes[] = {
    {ArchiveOutcome::Saved, "saved", "сохранено"},
    {ArchiveOutcome::Failed, "failed", "не сохранено"},
    {ArchiveOutcome::Cancelled, "cancelled", "прервано"},
    {ArchiveOutcome::Damaged, "damaged", "повреждено"},
};

// The comparison is exact, including case; for an unknown word the target keeps its value.
bool outcomeFromWord(const QString& word, ArchiveOutcome* outcome) {
    for (const auto& o : kOutcomes)
        if (word == QLatin1String(o.word)) {
            *outcome = o.outcome;
            return true;
        }
    return false;
}

// An invalid time becomes an empty string. readEntry refuses an entry without a valid end, so an
// entry has to have its end set before it is recorded.
QString timeText(const QDateTime& when) {
    if (!when.isValid())
        return {};
    // The offset is written out, so the file means the same after a change of time zone.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

// A file the catalogue may name: a plain name in the folder, or one in the damaged folder.
bool plainEntryName(const QString& file) {
    QString name = file;
    const QString damaged = QString::fromUtf8(kDamagedFolder) + '/';
    if (name.startsWith(damaged))
        name = name.mid(damaged.size());
    // The name is later joined to the folder and may be deleted, so it must not lead out of it.
    // "Повреждённые/a.zip" passes because the prefix was cut off above; "../a.zip" and "x/a.zip"
    // are refused for their slash.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains(QChar(0));
}

// The checksum and the reason are written only when there is one, and the missing key is what
// tells the reader so. The checksum is padded to eight hex digits: 255 is stored as 000000ff.
QJsonObject entryObject(const CatalogueEntry& e) {
    QJsonObject o;
    o["file"] = e.file;
    o["id"] = e.id;
    o["caption"] = e.caption;
    o["kind"] = e.kind;
    o["generation"] = e.generation;
    o["started"] = timeText(e.started);
    o["ended"] = timeText(e.ended);
    // JSON numbers are doubles, which hold whole byte counts exactly up to 2^53.
    o["size"] = double(e.size);
    if (e.hasCrc)
        o["crc32"] = QStringLiteral("%1").arg(e.crc, 8, 16, QChar('0'));
    o["outcome"] = OutcomeWord(e.outcome);
    o["verified"] = e.verified;
    if (!e.reason.isEmpty())
        o["reason"] = e.reason;
    return o;
}

// The file, id, kind, outcome and end are required; other missing values fall back to empty, 0,
// false or a size of -1. On false the entry may be half filled and has to be thrown away.
bool readEntry(const QJsonValue& value, CatalogueEntry* e) {
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    if (!o["file"].isString() || !o["id"].isString() || !o["kind"].isString() ||
        !o["outcome"].isString())
        return false;
    e->file = o["file"].toString();
    e->id = o["id"].toString();
    e->caption = o["caption"].toString();
    e->kind = o["kind"].toString();
    e->generation = o["generation"].toInt();
    e->started = QDateTime::fromString(o["started"].toString(), Qt::ISODate).toLocalTime();
    e->ended = QDateTime::fromString(o["ended"].toString(), Qt::ISODate).toLocalTime();
    e->size = o["size"].isDouble() ? qint64(o["size"].toDouble()) : -1;
    // A missing checksum is allowed, but one that is present and not hexadecimal makes the whole
    // entry damaged.
    if (o.contains("crc32")) {
        bool ok = false;
        e->crc = o["crc32"].toString().toUInt(&ok, 16);
        if (!ok)
            return false;
        e->hasCrc = true;
    }
    e->verified = o["verified"].toBool();
    e->reason = o["reason"].toString();
    // The end has to be valid because PlanRotation orders archives by it and compares failed saves
    // against it.
    return plainEntryName(e->file) && !e->id.isEmpty() &&
           outcomeFromWord(o["outcome"].toString(), &e->outcome) && e->ended.isValid();
}

// A name beside the catalogue that no file has yet, for keeping a broken catalogue.
QString asideName(const QString& file) {
    const QString base =
        file + QStringLiteral(".broken-") + currentDateTime().toString("yyyyMMdd-HHmmss");
    QString name = base;
    // The link test is needed because exists() follows links and is false for one whose target is
    // gone. The names tried are the base, then base-2, base-3 and so on.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + '-' + QString::number(n);
    return name;
}

// Cleaning removes doubled separators and dot parts, so different spellings of a path compare
// equal in the remembered list.
QString shownFolder(const QString& folder) {
    return QDir::cleanPath(folder);
}

} // namespace

QString OutcomeWord(ArchiveOutcome outcome) {
    for (const auto& o : kOutcomes)
        if (o.outcome == outcome)
            return QString::fromLatin1(o.word);
    return {};
}

QString OutcomeText(ArchiveOutcome outcome) {
    for (const auto& o : kOutcomes)
        if (o.outcome == outcome)
            return QString::fromUtf8(o.text);
    return {};
}

QString CatalogueFile(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kCatalogueName));
}

// The array keeps the order of the entries, which PlanRotation uses to tell the later of two saves
// with the same end.
QByteArray CatalogueText(const QVector<CatalogueEntry>& entries) {
    QJsonArray list;
    for (const CatalogueEntry& e : entries)
        list.append(entryObject(e));
    QJsonObject root;
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["archives"] = list;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

CatalogueRead ParseCatalogue(const QByteArray& bytes) {
    CatalogueRead r;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // Broken is set beforehand, so the early returns below need to add only their error text; Read
    // is set once the last entry has passed.
    r.state = CatalogueRead::Broken;
    if (doc.isNull()) {
        r.error = QStringLiteral("файл не читается как каталог копий (ошибка на позиции %1)")
                      .arg(parseError.offset);
        return r;
    }
    const QJsonObject root = doc.object();
    // For a document that is an array, object() gives an empty object, so the lookups here are
    // harmless.
    if (!doc.isObject() || root["format"].toString() != kFormat || !root["version"].isDouble()) {
        r.error = QStringLiteral("файл не является каталогом копий Velmora");
        return r;
    }
    // Tested before the list itself, so that a newer layout is reported as Newer. As Broken it
    // would be moved aside by UpdateCatalogue.
    if (root["version"].toInt() > kVersion) {
        r.state = CatalogueRead::Newer;
        r.error = QStringLiteral("каталог записан более новой версией программы");
        return r;
    }
    if (!root["archives"].isArray()) {
        r.error = QStringLiteral("в каталоге нет списка архивов");
        return r;
    }
    const QJsonArray list = root["archives"].toArray();
    for (int i = 0; i < list.size(); ++i) {
        CatalogueEntry e;
        // One damaged entry rejects the catalogue, and the entries read so far are dropped so that
        // no caller works from half a list. The number in the message counts from 1.
        if (!readEntry(list[i], &e)) {
            r.entries.clear();
            r.error = QStringLiteral("запись %1 каталога повреждена").arg(i + 1);
            return r;
        }
        r.entries << e;
    }
    r.state = CatalogueRead::Read;
    return r;
}

// Takes no lock: the file is replaced whole by a rename, so a reader gets either the old or the
// new text. A missing file is no error and gives the default state with no entries.
CatalogueRead ReadCatalogue(const QString& folder) {
    const io::FileBytes file = io::readFile(CatalogueFile(folder));
    CatalogueRead r;
    switch (file.status) {
    case io::ReadStatus::Missing:
        return r;
    case io::ReadStatus::Unreadable:
        r.state = CatalogueRead::Unreadable;
        r.error = file.error;
        return r;
    case io::ReadStatus::Read:
        break;
    }
    return ParseCatalogue(file.bytes);
}

bool UpdateCatalogue(const QString& folder,
                     const std::function<void(QVector<CatalogueEntry>&)>& change,
                     QStringList* notes) {
    const QString file = CatalogueFile(folder);
    const auto note = [&](const QString& text) {
        if (notes)
            *notes << text;
    };
    // The lock has its own file because the catalogue is itself renamed and replaced. It is taken
    // before the read; otherwise an entry written by another program between the read and the
    // write would be lost.
    platform::FileLock lock;
    if (!lock.lock(QDir(folder).filePath(QString::fromLatin1(kCatalogueLockName)), kLockWaitMs)) {
        note(QStringLiteral("Каталог копий %1 не записан: %2.")
                 .arg(file, platform::systemErrorText(lock.errorCode())));
        return false;
    }
    CatalogueRead read = ReadCatalogue(folder);
    switch (read.state) {
    case CatalogueRead::Missing:
    case CatalogueRead::Read:
        break;
    case CatalogueRead::Broken: {
        // The broken file is kept for whoever wants to look at it; a new catalogue starts.
        const QString aside = asideName(file);
        // QFile::rename does not overwrite an existing file. When it fails, nothing is written,
        // since writing would destroy the only copy of the broken catalogue.
        if (!QFile::rename(file, aside)) {
            note(QStringLiteral("Каталог копий %1 повреждён (%2) и не может быть отложен; "
                                "запись не сделана.")
                     .arg(file, read.error));
            return false;
        }
        note(QStringLiteral("Каталог копий %1 повреждён (%2). Он сохранён как %3, начат новый "
                            "каталог; архивы из старого каталога не удаляются при ротации.")
                 .arg(file, read.error, aside));
        read.entries.clear();
        break;
    }
    // The entries of such a file are not known here, so writing a new list over it would lose
    // them.
    case CatalogueRead::Newer:
    case CatalogueRead::Unreadable:
        note(QStringLiteral("Каталог копий %1 не записан: %2.").arg(file, read.error));
        return false;
    }
    // Reached only with the lock held and a usable list, so the callback does not run at all when
    // an earlier step failed.
    change(read.entries);
    QString error;
    // A failure here does not undo what the callback did outside the entries. After a rotation the
    // files are gone but still listed; the next rotation finds them missing and drops their
    // entries.
    if (!io::writeFileAtomically(file, CatalogueText(read.entries), &error)) {
        note(QStringLiteral("Каталог копий %1 не записан: %2.").arg(file, error));
        return false;
    }
    return true;
}

void AddEntry(QVector<CatalogueEntry>& entries, const CatalogueEntry& entry) {
    // A save that failed left any earlier file of that name as it was, and its entry with it.
    if (entry.good())
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const CatalogueEntry& e) { return e.file == entry.file; }),
                      entries.end());
    // A replacement also goes to the end, so the list stays in the order of recording.
    entries << entry;
}

bool RecordInCatalogue(const QString& folder, const CatalogueEntry& entry, QStringList* notes) {
    const bool ok = UpdateCatalogue(
        folder, [&](QVector<CatalogueEntry>& entries) { AddEntry(entries, entry); }, notes);
    // The folder is remembered only once its catalogue is written. The result speaks of the
    // catalogue alone, as a failure to remember the folder is not reported.
    if (ok)
        RememberCatalogueFolder(folder);
    return ok;
}

// Works on the entries only and touches no file. With keep 2 and good archives ending at 1, 2, 3
// and 4 o'clock, those of 3 and 4 stay and remove lists 1, then 2. A failed save of 2:30 leaves
// the catalogue, while one of 3:30 stays.
RotationPlan PlanRotation(const QVector<CatalogueEntry>& entries, const QString& id,
                          const QString& kind, int keep) {
    RotationPlan plan;
    if (keep < 1)
        return plan;
    QVector<int> good;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].id == id && entries[i].kind == kind && entries[i].good())
            good << i;
    // Until there are more good archives than keep, failed and cancelled entries stay too. The
    // test also guarantees that the loops below find at least keep elements.
    if (good.size() <= keep)
        return plan;
    // Newest first; of two with the same end, the one recorded later.
    std::sort(good.begin(), good.end(), [&](int a, int b) {
        // Comparing the indexes on equal ends gives the sort a strict order, so the choice is the
        // same on each run.
        if (entries[a].ended != entries[b].ended)
            return entries[a].ended > entries[b].ended;
        return a > b;
    });
    QSet<QString> keptFiles;
    QDateTime oldestKept;
    // The list runs from newest to oldest, so the last assignment leaves the end of the oldest
    // kept archive.
    for (int k = 0; k < keep; ++k) {
        keptFiles.insert(entries[good[k]].file);
        oldestKept = entries[good[k]].ended;
    }
    QSet<QString> planned;
    // Runs from the back to give the oldest first. When several entries name one file, each entry
    // is dropped, but the file is listed once, and not at all if a kept entry names it.
    for (int k = int(good.size()) - 1; k >= keep; --k) {
        const CatalogueEntry& e = entries[good[k]];
        plan.dropEntries << good[k];
        if (!keptFiles.contains(e.file) && !planned.contains(e.file)) {
            plan.remove << e.file;
            planned.insert(e.file);
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        if (e.id == id && e.kind == kind &&
            (e.outcome == ArchiveOutcome::Failed || e.outcome == ArchiveOutcome::Cancelled) &&
            e.ended < oldestKept)
            plan.dropEntries << i;
    }
    // RotateArchives relies on ascending order. No index occurs twice, because the first loop
    // takes only good entries and this last one only failed or cancelled ones.
    std::sort(plan.dropEntries.begin(), plan.dropEntries.end());
    return plan;
}

// When the lock cannot be had or the catalogue cannot be used, the result is empty and the cause
// is found only in notes.
RotationResult RotateArchives(const QString& folder, const QString& id, const QString& kind,
                              int keep, QStringList* notes) {
    RotationResult result;
    UpdateCatalogue(
        folder,
        [&](QVector<CatalogueEntry>& entries) {
            const RotationPlan plan = PlanRotation(entries, id, kind, keep);
            QSet<QString> stays; // files that could not be deleted keep their entries
            for (const QString& name : plan.remove) {
                const QString path = QDir(folder).filePath(name);
                const QFileInfo info(path);
                if (!info.exists() && !info.isSymLink())
                    continue; // already gone: only its entry goes
                // A link, a folder or a name inside the damaged folder is left in place and
                // reported, even when the catalogue lists it as a good archive.
                if (info.isSymLink() || !info.isFile() || name.contains('/')) {
                    result.problems << QStringLiteral("%1: не обычный файл, оставлен").arg(path);
                    stays.insert(name);
                    continue;
                }
                QFile f(path);
                if (!f.remove()) {
                    result.problems << QStringLiteral("%1: %2").arg(path, f.errorString());
                    stays.insert(name);
                    continue;
                }
                result.removed << path;
            }
            // Goes from the highest index down, since removing an entry shifts those after it: for
            // 1 and 4, removing 1 first would make 4 point at the wrong entry. A failed entry goes
            // even if its file name is among those that stay.
            for (int k = int(plan.dropEntries.size()) - 1; k >= 0; --k) {
                const int index = plan.dropEntries[k];
                if (!stays.contains(entries[index].file) || !entries[index].good())
                    entries.remove(index);
            }
        },
        notes);
    return result;
}

// Lines are trimmed, empty ones skipped and repeated ones dropped, so the folders come in the
// order of their first appearance.
QStringList KnownCatalogueFolders() {
    const io::FileText file =
        io::readTextFile(settings::GetSettingsFolder() + QStringLiteral("BackupCatalogues.txt"));
    QStringList folders;
    for (const QString& line : file.text.split('\n')) {
        const QString folder = line.trimmed();
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

// A relative folder is resolved against the current directory, as the list is read later from
// elsewhere. A path with a line break is not stored because it would be read back as two folders.
void RememberCatalogueFolder(const QString& folder) {
    const QString absolute = shownFolder(QFileInfo(folder).absoluteFilePath());
    QStringList folders = KnownCatalogueFolders();
    if (folders.contains(absolute) || absolute.contains('\n'))
        return;
    folders << absolute;
    const QString settingsFolder = settings::GetSettingsFolder();
    if (!QDir().mkpath(settingsFolder))
        return;
    io::writeFileAtomically(settingsFolder + QStringLiteral("BackupCatalogues.txt"),
                            (folders.join('\n') + '\n').toUtf8());
}

} // namespace velmora::backup
