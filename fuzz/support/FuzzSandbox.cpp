/*
 * Gives the process a private temporary folder, points the environment into it and writes test
 * inputs below it. The root path is the one piece of shared state: enterSandbox sets it, and
 * sandboxPath puts it before each relative path. So enterSandbox has to run before the other path
 * helpers. Setup and write errors end in abort, because a run without its input would prove
 * nothing.
 */
#include "FuzzSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz {

namespace {

QString& rootPath() {
    static QString root;
    return root;
}

void removeSandbox() {
    if (!rootPath().isEmpty())
        QDir(rootPath()).removeRecursively();
}

void setEnv(const char* name, const QString& relative) {
    const QString path = sandboxPath(relative);
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

} // namespace

void enterSandbox() {
    // A filled root means the sandbox exists, so a repeated call keeps the same folder.
    if (!rootPath().isEmpty())
        return;
    // Every input is written to disk and the atomic writer syncs each file: in memory that costs
    // nothing, so prefer a memory file system when there is one.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    QByteArray pattern = QFile::encodeName(base) + "/velmora-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    rootPath() = QFile::decodeName(pattern);
    // rootPath() was first used above, so its static string is destroyed after this handler has
    // run and is still valid in it.
    std::atexit(removeSandbox);
    setEnv("HOME", QStringLiteral("home"));
    setEnv("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    setEnv("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    setEnv("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    setEnv("VELMORA_PLATFORM_ROOT", QStringLiteral("opt"));
}

QString sandboxPath(const QString& relative) {
    // With root R, "~/a.ini" becomes R/home/a.ini, inside the folder exported as HOME, while "opt"
    // becomes R/opt.
    if (relative.startsWith(QLatin1String("~/")))
        return rootPath() + QStringLiteral("/home/") + relative.mid(2);
    return rootPath() + QLatin1Char('/') + relative;
}

QString putFile(const QString& relative, const QByteArray& bytes) {
    const QString path = sandboxPath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QFile buffers its writes, so a full disk may show only at flush().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void removeFile(const QString& relative) {
    QFile::remove(sandboxPath(relative));
}

void propertyFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace velmora::fuzz
