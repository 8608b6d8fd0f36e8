/*
 * Prepares the settings folder, the empty infobase lists and the event log at start-up. The steps
 * share no variables; each asks GetSettingsFolder again, so the portable decision must be made
 * before the first of them and not change in between.
 */
#include "StartupFiles.h"

#include "SettingsLocation.h"
#include "SystemFacts.h"
#include "core/diag/EventLog.h"
#include "core/io/AtomicFile.h"
#include "core/io/MakePath.h"

#include <QFile>

namespace velmora::settings {

QString PrepareSettingsFolder(QString* error) {
    const QString folder = GetSettingsFolder();
    io::makePath(folder, error);
    return folder;
}

QStringList CreateEmptyInfobaseFiles() {
    QStringList failures;
    // One failure does not stop the loop, so the other generations still get their files.
    for (int generation : {Ibases81File, Ibases82File, Ibases83File}) {
        const QString file = GetSettingsFile(generation);
        if (QFile::exists(file))
            continue;
        QString error;
        // The two-argument arg fills both places in one pass, so a "%2" inside the file name is
        // not replaced by the error text.
        if (!io::writeFileAtomically(file, QByteArray("\xEF\xBB\xBF"), &error))
            failures << QStringLiteral("Не удалось создать файл настроек %1: %2").arg(file, error);
    }
    return failures;
}

bool OpenEventLog(bool enabled, QString* error) {
    return diag::InitLog(GetSettingsFolder() + QStringLiteral("Log/"), enabled, error);
}

void WriteStartupLine() {
    diag::WriteLog(QStringLiteral("Starting Application (step 1)"), QStringLiteral("MainForm"),
                   GetOSName() + QStringLiteral(" v.") + GetOSVersion() + QStringLiteral("; ") +
                       GetLocalComputerName() + QStringLiteral("; ") + GetLocalUserName());
}

} // namespace velmora::settings
