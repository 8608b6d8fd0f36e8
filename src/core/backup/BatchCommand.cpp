/*
 * Composes the command line of one Designer batch run by joining the connection, the credentials
 * and the tail of the operation. A masked form of the connection is built beside it for logging.
 */
#include "core/backup/BatchCommand.h"

#include "core/catalogue/InfobaseFolder.h"
#include "core/launch/AuthArgs.h"
#include "core/launch/ConnectionMask.h"
#include "core/launch/PlatformArguments.h"

namespace velmora::backup {

QString GetConnectArgs(const QString& ibConnect) {
    if (ibConnect.startsWith(QLatin1String("Srvr")))
        return " /IBConnectionString \"" + launch::DoubleQuotes(ibConnect) + "\" ";
    return " /F\"" + launch::DoubleQuotes(catalogue::GetInfobaseFolder(ibConnect)) + "\" ";
}

QString BatchTail(ServiceMode mode, const RunFiles& files) {
    const QString first = launch::DoubleQuotes(files.output);
    const QString second = launch::DoubleQuotes(files.log);
    switch (mode) {
    case ServiceMode::Dump:
        return " /DumpIB \"" + first + "\" /Out \"" + second + "\"";
    case ServiceMode::SaveConfig:
        return " /DumpCfg \"" + first + "\" /Out \"" + second + "\"";
    case ServiceMode::Zip:
    // Zip has no tail of its own and shares the one of the test below.
    case ServiceMode::Test:
        break;
    }
    // Here the output file takes the messages through /Out and the log file takes the result; in
    // the other modes /Out names the log file.
    return " /CheckConfig -ConfigLogicalIntegrity /IBCheckAndRepair -LogAndRefsIntegrity "
           "-RecalcTotals -Rebuild -BadRefCreate -BadDataCreate /Out \"" +
           first + "\" /DumpResult \"" + second + "\" /DisableStartupMessages";
}

BatchRun BuildBatchRun(ServiceMode mode, const QString& exe, const QString& ibConnect,
                       const QString& user, const QString& password, const RunFiles& files) {
    const QString text = " config " + GetConnectArgs(ibConnect) +
                         launch::GetAuthArgs(user, password, false) + BatchTail(mode, files);
    BatchRun run;
    // The argument list is split from the very text stored beside it, so the two cannot drift
    // apart.
    run.command = {exe, text, launch::SplitPlatformArguments(text)};
    // Masking touches this copy only; the command above carries the real connection.
    run.maskedConnect = GetConnectArgs(launch::MaskConnectionSecrets(ibConnect));
    return run;
}

} // namespace velmora::backup
