#include "ReadOnlyFolder.h"

#include <QFile>

#include <unistd.h>

namespace velmora::test {

ReadOnlyFolder::ReadOnlyFolder(const QString& folder)
    : folder_(folder) {
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    if (geteuid() == 0)
        immutable_ = std::make_unique<Immutable>(folder_);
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
