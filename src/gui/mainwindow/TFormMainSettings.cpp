// Program settings of the main window: loading, saving, seeding and the save button.
#include "gui/mainwindow/TFormMain.h"

#include "gui/settings/SettingsPage.h"

#include "core/MessageSink.h"
#include "core/diag/ErrorReport.h"
#include "core/diag/Failure.h"
#include "core/settings/AttentionSettings.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/Seeds.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/SystemFacts.h"
#include "platform/Autostart.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>

namespace velmora::gui {

namespace {

// The first IPv4 address of the computer's network interfaces that are up, loopback last.
QString firstLocalIPv4() {
    // The first address that is not loopback ends the search, so the result depends on the order
    // in which the system lists its interfaces. Only the first loopback address is remembered, and
    // the fixed text at the end serves when no interface that is up has an IPv4 address.
    QString loopback;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!(nic.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (ip.isLoopback()) {
                if (loopback.isEmpty())
                    loopback = ip.toString();
                continue;
            }
            return ip.toString();
        }
    }
    return loopback.isEmpty() ? QStringLiteral("127.0.0.1") : loopback;
}

} // namespace

void TFormMain::GetSetting() {
    settings::ProgramSettings s = settings::GetSetting(settingsIni_, settingsPage_->settings());
    // The autostart entry, not the file, says whether the program starts with the session.
    s.autorun = platform::autostart::exists();
    // The page gets its values only after the autostart state has replaced the one read from the
    // file, so the check box shows what is really set up in the system.
    settingsPage_->setSettings(s);
    settingsPage_->setAttentionSettings(settings::ReadAttentionSettings(settingsIni_));
    applyListViewStyle(s.listViewStyle);
}

// The result and the error text speak of the settings file alone. A failure to change the
// autostart entry is only logged, so the caller still reports success if the file was saved.
bool TFormMain::SaveSetting(QString* error) {
    settings::SaveSetting(settingsIni_, settingsPage_->settings());
    // Written once they differ from what is stored (the defaults while nothing is), so a file
    // that never had them stays as it was.
    const settings::AttentionSettings limits = settingsPage_->attentionSettings();
    if (limits != settings::ReadAttentionSettings(settingsIni_))
        settings::SaveAttentionSettings(settingsIni_, limits);
    // One save covers both groups of settings, so it has to come after both have been written to
    // the ini object.
    const bool saved = settingsIni_.save(error);
    QString autostartError;
    // This runs even when the file could not be saved. It has its own error string, so that the
    // file's error text reaches the caller unchanged.
    if (!platform::autostart::sync(settingsPage_->CheckAutorun->isChecked(),
                                   settings::ExecutablePath(), &autostartError))
        diag::LogError(diag::Failure(autostartError),
                       QStringLiteral("Ошибка установки значения автозапуска!"),
                       QStringLiteral("{1C57AAE5-2F76-41FF-9A08-6F7E1B82BD5F}"));
    return saved;
}

void TFormMain::BtnSaveSettingClick() {
    QString error;
    if (SaveSetting(&error))
        settingsPage_->showSavedBalloon();
    else
        messages().showMessage(QStringLiteral("Не удалось сохранить настройки в файл ") +
                               settingsIni_.fileName() + QStringLiteral(":\r\n") + error);
    // Done after a failed save too: a style chosen on the page is already applied, and the trees
    // must be refilled for it either way.
    CheckChangingStyle();
}

// The files are handled in the order of the table, and the first failure throws, so later ones are
// then not attempted. A further seed file needs only another row.
void TFormMain::seedCatalogues() {
    const struct {
        int index;
        QByteArray bytes;
    } seeds[] = {{settings::ConfigIdFile, settings::configIdSeed()},
                 {settings::CmdKeysFile, settings::cmdKeysSeed()}};
    for (const auto& seed : seeds) {
        QString error;
        const QString file = settings::GetSettingsFile(seed.index);
        if (!settings::writeSeedIfMissing(file, seed.bytes, &error))
            throw diag::Failure(QStringLiteral("Не удалось создать файл ") + file +
                                QStringLiteral(": ") + error);
    }
}

void TFormMain::showLocalAddress() {
    // clearPageStatus empties panels 0 to 2 only, so this text in panel 3 stays when the page
    // changes.
    statusPanels_[3]->setText(firstLocalIPv4() + QStringLiteral(" (") +
                              settings::GetLocalComputerName() + QStringLiteral(")"));
}

} // namespace velmora::gui
