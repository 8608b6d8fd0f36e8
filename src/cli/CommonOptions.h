#pragma once

#include "OptionTable.h"

namespace velmora::cli {

// A flag; an option with a value (missing: the usage error when the value is absent).
Option flag(const QString& name, const QString& help);
Option valued(const QString& name, const QString& value, const QString& help,
              const QString& missing, ValueCheck check = nullptr);

// The options several commands share, with their checks and texts.
Option idOption();         // --id ID, never blank; optional (see required())
Option requiredIdOption(); // --id ID, which the command cannot do without
QString missingIdText();   // the usage error of an absent or blank --id
Option generationOption(); // --generation 81|82|83
Option jsonOption(const QString& help);
Option destOption(); // --dest КАТАЛОГ, never blank

// The option made required with the text of its absence.
Option required(Option option, const QString& missing);
// The option as one of the alternatives of a group.
Option inGroup(Option option, int group);

// The generation given, or 83 when none was.
int generationOf(const ParsedOptions& parsed);

} // namespace velmora::cli
