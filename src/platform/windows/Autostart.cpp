/*
 * Keeps the autostart entry as one value under the current user's Run key, whose commands Windows
 * starts at logon. Creating it writes the quoted program path over any earlier one, and removing
 * it deletes the value. The readable registry paths given to callers also appear in the error
 * texts.
 */
#include "platform/Autostart.h"
#include "platform/windows/WindowsErrorText.h"

#include <QDir>

#include <windows.h>

namespace velmora::platform::autostart {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"VelmoraAutorun";

// Closes an open key on every path out of a scope.
class Key {
public:
    // The handle stays null when the key could not be opened, and then there is nothing to close.
    ~Key() {
        if (key)
            RegCloseKey(key);
    }
    HKEY key = nullptr;
};

void fail(QString* error, const QString& what, LONG code) {
    if (error)
        *error = what + QStringLiteral(": ") + win::windowsErrorText(DWORD(code));
}

} // namespace

QString folder() {
    return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromWCharArray(kRunKey);
}

QString entryPath() {
    return folder() + '\\' + QString::fromWCharArray(kValueName);
}

bool exists() {
    // Value names compare without regard to case by themselves.
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

QByteArray entryText(const QString& executable) {
    // Quoted, since the path may hold blanks ("C:\Program Files\...").
    return ('"' + QDir::toNativeSeparators(executable) + '"').toUtf8();
}

bool create(const QString& executable, QString* error) {
    Key run;
    // Opens the key if it exists and creates it otherwise; only the right to set values is
    // requested.
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_SET_VALUE, nullptr, &run.key, nullptr);
    if (rc != ERROR_SUCCESS) {
        fail(error, QStringLiteral("Не удалось открыть раздел реестра ") + folder(), rc);
        return false;
    }
    const std::wstring text = QString::fromUtf8(entryText(executable)).toStdWString();
    // The registry wants the size in bytes, not characters: "C:\a.exe" with its quotes is 10
    // characters, so (10 + 1) * 2 = 22 bytes.
    const DWORD bytes = DWORD((text.size() + 1) * sizeof(wchar_t)); // with the closing zero
    rc = RegSetValueExW(run.key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        bytes);
    if (rc != ERROR_SUCCESS) {
        fail(error, QStringLiteral("Не удалось записать значение реестра ") + entryPath(), rc);
        return false;
    }
    return true;
}

// The goal is that no entry remains, so an absent key or value is a success and the call can be
// repeated.
bool remove(QString* error) {
    Key run;
    LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &run.key);
    if (rc == ERROR_FILE_NOT_FOUND)
        return true; // no key, so no entry
    // A failed open skips the deletion and keeps its code in rc, so the checks below handle both
    // steps.
    if (rc == ERROR_SUCCESS)
        rc = RegDeleteValueW(run.key, kValueName);
    if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND)
        return true;
    fail(error, QStringLiteral("Не удалось удалить значение реестра ") + entryPath(), rc);
    return false;
}

} // namespace velmora::platform::autostart
