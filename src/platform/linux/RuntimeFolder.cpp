#include "platform/RuntimeFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// The folder belongs to the user and nobody else may enter it. In the shared /tmp a symbolic link
// planted by someone else is refused, not followed (tighten); the session's own runtime folder
// may be reached through a link the user set.
bool isPrivateFolder(const QByteArray& native, bool tighten) {
    struct stat st {};
    const int found = tighten ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st);
    if (found != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0077) == 0)
        return true;
    return tighten && ::chmod(native.constData(), 0700) == 0;
}

} // namespace

QString runtimeFolder() {
    QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    while (xdg.size() > 1 && xdg.endsWith('/'))
        xdg.chop(1);
    // Another user's or an open folder is not ours to tighten: the private folder is used then.
    if (!xdg.isEmpty() && isPrivateFolder(QFile::encodeName(xdg), false))
        return xdg;
    return privateRuntimeFolder();
}

QString privateRuntimeFolder() {
    const QString folder = QStringLiteral("/tmp/velmora-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    return isPrivateFolder(native, true) ? folder : QString();
}

SocketPlace socketPlace(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return SocketPlace::Free;
    return S_ISSOCK(st.st_mode) ? SocketPlace::Socket : SocketPlace::Other;
}

bool removeSocketFile(const QString& path) {
    return socketPlace(path) == SocketPlace::Socket &&
           ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace velmora::platform
