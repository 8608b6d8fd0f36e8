#pragma once

#include <QString>

namespace velmora::test {

// What desktop-file-validate says about a desktop entry: its errors and warnings, one a line;
// empty when the entry is clean. Hints are advice, not faults, and are left out. A missing
// validator is reported as a problem too, so a test never passes without having checked.
QString desktopEntryProblems(const QString& path);

} // namespace velmora::test
