#pragma once

#include "core/ini/IniFile.h"

#include <QString>

namespace velmora::settings {

// Section and key names of "default.ini". Other areas read their options through these names.
namespace key {
inline const QString Default = QStringLiteral("Default");
inline const QString v8version = QStringLiteral("v8version");
inline const QString Style = QStringLiteral("Style");
inline const QString BackupPath = QStringLiteral("BackupPath");
inline const QString UpdateWebAddress = QStringLiteral("UpdateWebAddress");
inline const QString ShowDelConfigs = QStringLiteral("ShowDelConfigs");
inline const QString WinPos = QStringLiteral("WinPos");
inline const QString OnCloseMinimaze = QStringLiteral("OnCloseMinimaze");
inline const QString Autorun = QStringLiteral("Autorun");
inline const QString OnMinimaze = QStringLiteral("OnMinimaze");
inline const QString OnDblClick = QStringLiteral("OnDblClick");
inline const QString FontSize = QStringLiteral("FontSize");
inline const QString ActionAfterRun = QStringLiteral("ActionAfterRun");

inline const QString IBases = QStringLiteral("IBases");
inline const QString Check83 = QStringLiteral("Check83");
inline const QString Check82 = QStringLiteral("Check82");
inline const QString Check81 = QStringLiteral("Check81");
inline const QString v83 = QStringLiteral("v83");
inline const QString v82 = QStringLiteral("v82");
inline const QString v81 = QStringLiteral("v81");

inline const QString Snegopat = QStringLiteral("Snegopat");
inline const QString UseSnegopat81 = QStringLiteral("UseSnegopat81");
inline const QString UseSnegopat82 = QStringLiteral("UseSnegopat82");
inline const QString UseSnegopat83 = QStringLiteral("UseSnegopat83");
inline const QString SnegopatExe = QStringLiteral("SnegopatExe");

inline const QString HotKeys = QStringLiteral("HotKeys");
inline const QString UseHotKeys = QStringLiteral("UseHotKeys");

inline const QString Shortcuts = QStringLiteral("Shortcuts");
inline const QString ListViewStyle = QStringLiteral("ListViewStyle");

inline const QString MainWin = QStringLiteral("MainWin");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString Top = QStringLiteral("Top");
inline const QString Left = QStringLiteral("Left");

inline const QString ItemSelected = QStringLiteral("ItemSelected");
} // namespace key

// The base address of the vendor's configuration-update repository (two slashes after the host).
QString VendorUpdateAddress();

// What the double-click on an infobase does ("OnDblClick").
enum class DblClickAction {
    Enterprise = 0,
    EnterpriseWithAuth = 1,
    EnterpriseWithParams = 2,
    Designer = 3
};
// What follows a successful start of the platform ("ActionAfterRun").
enum class AfterRunAction { MinimizeToTaskbar = 0, HideToTray = 1, CloseStarter = 2, Nothing = 3 };

// The program's own options as kept in "default.ini". The member defaults are the states the
// settings page starts with, which is also what the first start writes.
struct ProgramSettings {
    int v8version = 1; // 0 the 8.3 list, 1 the 8.2 list, 2 the 8.1 list
    int style = 4;     // "Стиль 1" .. "Стиль 6"
    QString backupPath;
    QString updateWebAddress = VendorUpdateAddress();
    bool showDelConfigs = false;
    bool winPos = false;
    bool onCloseMinimaze = false;
    bool autorun = false;
    bool onMinimaze = false;
    int onDblClick = 0;     // DblClickAction
    int fontSize = 0;       // 0..3 = 8..11 points
    int actionAfterRun = 0; // AfterRunAction

    bool check83 = false;
    bool check82 = false;
    bool check81 = false;
    QString v83;
    QString v82;
    QString v81;

    bool useSnegopat81 = false;
    bool useSnegopat82 = false;
    bool useSnegopat83 = false;
    QString snegopatExe;

    bool useHotKeys = false;
    int listViewStyle = 1; // 0 small icons, 1 icons, 2 list, 3 table; other values mean "keep"

    // Whether an alternative list file is chosen for a generation (81, 82, 83), and which.
    bool useAlternativeList(int v8Version) const;
    QString alternativeList(int v8Version) const;
    // Whether Designer of a generation starts through Snegopat.
    bool useSnegopat(int v8Version) const;
    DblClickAction dblClickAction() const { return static_cast<DblClickAction>(onDblClick); }
    AfterRunAction afterRunAction() const { return static_cast<AfterRunAction>(actionAfterRun); }

    bool operator==(const ProgramSettings&) const = default;
};

// Reads every option from the INI object. A missing key takes the value of `current` (the state
// the settings page has at that moment), except the keys whose missing value is fixed:
// v8version 1, ActionAfterRun 0, ListViewStyle 1, the Snegopat keys and UseHotKeys (true).
// "Autorun" is read from the file; the window replaces it by the presence of the autostart entry.
ProgramSettings GetSetting(const ini::IniFile& ini, const ProgramSettings& current = {});

// Writes the options to the INI object in their fixed order (window placement, selection and the
// application-list view are written by the window itself). Does not save the file.
void SaveSetting(ini::IniFile& ini, const ProgramSettings& settings);

// Loads the options from a file (a missing file gives the start-up states, with UseHotKeys true).
// A file that exists but cannot be read gives the same defaults and its reason in error.
ProgramSettings loadProgramSettings(const QString& fileName, QString* error = nullptr);

} // namespace velmora::settings
