#include "SecretInput.h"

#include "Command.h"

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace velmora::cli {

namespace {

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

} // namespace

bool readSecretLine(const QString& prompt, QString* secret) {
    std::string line;
    bool read = false;
    if (isatty(STDIN_FILENO)) {
        printErr(prompt);
        EchoOff echoOff;
        read = bool(std::getline(std::cin, line));
        printErr(QStringLiteral("\n"));
    } else {
        read = bool(std::getline(std::cin, line));
    }
    if (!read && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    *secret = QString::fromUtf8(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return true;
}

} // namespace velmora::cli
