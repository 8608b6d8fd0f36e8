/*
 * Manages the program's entry in the desktop session's autostart folder: create writes it, exists
 * looks for it, remove deletes it. Nothing is cached; folder() reads the environment on each call,
 * so they all work on the same place as long as XDG_CONFIG_HOME stays unchanged.
 */
#include "platform/Autostart.h"
#include "platform/DesktopEntryText.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::platform::autostart {

namespace {

const QString kEntryName = QStringLiteral("VelmoraAutorun.desktop");

// Entries of our name in the folder, whatever their case.
QStringList matchingEntries() {
    QStringList found;
    const QDir dir(folder());
    // System also lists dangling links, so a broken link of our name is still found and can be
    // removed.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.compare(kEntryName, Qt::CaseInsensitive) == 0)
            found << dir.filePath(name);
    return found;
}

} // namespace

QString folder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored as if unset, because it would depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

QString entryPath() {
    return folder() + '/' + kEntryName;
}

bool exists() {
    return !matchingEntries().isEmpty();
}

QByteArray entryText(const QString& executable) {
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Velmora\n"
                                  "Comment=Запуск Velmora вместе с сеансом пользователя\n");
    text += QStringLiteral("Exec=") + desktopExecArgument(executable) + '\n';
    text += QStringLiteral("Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    // The comment text holds Cyrillic letters, so the bytes are written as UTF-8, the encoding
    // desktop entries use.
    return text.toUtf8();
}

bool create(const QString& executable, QString* error) {
    // A fresh session often has no autostart folder yet; desktops create it on first use too.
    if (!QDir().mkpath(folder())) {
        if (error)
            *error = QStringLiteral("Не удалось создать каталог автозапуска: ") + folder();
        return false;
    }
    int code = 0;
    if (replaceFileContent(entryPath(), entryText(executable), &code))
        return true;
    if (error)
        *error = QStringLiteral("Не удалось записать файл автозапуска %1: %2")
                     .arg(entryPath(), systemErrorText(code));
    return false;
}

bool remove(QString* error) {
    // No entry at all counts as success. The first file that cannot be deleted ends the loop:
    // those before it are gone, those after it stay.
    for (const QString& path : matchingEntries()) {
        QFile file(path);
        if (!file.remove()) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    return true;
}

} // namespace velmora::platform::autostart
