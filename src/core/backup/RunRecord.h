#pragma once

#include "core/backup/BackupCatalogue.h"
#include "core/backup/RunOutcome.h"
#include "core/backup/ServiceRun.h"

namespace velmora::backup {

// The kind word the catalogue keeps: "ZIP", "DT" or "CF"; empty for a test (no archive).
QString CatalogueKind(ServiceMode mode);

// The catalogue entry of a finished save or unload.
CatalogueEntry EntryOfRun(const RunRequest& request, const RunOutcome& outcome);

// Records a finished save or unload in the catalogue of the folder it wrote into. A test, and a
// run whose folder does not exist, record nothing. Whatever the catalogue had to say goes into
// outcome's catalogueNotes, the event log and, for the window, below the outcome's text.
void RecordRun(const RunRequest& request, RunOutcome* outcome);

} // namespace velmora::backup
