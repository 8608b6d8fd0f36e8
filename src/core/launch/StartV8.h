#pragma once

#include <QString>
#include <QStringList>

namespace velmora::launch {

// What a start hands to the platform.
struct StartCommand {
    QString program;       // full name of the executable
    QString parameterText; // the platform's parameter text, exactly as built
    QStringList arguments; // parameterText split by the platform's quoting rules
};

// The outcome of preparing a start: either a command, or the message that says why nothing can
// be started (the infobase folder or the executable is missing).
struct StartPlan {
    StartCommand command;
    QString problem; // empty when the command can be started
    bool ok() const { return problem.isEmpty(); }
};

// Builds the start without showing or starting anything. The parameter text joins, with nothing
// in between: " " + mode + " "; for a non-blank connection either " /F\"" + folder + "\" " (a
// connection beginning with "File=") or " /IBConnectionString \"" + connection with every double
// quote doubled + "\" "; extra unchanged; " /Execute \"" + dataProcessor + "\"" when that file
// exists. The executable is alternativeExe when that file exists, else the generation's default.
StartPlan BuildStartV8(int v8Version, const QString& mode, const QString& connection,
                       const QString& extra, const QString& alternativeExe,
                       const QString& dataProcessor);

// Builds the start and runs it detached, not waiting for the platform. When nothing can be
// started, shows why ("Каталог информационной базы не найден!\r" + folder, "Файл не найден!\r" +
// executable, or the system's reason when the program would not start) and returns false.
bool StartV8(int v8Version, const QString& mode, const QString& connection, const QString& extra,
             const QString& alternativeExe, const QString& dataProcessor);

// Starts a prepared command (the second half of StartV8).
bool StartPlatform(const StartCommand& command);

} // namespace velmora::launch
