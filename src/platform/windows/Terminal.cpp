/*
 * Tells whether a standard stream is a console, and turns off the echo of typed input for the
 * lifetime of an object that keeps the earlier mode and puts it back when destroyed.
 */
#include "platform/Terminal.h"

#include <windows.h>

namespace velmora::platform {

namespace {

HANDLE handleOf(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input:
        return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error:
        break;
    }
    return GetStdHandle(STD_ERROR_HANDLE);
}

} // namespace

bool isTerminal(StandardStream stream) {
    DWORD mode = 0;
    const HANDLE handle = handleOf(stream);
    // The NUL device is a character device too, so the file type alone proves no console;
    // GetConsoleMode fails on it.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

EchoOff::EchoOff() {
    DWORD mode = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(input, &mode))
        return;
    saved_[0] = mode;
    active_ = SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT)) != 0;
}

EchoOff::~EchoOff() {
    if (active_)
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), DWORD(saved_[0]));
}

} // namespace velmora::platform
