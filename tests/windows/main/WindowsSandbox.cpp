/*
 * Points the process's profile and program variables into a temporary folder and puts the old
 * values back on destruction. The constructor creates each folder and passes it to setEnv, which
 * keeps the earlier value in saved_ for the destructor to replay. The environment is shared by the
 * whole process, so nested sandboxes must end in reverse order of creation.
 */
#include "WindowsSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

namespace {
// The path accessors below repeat some of these strings, so change both together.
const char* const kFolders[][2] = {
    {"APPDATA", "/profile/AppData/Roaming"},
    {"LOCALAPPDATA", "/profile/AppData/Local"},
    {"USERPROFILE", "/profile"},
    {"TEMP", "/profile/AppData/Local/Temp"},
    {"TMP", "/profile/AppData/Local/Temp"},
    {"ProgramFiles", "/Program Files"},
    {"ProgramW6432", "/Program Files"},
    {"ProgramFiles(x86)", "/Program Files (x86)"},
};
} // namespace

WindowsSandbox::WindowsSandbox() {
    dir_.setAutoRemove(true);
    for (const auto& folder : kFolders) {
        const QString path = dir_.path() + QString::fromLatin1(folder[1]);
        QDir().mkpath(path);
        setEnv(folder[0], QDir::toNativeSeparators(path));
    }
}

WindowsSandbox::~WindowsSandbox() {
    for (const auto& [name, value] : saved_) {
        // The flag separates a variable that was unset from one that was set but empty.
        if (value.first)
            qputenv(name.constData(), value.second);
        else
            qunsetenv(name.constData());
    }
}

void WindowsSandbox::setEnv(const char* name, const QString& value) {
    // Only the first call for a name records it; a later one would save the sandbox's own value.
    if (!saved_.count(name))
        saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value.toUtf8());
}

QString WindowsSandbox::root() const {
    return dir_.path();
}
QString WindowsSandbox::appData() const {
    return dir_.path() + "/profile/AppData/Roaming";
}
QString WindowsSandbox::localAppData() const {
    return dir_.path() + "/profile/AppData/Local";
}
QString WindowsSandbox::programFiles() const {
    return dir_.path() + "/Program Files";
}
QString WindowsSandbox::programFilesX86() const {
    return dir_.path() + "/Program Files (x86)";
}

QString WindowsSandbox::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = dir_.path() + '/' + relative;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("WindowsSandbox: cannot write %s", qPrintable(p));
    f.write(bytes);
    return p;
}

} // namespace velmora::test
