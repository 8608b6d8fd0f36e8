/*
 * Turns a finished run into a catalogue entry and files it in the folder that holds the output.
 * RecordRun drives this: it filters out runs with nothing to record, lets EntryOfRun build the
 * entry, then spreads the catalogue's notes. The entry has to be built before the notes are added
 * to the outcome's text, because a failure's reason is read from that text.
 */
#include "core/backup/RunRecord.h"

#include "core/backup/ServiceDispatch.h"
#include "core/diag/EventLog.h"

#include <QFileInfo>

namespace velmora::backup {

QString CatalogueKind(ServiceMode mode) {
    // A test and repair writes no archive.
    return mode == ServiceMode::Test ? QString() : ModeWord(mode);
}

CatalogueEntry EntryOfRun(const RunRequest& request, const RunOutcome& outcome) {
    CatalogueEntry e;
    e.file = QFileInfo(outcome.output).fileName();
    e.id = request.id;
    e.caption = request.caption;
    e.kind = CatalogueKind(request.mode);
    // A code that is not a number gives generation 0.
    e.generation = request.code.toInt();
    e.started = outcome.started;
    e.ended = outcome.ended;
    // ok outranks cancelled, so a run with both flags is recorded as saved.
    e.outcome = outcome.ok          ? ArchiveOutcome::Saved
                : outcome.cancelled ? ArchiveOutcome::Cancelled
                                    : ArchiveOutcome::Failed;
    if (outcome.ok) {
        // A size of -1 means unknown and is read from the disk instead.
        e.size = outcome.size >= 0 ? outcome.size : QFileInfo(outcome.output).size();
        e.hasCrc = outcome.hasCrc;
        e.crc = outcome.crc;
    } else {
        // The runner's message without its fixed first line.
        e.reason = outcome.text.section(QStringLiteral("\r\n"), 1).trimmed();
        // "Failed\r\nDisk full" gives "Disk full"; a message of one line leaves nothing after the
        // break, so that line itself becomes the reason.
        if (e.reason.isEmpty())
            e.reason = outcome.text.trimmed();
    }
    return e;
}

// outcome must not be null; it is read and then extended in place.
void RecordRun(const RunRequest& request, RunOutcome* outcome) {
    if (CatalogueKind(request.mode).isEmpty() || outcome->output.isEmpty())
        return;
    const QString folder = QFileInfo(outcome->output).absolutePath();
    if (!QFileInfo(folder).isDir())
        return;
    QStringList notes;
    RecordInCatalogue(folder, EntryOfRun(request, *outcome), &notes);
    for (const QString& note : notes) {
        diag::WriteLog(QStringLiteral("BackupCatalogue"), QStringLiteral("FormSave"), note);
        outcome->text += QStringLiteral("\r\n") + note;
    }
    outcome->catalogueNotes << notes;
}

} // namespace velmora::backup
