#include "platform/windows/ProcessStart.h"

#include <QDir>

#include <vector>

namespace velmora::platform::windows {

namespace {
// The program asks for administrator rights (ERROR_ELEVATION_REQUIRED, which MinGW's headers lack).
constexpr DWORD kElevationRequired = 740;
} // namespace

QString quoteArgument(const QString& argument) {
    const bool plain =
        !argument.isEmpty() && !argument.contains(QLatin1Char(' ')) &&
        !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('\n')) &&
        !argument.contains(QLatin1Char('\v')) && !argument.contains(QLatin1Char('"'));
    if (plain)
        return argument;
    QString quoted(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a double quote.
        const qsizetype run = c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes;
        quoted += QString(run, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString commandLine(const QString& program, const QStringList& arguments,
                    const QString& parameterText) {
    // The program's own name is read up to the closing quote, without escapes; Windows file names
    // hold no double quotes.
    QString line = QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
    if (!parameterText.isNull())
        return line + QLatin1Char(' ') + parameterText;
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + quoteArgument(argument);
    return line;
}

HANDLE startProcess(const QString& program, const QStringList& arguments,
                    const QString& parameterText, const QString& workingFolder, DWORD creationFlags,
                    DWORD* processId, QString* error) {
    if (program.isEmpty()) {
        if (error)
            *error = startErrorText(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // CreateProcessW may write into the command line: it gets a copy of its own.
    const std::wstring text = commandLine(program, arguments, parameterText).toStdWString();
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.push_back(L'\0');
    const std::wstring folder = QDir::toNativeSeparators(workingFolder).toStdWString();

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // No application name: the quoted first word names the program, and a bare name is looked up
    // the way the system looks up commands (with ".exe" added), as a Linux start searches PATH.
    const BOOL ok =
        ::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, creationFlags, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &info);
    if (!ok) {
        if (error)
            *error = startErrorText(::GetLastError());
        return nullptr;
    }
    ::CloseHandle(info.hThread);
    if (processId)
        *processId = info.dwProcessId;
    return info.hProcess;
}

QString startErrorText(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return QStringLiteral("программа не найдена");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("нет прав на запуск программы");
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return QStringLiteral("файл не является программой Windows");
    case ERROR_DIRECTORY:
        return QStringLiteral("рабочий каталог не найден");
    case kElevationRequired:
        return QStringLiteral("программе нужны права администратора");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return QStringLiteral("недостаточно памяти");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("слишком длинное имя или командная строка");
    default:
        return QStringLiteral("системная ошибка %1").arg(code);
    }
}

} // namespace velmora::platform::windows
