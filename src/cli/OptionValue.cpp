#include "OptionValue.h"

namespace velmora::cli {

bool optionValue(const QStringList& args, int& i, const QString& name, QString* value) {
    const QString arg = args[i];
    if (arg.startsWith(name + '=')) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size())
        return false;
    *value = args[++i];
    return true;
}

} // namespace velmora::cli
