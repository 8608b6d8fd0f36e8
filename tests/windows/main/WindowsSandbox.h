#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace velmora::test {

// A throw-away Windows user: %APPDATA%, %LOCALAPPDATA%, %USERPROFILE%, %TEMP% and both Program
// Files folders point into a fresh temporary folder while the object lives, and are restored
// afterwards, so a test never reaches the prefix's real profile or programs.
class WindowsSandbox {
public:
    WindowsSandbox();
    ~WindowsSandbox();
    WindowsSandbox(const WindowsSandbox&) = delete;
    WindowsSandbox& operator=(const WindowsSandbox&) = delete;

    QString root() const;         // the temporary folder itself, '/' separated
    QString appData() const;      // %APPDATA%
    QString localAppData() const; // %LOCALAPPDATA%
    QString programFiles() const; // %ProgramFiles%
    QString programFilesX86() const;

    // Writes bytes to a file below the sandbox root, creating parent folders.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;

private:
    void setEnv(const char* name, const QString& value);

    QTemporaryDir dir_;
    std::map<QByteArray, std::pair<bool, QByteArray>> saved_;
};

} // namespace velmora::test
