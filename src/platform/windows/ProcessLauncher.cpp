#include "platform/ProcessLauncher.h"

#include "platform/windows/ProcessStart.h"

namespace velmora::platform {

// CreateProcessW rather than ShellExecuteExW or QProcess: the command line it gets is exactly the
// one given, so a platform receives its parameter text character for character (quotes, doubled
// quotes, backslashes before a quote), never split and joined again.
// A console program gets a console window of its own, as the shell gives it, and never writes
// into the console Velmora may have been started from.
bool startDetachedProcess(const StartRequest& request, QString* error) {
    const HANDLE process =
        windows::startProcess(request.program, request.arguments, request.parameterText,
                              request.workingFolder, CREATE_NEW_CONSOLE, nullptr, error);
    if (!process)
        return false;
    ::CloseHandle(process);
    return true;
}

} // namespace velmora::platform
