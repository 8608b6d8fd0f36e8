#pragma once

#include <QString>
#include <QStringList>

namespace velmora::cli {

// Reads the value of "--name value" or "--name=value" at args[i] (i moves past a separate
// value); false when the value is missing.
bool optionValue(const QStringList& args, int& i, const QString& name, QString* value);

} // namespace velmora::cli
