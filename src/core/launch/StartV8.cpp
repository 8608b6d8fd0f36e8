/*
 * Turns a mode, a connection and optional extras into a parameter text and starts the platform
 * with it. BuildStartV8 makes the checks and returns a plan that holds either a command or a
 * problem text. StartV8 shows the problem, or passes the command on to StartPlatform, which makes
 * the launch call and shows its own message when that fails.
 */
#include "core/launch/StartV8.h"

#include "core/MessageSink.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/launch/ConnectionMask.h"
#include "core/launch/PlatformArguments.h"
#include "core/launch/PlatformExe.h"
#include "core/settings/Blank.h"
#include "platform/ProcessLauncher.h"

#include <QFileInfo>

namespace velmora::launch {

namespace {

// A blank name counts as absent, so dataProcessor and alternativeExe may be left empty.
bool isFile(const QString& name) {
    return !settings::IsBlank(name) && QFileInfo(name).isFile();
}

} // namespace

StartPlan BuildStartV8(int v8Version, const QString& mode, const QString& connection,
                       const QString& extra, const QString& alternativeExe,
                       const QString& dataProcessor) {
    StartPlan plan;
    QString folder;
    if (connection.startsWith(QLatin1String("File="))) {
        folder = catalogue::GetInfobaseFolder(connection);
        if (!QFileInfo(folder).isDir()) {
            // The rest of a connection string may follow the folder: its password is not shown.
            plan.problem = QStringLiteral("Каталог информационной базы не найден!\r") +
                           catalogue::GetInfobaseFolder(MaskConnectionSecrets(connection));
            return plan;
        }
    }
    // Srvr="host"; becomes Srvr=""host""; here, and SplitPlatformArguments turns it back into the
    // original inside one argument.
    const QString quoted = DoubleQuotes(connection);

    // Each piece built here brings its own blanks, so extra needs none at its ends to stay apart
    // from its neighbours. Doubled blanks vanish in the split.
    QString text = " " + mode + " ";
    if (!settings::IsBlank(connection)) {
        // folder is filled only for a File= connection, and an empty or missing one has already
        // returned above, so empty here means another kind of connection.
        if (!folder.isEmpty())
            text += " /F\"" + folder + "\" ";
        else
            text += " /IBConnectionString \"" + quoted + "\" ";
    }
    text += extra;
    if (isFile(dataProcessor))
        text += " /Execute \"" + DoubleQuotes(dataProcessor) + "\"";

    const QString exe = isFile(alternativeExe) ? alternativeExe : DefaultPlatformExe(v8Version);
    if (!isFile(exe)) {
        plan.problem = QStringLiteral("Файл не найден!\r") + exe;
        return plan;
    }
    // The list is split from the finished text, so both forms of the parameters describe the same
    // start.
    plan.command = {exe, text, SplitPlatformArguments(text)};
    return plan;
}

bool StartPlatform(const StartCommand& command) {
    QString reason;
    const platform::StartRequest request{command.program, command.arguments, QString(),
                                         command.parameterText};
    if (platform::startDetached(request, &reason))
        return true;
    // The arguments may hold a password: only the program is named.
    messages().showMessage(QStringLiteral("Не удалось запустить программу!\r") + command.program +
                           QStringLiteral("\r") + reason);
    return false;
}

bool StartV8(int v8Version, const QString& mode, const QString& connection, const QString& extra,
             const QString& alternativeExe, const QString& dataProcessor) {
    const StartPlan plan =
        BuildStartV8(v8Version, mode, connection, extra, alternativeExe, dataProcessor);
    if (!plan.ok()) {
        messages().showMessage(plan.problem);
        return false;
    }
    return StartPlatform(plan.command);
}

} // namespace velmora::launch
