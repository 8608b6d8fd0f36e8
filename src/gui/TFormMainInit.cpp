// The window's start-up initialisation.
#include "TFormMain.h"

#include "core/MessageSink.h"
#include "core/settings/AppVersion.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/StartupFiles.h"

#include <QApplication>

namespace velmora::gui {

void TFormMain::applyCaption() {
    QString caption =
        QApplication::applicationName() + QStringLiteral(" - ") + settings::GetAppVersion();
    // A portable copy adds its drive, so the title reads name, " - ", version, then "  [portable
    // ", the drive and " ]".
    if (settings::DetectPortableMode(settings::ExecutableFolder()))
        caption +=
            QStringLiteral("  [portable ") + settings::ExecutableDrive() + QStringLiteral(" ]");
    setWindowTitle(caption);
}

void TFormMain::InitForm() {
    applyCaption();
    settings::PrepareSettingsFolder();
    // Files that could not be created do not stop the start: their messages are joined into one
    // box, one per line, and the log is still opened.
    const QStringList failures = settings::CreateEmptyInfobaseFiles();
    if (!failures.isEmpty())
        messages().showMessage(failures.join(QStringLiteral("\r\n")));
    settings::OpenEventLog(loggingSwitch_);
    settings::WriteStartupLine();
}

} // namespace velmora::gui
