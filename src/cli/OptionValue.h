#pragma once

#include <QString>
#include <QStringList>

namespace velmora::cli {

// Reads the value of "--name value" or "--name=value" at args[i] (i moves past a separate
// value); false when the value is missing.
bool optionValue(const QStringList& args, int& i, const QString& name, QString* value);

// Reads the value of "--generation" like optionValue; false unless it is 81, 82 or 83.
bool generationValue(const QStringList& args, int& i, const QString& name, int* generation);
// The usage error text of a bad "--generation".
QString generationError();

} // namespace velmora::cli
