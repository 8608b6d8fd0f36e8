/*
 * Turns the C argument vector into Qt strings from the local encoding, leaving out argv[0].
 */
#include "platform/ProgramStart.h"

namespace velmora::platform {

QStringList programArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void useParentConsole() {}

} // namespace velmora::platform
