#include "Command.h"

namespace velmora::cli {

// Each command lives in its own file and declares its entry here.
int listCommand(const QStringList& arguments);

const QVector<Command>& commands() {
    static const QVector<Command> list = {
        {"list", "[--generation 81|82|83] [--json]",
         "показать деревья информационных баз (по умолчанию все три поколения)", listCommand},
    };
    return list;
}

} // namespace velmora::cli
