/*
 * Builds the text of a freedesktop .desktop entry from a shortcut's fields and returns it as
 * UTF-8. Values and the command line pass through shared text helpers before they are added; the
 * working folder and icon get a line only when set.
 */
#include "platform/ShellShortcut.h"

#include "platform/DesktopEntryText.h"

namespace velmora::platform {

QString shellShortcutExtension() {
    return QStringLiteral(".desktop");
}

QByteArray shellShortcutFile(const ShellShortcut& shortcut, QString* /*error*/) {
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + desktopEntryValue(shortcut.name) + '\n';
    text += QStringLiteral("Comment=") + desktopEntryValue(shortcut.description) + '\n';
    text +=
        QStringLiteral("Exec=") + desktopExecLine(shortcut.target, shortcut.argumentList) + '\n';
    if (!shortcut.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + desktopEntryValue(shortcut.workingFolder) + '\n';
    if (!shortcut.icon.isEmpty())
        text += QStringLiteral("Icon=") + desktopEntryValue(shortcut.icon) + '\n';
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

// Shortcuts are not read back on this platform: the answer is false and the output stays
// untouched.
bool readShellShortcut(const QString& /*fileName*/, ShellShortcut* /*shortcut*/) {
    return false;
}

} // namespace velmora::platform
