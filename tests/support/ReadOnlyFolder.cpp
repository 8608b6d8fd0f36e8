/*
 * Takes the write permission away from a folder, tries a real write to learn whether that had any
 * effect, and gives the owner full access back at destruction.
 */
#include "ReadOnlyFolder.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace velmora::test {

ReadOnlyFolder::ReadOnlyFolder(const QString& folder)
    : folder_(folder) {
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
#ifndef Q_OS_WIN
    if (geteuid() == 0)
        immutable_ = std::make_unique<Immutable>(folder_);
#endif
    // Opening for writing creates the file if the folder still accepts one, so the probe has to be
    // removed again in that case.
    QFile probe(folder_ + "/.velmora-probe");
    active_ = !probe.open(QIODevice::WriteOnly);
    if (!active_)
        probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder() {
    immutable_.reset(); // the mark goes first, or the mode could not change
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace velmora::test
