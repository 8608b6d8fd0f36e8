#include "support/OrphanWatch.h"

#include <QDir>
#include <QFile>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace {

// Every child of every thread of this program, ended ones not yet waited for included.
QSet<qint64> children() {
    QSet<qint64> pids;
    const QString tasks = "/proc/" + QString::number(getpid()) + "/task";
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + "/" + task + "/children");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : file.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                pids.insert(pid.trimmed().toLongLong());
    }
    return pids;
}

} // namespace

OrphanWatch::OrphanWatch() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    before_ = children();
}

QSet<qint64> OrphanWatch::adopted() const {
    QSet<qint64> pids = children();
    // An adopted process that already ended still counts; it is looked at, not waited for.
    siginfo_t info{};
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
        pids.insert(info.si_pid);
    return pids - before_;
}

} // namespace velmora::test
