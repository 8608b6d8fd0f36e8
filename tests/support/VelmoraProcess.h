#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

// What one run of the built program printed and answered.
struct ProcessOutput {
    int code = -1; // -1 when the program did not end within a minute
    QString out;
    QString err;
};

// Runs <build>/bin/velmora with the arguments in the current environment (the test's sandbox).
ProcessOutput runVelmora(const QStringList& arguments);
// The same with the bytes as its standard input (closed after them).
ProcessOutput runVelmora(const QStringList& arguments, const QByteArray& input);

} // namespace velmora::test
