#include "platform/windows/WindowsErrorText.h"

#include <windows.h>

namespace velmora::platform::win {

namespace {

// The system's own Russian text when Windows has it (a Russian edition); empty otherwise.
QString systemRussianText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text;
    if (length > 0 && buffer)
        text = QString::fromWCharArray(buffer, int(length)).trimmed();
    if (buffer)
        LocalFree(buffer);
    // The system's sentences end with a full stop; ours go on with the code.
    while (text.endsWith('.'))
        text.chop(1);
    return text;
}

QString ownText(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("не найдено");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("доступ запрещён");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return QStringLiteral("недостаточно памяти");
    case ERROR_INVALID_DATA:
        return QStringLiteral("данные повреждены");
    case ERROR_HOTKEY_ALREADY_REGISTERED:
        return QStringLiteral("сочетание клавиш уже занято");
    default:
        return QStringLiteral("ошибка Windows");
    }
}

} // namespace

QString windowsErrorText(unsigned long code) {
    QString text = systemRussianText(DWORD(code));
    if (text.isEmpty())
        text = ownText(DWORD(code));
    return QStringLiteral("%1 (код %2)").arg(text).arg(code);
}

} // namespace velmora::platform::win
