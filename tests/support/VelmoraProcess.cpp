/*
 * Runs the built program as a child process, feeds its standard input and collects its exit code
 * and output once it has ended.
 */
#include "support/VelmoraProcess.h"

#include <QProcess>

namespace velmora::test {

ProcessOutput runVelmora(const QStringList& arguments) {
    return runVelmora(arguments, {});
}

ProcessOutput runVelmora(const QStringList& arguments, const QByteArray& input) {
    QProcess p;
    p.start(VELMORA_BIN_DIR "/velmora", arguments);
    if (!input.isEmpty())
        p.write(input);
    // Without this, a program that reads its input to the end would wait on.
    p.closeWriteChannel();
    ProcessOutput o;
    if (!p.waitForFinished(60000))
        return o;
    o.code = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

} // namespace velmora::test
