/*
 * Reads one line from standard input, hiding it while it is typed on a terminal, and zeroes the
 * local buffer after decoding.
 */
#include "SecretInput.h"

#include "Command.h"
#include "platform/Terminal.h"

#include <iostream>
#include <string>

namespace velmora::cli {

bool readSecretLine(const QString& prompt, QString* secret) {
    std::string line;
    bool read = false;
    if (platform::isTerminal(platform::StandardStream::Input)) {
        printErr(prompt);
        // Echo stays off until this block ends. The typed Enter is not shown either, hence the
        // newline printed afterwards.
        platform::EchoOff echoOff;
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
