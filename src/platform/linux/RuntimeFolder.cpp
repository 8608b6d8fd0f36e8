#include "platform/RuntimeFolder.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg.endsWith('/') && xdg.size() > 1 ? xdg.chopped(1) : xdg;

    const uid_t uid = ::getuid();
    const QString folder = QStringLiteral("/tmp/velmora-%1").arg(uid);
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    // lstat: a symbolic link planted by someone else is refused, not followed.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

} // namespace velmora::platform
