#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <map>

namespace velmora::test {

// A throw-away user environment: HOME, the XDG folders and the platform root all point into a
// fresh temporary folder for the lifetime of the object, and are restored afterwards. Nothing a
// test does may reach the real home folder or /opt. On Windows the profile folders (%APPDATA%,
// %LOCALAPPDATA%, %USERPROFILE%) and Program Files point into it too.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QString root() const;           // the temporary folder itself
    QString home() const;           // $HOME
    QString configHome() const;     // $XDG_CONFIG_HOME
    QString dataHome() const;       // $XDG_DATA_HOME
    QString runtimeDir() const;     // $XDG_RUNTIME_DIR (mode 0700)
    QString platformRoot() const;   // $VELMORA_PLATFORM_ROOT
    QString settingsFolder() const; // $XDG_CONFIG_HOME/1CVelmora/ (with trailing slash)

    // Path below the sandbox root; "~/" at the start means below $HOME. On Windows the Linux
    // places of the 1C lists, the platform's data and the settings ("~/.1C/", "~/.1cv8/1C/",
    // "~/.config/") name their Windows places below %APPDATA%.
    QString path(const QString& relative) const;
    // Writes bytes to a file below the sandbox root, creating parent folders.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    QString makeDir(const QString& relative) const;

private:
    void setEnv(const char* name, const QString& value);

    QTemporaryDir dir_;
    std::map<QByteArray, std::pair<bool, QByteArray>> saved_;
};

// Writes the program's "default.ini" in the sandbox's settings folder as the program itself
// writes it: byte-order mark first, CR LF line ends ("\n" in text becomes "\r\n").
void writeDefaultIni(const Sandbox& box, const QByteArray& text);

} // namespace velmora::test
