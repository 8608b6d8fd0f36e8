#pragma once

#include "core/backup/RunFiles.h"
#include "core/launch/StartV8.h"

#include <QString>

namespace velmora::backup {

// The connection argument of a batch run: for a connection beginning with "Srvr",
// " /IBConnectionString \"" + the connection with every double quote doubled + "\" "; for any
// other, " /F\"" + the infobase folder + "\" " (a quote in the folder doubled as well).
QString GetConnectArgs(const QString& ibConnect);

// The tail of the operation with its two "%s" filled, in order, by the output file and the log
// file (for a test: the messages file and the result file). The names are put in as they are,
// never read as patterns; a double quote in them is doubled so they reach the platform exactly.
QString BatchTail(ServiceMode mode, const RunFiles& files);

// One platform run in Designer batch mode.
struct BatchRun {
    launch::StartCommand command; // exe, " config " + conn + auth + tail, split into arguments
    QString maskedConnect;        // the connection argument fit for the event log
};

// Builds the run: exe is the platform executable (it may be empty when none is installed);
// credentials are passed when user is not blank (the password as it is, not a stored value).
BatchRun BuildBatchRun(ServiceMode mode, const QString& exe, const QString& ibConnect,
                       const QString& user, const QString& password, const RunFiles& files);

} // namespace velmora::backup
