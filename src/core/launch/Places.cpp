/*
 * Builds the paths and display texts that launching needs from environment variables, a generation
 * code and a connection string. Nothing here creates a file or tests that one exists, so a
 * returned path may lead nowhere. Settings files hang below the XDG configuration folder, the
 * platform's user data below the home folder. The functions keep no state, so they can be called
 * in any order.
 */
#include "core/launch/Places.h"

#include <QDir>

namespace velmora::launch::places {

namespace {

QString home() {
    return qEnvironmentVariable("HOME");
}

QString configHome() {
    // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks, and .config below HOME
    // is used instead.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg : home() + "/.config";
}

} // namespace

QString settingsFile(int index) {
    QString name;
    switch (index) {
    case 0:
        name = "configid.ini";
        break;
    case 1:
        name = "cmdkeys.ini";
        break;
    case 3:
        name = "apps.ini";
        break;
    case 81:
        name = "ibases81.ini";
        break;
    case 82:
        name = "ibases82.ini";
        break;
    case 83:
        name = "ibases83.ini";
        break;
    default:
        name = "default.ini";
        break;
    }
    return configHome() + "/1CVelmora/" + name;
}

QString infobaseFolder(const QString& connect) {
    if (!connect.startsWith(QLatin1String("File=")))
        return {};
    // Index 6 skips File= and the opening quote: File="/srv/db"; gives /srv/db after the removals
    // below.
    QString s = connect.mid(6).trimmed();
    s.remove(';');
    s = s.trimmed();
    s.remove('"');
    return s.trimmed();
}

QString v8UserDataFolder(int v8Version) {
    const QString base = home() + "/.1cv8/1C/";
    if (v8Version == 82)
        return base + "1cv82/";
    if (v8Version == 81)
        return base + "1cv81/";
    return base + "1cv8/";
}

QString platformRoot() {
    QString root = qEnvironmentVariable("VELMORA_PLATFORM_ROOT");
    if (root.isEmpty())
        root = "/opt";
    // The size test keeps a bare "/" whole, while "/opt//" shrinks to "/opt".
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    return root;
}

bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace velmora::launch::places

#include <QDateTime>
#include <QLocale>

namespace velmora::launch::places {
QString lastRunDateText(const QDateTime& value) {
    const QLocale locale;
    QString text = locale.toString(value.date(), QLocale::ShortFormat);
    // A time of exactly midnight counts as no time, so the date stands alone.
    if (value.time() != QTime(0, 0))
        text += ' ' + locale.toString(value.time(), QLocale::LongFormat);
    return text;
}
} // namespace velmora::launch::places
