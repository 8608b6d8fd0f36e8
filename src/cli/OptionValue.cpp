/*
 * Reads option values directly from an argument list at the caller's index, with generationValue
 * adding a fixed set of accepted values.
 */
#include "OptionValue.h"

namespace velmora::cli {

bool optionValue(const QStringList& args, int& i, const QString& name, QString* value) {
    const QString arg = args[i];
    if (arg.startsWith(name + '=')) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    // Unlike parseOptions, this takes the next argument as the value even if it starts with "--".
    if (i + 1 >= args.size())
        return false;
    *value = args[++i];
    return true;
}

bool generationValue(const QStringList& args, int& i, const QString& name, int* generation) {
    QString value;
    if (!optionValue(args, i, name, &value) || (value != "81" && value != "82" && value != "83"))
        return false;
    *generation = value.toInt();
    return true;
}

QString generationError() {
    return QStringLiteral("Поколение платформы должно быть 81, 82 или 83.");
}

} // namespace velmora::cli
