#pragma once

#include "core/backup/ServiceDispatch.h"
#include "core/jobs/JobQueue.h"

#include <QString>

#include <memory>

namespace velmora::platform {
class FileDownloader;
}

namespace velmora::jobs {

// An infobase of a tree that a job works on.
struct JobTarget {
    QString caption;
    QString id;      // DBID
    QString connect; // CONNECT
    int generation = 83;
};

// The operation's name as the jobs panel shows it.
QString OperationText(backup::ServiceMode mode);

// A save, unload or test of one infobase with what is stored for it (its user and password),
// as the save of many does: a save or unload goes into dest with the infobase's ID in the file
// name and is recorded in that folder's backup catalogue; an infobase that asks for its
// credentials every time is skipped. Cancel stops a ZIP save; a platform run is waited for.
std::unique_ptr<Job> MakeServiceJob(backup::ServiceMode mode, const JobTarget& target,
                                    const QString& dest);

// Clears one infobase's cache (hard: both data folders' caches; soft: the cache files only)
// without asking: the question is asked once for all, before the jobs are added.
std::unique_ptr<Job> MakeClearJob(const JobTarget& target, bool hard);

// Checks one infobase's configuration for a newer release through the downloader (which must
// outlive the job), with the configuration ID and version of its parameters.
std::unique_ptr<Job> MakeUpdateJob(const JobTarget& target, platform::FileDownloader& downloader);

} // namespace velmora::jobs
