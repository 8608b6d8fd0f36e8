#pragma once

#include "OptionTable.h"

namespace velmora::cli {

// The options of `velmora backup --all`, which `velmora schedule backup` passes on to it.
enum BackupGroup { TargetGroup = 1, ModeGroup = 2 };
Option backupModeOption(const QString& name); // --zip, --dt, --cf or --test, in ModeGroup
Option keepOption();                          // --keep N, 1 to 10000
Option verifyOption();                        // --verify

// The syntax of `velmora backup`, with its one form.
const CommandSyntax& backupSyntax();

} // namespace velmora::cli
