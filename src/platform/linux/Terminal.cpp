/*
 * Tells whether a standard stream is a terminal, and turns off echo on standard input for the
 * lifetime of an EchoOff object. The constructor keeps the old settings as raw bytes and the
 * destructor puts them back.
 */
#include "platform/Terminal.h"

#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

int descriptor(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input:
        return STDIN_FILENO;
    case StandardStream::Output:
        return STDOUT_FILENO;
    case StandardStream::Error:
        break;
    }
    return STDERR_FILENO;
}

static_assert(sizeof(termios) <= sizeof(unsigned long) * 16, "EchoOff keeps a termios");

} // namespace

bool isTerminal(StandardStream stream) {
    return isatty(descriptor(stream)) == 1;
}

EchoOff::EchoOff() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    std::memcpy(saved_, &saved, sizeof saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // Set only if the change took hold, so the destructor knows there is something to restore.
    // TCSAFLUSH also drops input typed before the switch.
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
}

EchoOff::~EchoOff() {
    if (!active_)
        return;
    termios saved{};
    std::memcpy(&saved, saved_, sizeof saved);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

} // namespace velmora::platform
