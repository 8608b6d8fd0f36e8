// The window's start-up initialisation.
#include "gui/mainwindow/TFormMain.h"

#include "gui/apps/AppsPage.h"
#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"
#include "gui/trees/InfobaseTrees.h"

#include "core/catalogue/Generation.h"
#include "core/catalogue/TreePrefill.h"

#include "core/diag/EventLog.h"
#include "core/diag/Failure.h"
#include "core/settings/AppVersion.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/StartupFiles.h"
#include "platform/FreedMemory.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

namespace velmora::gui {

void TFormMain::startTreePrefill() {
    // The options as stored: InitForm loads the same ones into the settings page, and a fill
    // whose options or files turn out different is simply done again. The portable mode is not
    // known yet; in it the settings file named here is not the one the fills use.
    const settings::ProgramSettings stored =
        settings::loadProgramSettings(settings::GetSettingsFile(settings::DefaultFile));
    const catalogue::CatalogueSettings catalogueSettings = catalogue::FromProgramSettings(stored);
    // The default tab (0 the 8.3 list, 1 the 8.2 list, 2 the 8.1 list) is shown and filled
    // first, then the others in the order of fillUnfilledTrees.
    const int shown = stored.v8version == 0 ? 83 : stored.v8version == 2 ? 81 : 82;
    std::vector<catalogue::FillOptions> fills{catalogue::MakeFillOptions(shown, catalogueSettings)};
    for (int v8Version : catalogue::kGenerations)
        if (v8Version != shown)
            fills.push_back(catalogue::MakeFillOptions(v8Version, catalogueSettings));
    for (catalogue::FillOptions& options : fills)
        options.measureCacheSizes = false;
    prefill_ = std::make_unique<catalogue::TreePrefill>(std::move(fills));
}

void TFormMain::endTreePrefill() {
    trees_->usePrefill(nullptr);
    prefill_.reset();
    // The lists were read and grouped on another thread, whose allocator arena keeps what they
    // freed; the window would otherwise hold that for the rest of its life.
    platform::returnFreedMemory();
}

void TFormMain::applyCaption() {
    QString caption = QStringLiteral("Velmora - ") + settings::GetAppVersion();
    if (settings::DetectExecutablePortableMode())
        caption +=
            QStringLiteral("  [portable ") + settings::ExecutableDrive() + QStringLiteral(" ]");
    setWindowTitle(caption);
}

void TFormMain::initialControlStates() {
    if (auto* clearMode = findChild<QComboBox*>(QStringLiteral("ComboClearMode")))
        clearMode->setCurrentIndex(0);
    for (const char* name : {"LabelFolderIB", "LabelLastDate"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->clear();
    settings::ProgramSettings start;
    start.listViewStyle = settingsPage_->settings().listViewStyle;
    settingsPage_->setSettings(start);
}

void TFormMain::InitForm() {
    const QString mainForm = QStringLiteral("MainForm");
    applyCaption();
    styleChanged_ = false;
    initialControlStates();

    settingsFolder_ = settings::PrepareSettingsFolder();

    const QString defaultIni = settings::GetSettingsFile(settings::DefaultFile);
    const bool existed = QFileInfo::exists(defaultIni);
    settingsIni_.setFileName(defaultIni);
    settingsIni_.reload();
    // A file that is there but cannot be read ends the start-up here: the window goes on with the
    // initial states in memory, and the object refuses to save over the stored options.
    if (settingsIni_.readFailed())
        throw diag::Failure(settingsIni_.readError());
    if (existed) {
        GetSetting();
    } else {
        QString error;
        if (!SaveSetting(&error))
            throw diag::Failure(error);
    }

    // The list-file names of the generations are worked out by the trees from the settings
    // when they fill; the fields of unchecked generations are disabled by the page itself.
    const int defaultTab = settingsPage_->ComboBoxIBDefault->currentIndex();
    if (defaultTab >= 0 && defaultTab <= 2)
        pageControl1_->setCurrentIndex(defaultTab); // 0 the 8.3 tab, 1 8.2, 2 8.1
    SetNewStile(QString(), settingsPage_->ComboBoxStyle->currentIndex());

    seedCatalogues();
    const QStringList failures = settings::CreateEmptyInfobaseFiles();
    if (!failures.isEmpty())
        throw diag::Failure(failures.join(QStringLiteral("\r\n")));

    QString logError;
    if (!settings::OpenEventLog(loggingSwitch_, &logError))
        throw diag::Failure(logError);
    settings::WriteStartupLine();
    showLocalAddress();
    SetFontSize(0);

    diag::WriteLog(QStringLiteral("Starting Application (step 2)"), mainForm,
                   QStringLiteral("Update apps"));
    appsPage_->AppSetEditMode(0);
    appsPage_->AppUpdateList();
    diag::WriteLog(QStringLiteral("Starting Application (step 3)"), mainForm,
                   QStringLiteral("Update history"));
    tray_->setVisible(true);
    SetFormPos();
}

} // namespace velmora::gui
