#include "Command.h"

namespace velmora::cli {

// Each command lives in its own file and declares its entry here.

const QVector<Command>& commands() {
    static const QVector<Command> list = {
    };
    return list;
}

} // namespace velmora::cli
