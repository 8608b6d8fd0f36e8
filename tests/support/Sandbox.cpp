/*
 * Builds a small tree of user folders in a temporary directory and points the process environment
 * at it, so that code which looks its folders up through these variables lands there. The
 * constructor sends every variable through setEnv(), which keeps the earlier value; the destructor
 * puts those values back before the members, and with them the temporary directory, are destroyed.
 * The file helpers resolve their names through path(), so one relative name means the same place
 * for writing, reading and making folders.
 */
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

Sandbox::Sandbox() {
    dir_.setAutoRemove(true);
    const QString r = dir_.path();
    QDir().mkpath(r + "/home/.config");
    QDir().mkpath(r + "/home/.local/share");
    QDir().mkpath(r + "/home/.cache");
    QDir().mkpath(r + "/runtime");
    QDir().mkpath(r + "/opt");
    // The XDG specification demands a runtime folder that only its owner can enter, while mkpath()
    // leaves the mode to the umask.
    QFile::setPermissions(r + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", r + "/home");
    setEnv("XDG_CONFIG_HOME", r + "/home/.config");
    setEnv("XDG_DATA_HOME", r + "/home/.local/share");
    setEnv("XDG_CACHE_HOME", r + "/home/.cache");
    setEnv("XDG_RUNTIME_DIR", r + "/runtime");
    setEnv("VELMORA_PLATFORM_ROOT", r + "/opt");
#ifdef Q_OS_WIN
    // Windows programs ask the profile's folders instead. Both AppData variables name one folder,
    // as the roaming and local data folders are one on Linux, and both Program Files folders
    // name the platform root.
    QDir().mkpath(r + "/home/AppData");
    for (const char* name : {"APPDATA", "LOCALAPPDATA"})
        setEnv(name, QDir::toNativeSeparators(r + "/home/AppData"));
    setEnv("USERPROFILE", QDir::toNativeSeparators(r + "/home"));
    for (const char* name : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"})
        setEnv(name, QDir::toNativeSeparators(r + "/opt"));
#endif
}

Sandbox::~Sandbox() {
    // A variable that was not set before is removed instead of being set to an empty value,
    // because a program can tell the two apart.
    for (const auto& [name, value] : saved_) {
        if (value.first)
            qputenv(name.constData(), value.second);
        else
            qunsetenv(name.constData());
    }
}

void Sandbox::setEnv(const char* name, const QString& value) {
    // Only the first call for a name saves the old value; a second save would record the sandbox's
    // own value, and the destructor would then restore that.
    if (!saved_.count(name))
        saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value.toUtf8());
}

QString Sandbox::root() const {
    return dir_.path();
}
QString Sandbox::home() const {
    return dir_.path() + "/home";
}
#ifdef Q_OS_WIN
QString Sandbox::configHome() const {
    return home() + "/AppData";
}
QString Sandbox::dataHome() const {
    return home() + "/AppData";
}
#else
QString Sandbox::configHome() const {
    return home() + "/.config";
}
QString Sandbox::dataHome() const {
    return home() + "/.local/share";
}
#endif
QString Sandbox::runtimeDir() const {
    return dir_.path() + "/runtime";
}
QString Sandbox::platformRoot() const {
    return dir_.path() + "/opt";
}
QString Sandbox::settingsFolder() const {
    return configHome() + "/1CVelmora/";
}

QString Sandbox::path(const QString& relative) const {
#ifdef Q_OS_WIN
    // Tests name the Linux places; each is the Windows place the program uses for the same thing
    // (names compare without case there, so "1cestart" is the starter's "1CEStart").
    static const char* const kPlaces[][2] = {
        {"~/.config/", "/AppData/"}, {"~/.1C/", "/AppData/1C/"}, {"~/.1cv8/1C/", "/AppData/1C/"}};
    for (const auto& place : kPlaces) {
        if (relative.startsWith(QLatin1String(place[0])))
            return home() + QLatin1String(place[1]) + relative.mid(qstrlen(place[0]));
    }
#endif
    // mid(1) drops the tilde but keeps the slash: "~/a.txt" becomes home() + "/a.txt".
    if (relative.startsWith("~/"))
        return home() + relative.mid(1);
    if (relative.startsWith('/'))
        return relative;
    return dir_.path() + '/' + relative;
}

QString Sandbox::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // qFatal() ends the whole test program, so no test goes on without the input it relies on.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("Sandbox: cannot write %s", qPrintable(p));
    f.write(bytes);
    return p;
}

QByteArray Sandbox::readFile(const QString& relative) const {
    QFile f(path(relative));
    // A file that cannot be opened gives the same empty array as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString Sandbox::makeDir(const QString& relative) const {
    const QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

void writeDefaultIni(const Sandbox& box, const QByteArray& text) {
    // The text must come with bare "\n" ends, since "\r\n" would turn into "\r\r\n". replace()
    // works in place, hence the copy.
    box.writeFile("~/.config/1CVelmora/default.ini",
                  QByteArray("\xEF\xBB\xBF") + QByteArray(text).replace("\n", "\r\n"));
}

} // namespace velmora::test
