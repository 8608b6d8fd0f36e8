#pragma once

#include "core/backup/ServiceDispatch.h"

#include <QDateTime>
#include <QString>

namespace velmora::backup {

// The time stamp of a run: the local time as "yyyy-mm-dd-hh_nn" (minutes, no seconds).
QString GetSaveFileName(const QDateTime& when);

// The target folder of a run from the folder field: trimmed, with a trailing "/".
QString RunFolder(const QString& folderText);

// Why a prefix cannot start the name of a run's files; empty when it can. A prefix is a plain
// part of one file name: no "/" (which would put the files into another folder, "../x" outside
// the target folder), no NUL and no control characters.
QString PrefixProblem(const QString& prefix);

// The n-th name of a file when the first is taken: n below 2 gives the name itself, else "_" + n
// goes before the extension ("d83_2026-12-15-14_50.dt" becomes "d83_2026-12-15-14_50_2.dt").
QString NumberedName(const QString& file, int n);
// How many numbered names a run tries before it gives up.
inline constexpr int kMaxNumber = 999;

// The files of one run.
struct RunFiles {
    QString output; // the archive, the unload or the test's messages
    QString log;    // the platform's log or the test's result file; empty for ZIP
};

// folder (with its trailing "/") + prefix + code + "_" + stamp + ".zip" / ".dt" / ".cf"; a test
// writes folder + "Test" + code + prefix + "_" + stamp + ".txt". The log is the output's name
// with the extension ".log". prefix and code are taken as they are.
RunFiles FilesOfRun(ServiceMode mode, const QString& folder, const QString& prefix,
                    const QString& code, const QString& stamp);
// The n-th names of both files of a run (NumberedName).
RunFiles NumberedFiles(const RunFiles& files, int n);

} // namespace velmora::backup
