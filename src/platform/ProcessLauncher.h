#pragma once

#include <QString>
#include <QStringList>

namespace velmora::platform {

// Starts a program detached, with an argument list (never through a shell), and does not wait
// for it. The program's standard streams go to /dev/null. An empty working folder keeps the
// current one. Returns false with a reason when the program could not be started.
bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder, QString* error = nullptr);

} // namespace velmora::platform
