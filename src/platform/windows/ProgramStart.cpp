/*
 * Takes the program's arguments from the system's wide command line, and sends output streams that
 * lead nowhere to the parent process's console.
 */
#include "platform/ProgramStart.h"

#include <cstdio>

#include <windows.h>

#include <shellapi.h>

namespace velmora::platform {

QStringList programArguments(int /*argc*/, char** /*argv*/) {
    QStringList arguments;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr)
        return arguments;
    // Entry 0 is the program's name: a count of 3 yields two arguments.
    for (int i = 1; i < count; ++i)
        arguments << QString::fromWCharArray(list[i]);
    // One block holds the array and its strings, so this comes after the copying.
    LocalFree(list);
    return arguments;
}

namespace {

bool goesSomewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useParentConsole() {
    const bool out = goesSomewhere(STD_OUTPUT_HANDLE);
    const bool err = goesSomewhere(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        // A stream already redirected to a file or pipe keeps its target.
        if (!out)
            std::freopen("CONOUT$", "w", stdout);
        if (!err)
            std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
}

} // namespace velmora::platform
