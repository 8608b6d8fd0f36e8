#include "UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include <unistd.h>

namespace velmora::test {

namespace {

constexpr uid_t kNobody = 65534;

} // namespace

UnprivilegedUser::UnprivilegedUser() {
    // glibc applies seteuid to every thread of the process, pool threads included. The real and
    // saved IDs stay 0, so the destructor can switch back.
    if (geteuid() == 0)
        switched_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
}

UnprivilegedUser::~UnprivilegedUser() {
    if (switched_) {
        if (seteuid(0) != 0 || setegid(0) != 0)
            std::abort();
    }
}

void UnprivilegedUser::open(const QString& root, const QString& folder) {
    const QString top = QDir::cleanPath(root);
    QString current = QDir::cleanPath(folder);
    const QFile::Permissions passable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther;
    while (current.startsWith(top)) {
        QFile::setPermissions(current, passable);
        if (current == top)
            break;
        current = QFileInfo(current).path();
    }
}

} // namespace velmora::test
