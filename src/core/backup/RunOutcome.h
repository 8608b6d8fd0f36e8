#pragma once

#include "core/backup/ServiceDispatch.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velmora::backup {

// How one run ended, as the runner shows it and the event log keeps it.
struct RunOutcome {
    bool ok = false;
    bool cancelled = false;
    QString text;       // the runner's message (green when ok, red otherwise)
    QString logDetails; // the details of the outcome's event-log line
    QString output;     // the output file of the run
    QDateTime started;  // when the run began and ended (local time)
    QDateTime ended;
    qint64 size = -1; // bytes of the finished file; -1 when unknown
    bool hasCrc = false;
    quint32 crc = 0;            // CRC-32 of the saved database file (ZIP)
    QStringList catalogueNotes; // what recording in the backup catalogue had to say
};

// The event-log event of an operation: "ZipFiles", "V8DumpData", "V8SaveConfig" or "V8Test".
QString RunEvent(ServiceMode mode);

// The message while the operation runs: for a test its own text; for the others the current
// text + "\r\n" + output + "\r\n" + "Дождитесь завершения операции.".
QString WaitMessage(ServiceMode mode, const QString& current, const QString& output);

// The outcome of an operation. ok: the unload's output file, the test's result file, or the
// finished archive is there. detail, when not empty, says why it failed and follows the message
// on a line of its own (the event-log line keeps its fixed text, with the detail after it).
RunOutcome MakeOutcome(ServiceMode mode, bool ok, const QString& output,
                       const QString& detail = {});

} // namespace velmora::backup
