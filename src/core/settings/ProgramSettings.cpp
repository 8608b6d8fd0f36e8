/*
 * Moves the program's options between an INI object and a ProgramSettings value, and picks the
 * list file or Snegopat switch that belongs to a platform generation. loadProgramSettings opens a
 * file and passes it to GetSetting, which fills the value key by key; SaveSetting puts values back
 * under the same section and key names. ListViewStyle is read here but not written by SaveSetting,
 * so saving leaves that key of the INI object as it was.
 */
#include "ProgramSettings.h"

namespace velmora::settings {

QString VendorUpdateAddress() {
    return QStringLiteral("http://downloads.v8.1c.ru//ipp/ITSREPV/V8Update/Configs/");
}

namespace {

// The member of a generation (81, 82, 83); the fallback for any other code.
template <class T> T ofGeneration(int v8Version, const T& v81, const T& v82, const T& v83, T none) {
    // With 82 the result is v82; with 0 or 84 it is none, so an unknown generation reads as
    // switched off or as an empty path in the methods below.
    return v8Version == 81 ? v81 : v8Version == 82 ? v82 : v8Version == 83 ? v83 : none;
}

} // namespace

bool ProgramSettings::useAlternativeList(int v8Version) const {
    return ofGeneration(v8Version, check81, check82, check83, false);
}

// Gives the stored path whether or not the generation's check is on; useAlternativeList has to be
// asked separately.
QString ProgramSettings::alternativeList(int v8Version) const {
    return ofGeneration(v8Version, v81, v82, v83, QString());
}

bool ProgramSettings::useSnegopat(int v8Version) const {
    return ofGeneration(v8Version, useSnegopat81, useSnegopat82, useSnegopat83, false);
}

ProgramSettings GetSetting(const ini::IniFile& ini, const ProgramSettings& current) {
    using namespace key;
    // A default-built value, so these fallbacks follow the member initialisers in the header:
    // v8version falls back to 1 even when current holds 2.
    const ProgramSettings fixed;
    // Every member is assigned again below, so this copy only matters for a member added to the
    // struct without a read of its own here.
    ProgramSettings s = current;
    s.v8version = ini.readInteger(Default, v8version, fixed.v8version);
    s.style = ini.readInteger(Default, Style, current.style);
    s.backupPath = ini.readString(Default, BackupPath, current.backupPath);
    s.updateWebAddress = ini.readString(Default, UpdateWebAddress, current.updateWebAddress);
    s.showDelConfigs = ini.readBool(Default, ShowDelConfigs, current.showDelConfigs);
    s.winPos = ini.readBool(Default, WinPos, current.winPos);
    s.onCloseMinimaze = ini.readBool(Default, OnCloseMinimaze, current.onCloseMinimaze);
    s.autorun = ini.readBool(Default, Autorun, current.autorun);
    s.onMinimaze = ini.readBool(Default, OnMinimaze, current.onMinimaze);
    s.onDblClick = ini.readInteger(Default, OnDblClick, current.onDblClick);
    s.fontSize = ini.readInteger(Default, FontSize, current.fontSize);
    s.actionAfterRun = ini.readInteger(Default, ActionAfterRun, fixed.actionAfterRun);
    s.listViewStyle = ini.readInteger(Shortcuts, ListViewStyle, fixed.listViewStyle);
    // These fallbacks ignore current: a switch turned on in the settings page is not carried over
    // when the file lacks its key.
    s.useSnegopat81 = ini.readBool(Snegopat, UseSnegopat81, false);
    s.useSnegopat82 = ini.readBool(Snegopat, UseSnegopat82, false);
    s.useSnegopat83 = ini.readBool(Snegopat, UseSnegopat83, false);
    s.snegopatExe = ini.readString(Snegopat, SnegopatExe, QString());
    // The bare v83 is the key name from namespace key; s.v83 and current.v83 are the option's
    // value.
    s.check83 = ini.readBool(IBases, Check83, current.check83);
    s.v83 = ini.readString(IBases, v83, current.v83);
    s.check82 = ini.readBool(IBases, Check82, current.check82);
    s.v82 = ini.readString(IBases, v82, current.v82);
    s.check81 = ini.readBool(IBases, Check81, current.check81);
    s.v81 = ini.readString(IBases, v81, current.v81);
    // The fallback differs from the member default, which is false: a file without the key turns
    // hot keys on, while a fresh ProgramSettings has them off.
    s.useHotKeys = ini.readBool(HotKeys, UseHotKeys, true);
    return s;
}

// An option added to GetSetting needs its line here too, or a changed value is lost at the next
// load.
void SaveSetting(ini::IniFile& ini, const ProgramSettings& s) {
    using namespace key;
    ini.writeInteger(Default, v8version, s.v8version);
    ini.writeInteger(Default, Style, s.style);
    ini.writeInteger(Default, FontSize, s.fontSize);
    ini.writeBool(Default, OnCloseMinimaze, s.onCloseMinimaze);
    ini.writeBool(Default, Autorun, s.autorun);
    ini.writeBool(Default, OnMinimaze, s.onMinimaze);
    ini.writeInteger(Default, OnDblClick, s.onDblClick);
    ini.writeBool(Default, WinPos, s.winPos);
    ini.writeBool(Default, ShowDelConfigs, s.showDelConfigs);
    ini.writeString(Default, BackupPath, s.backupPath);
    ini.writeInteger(Default, ActionAfterRun, s.actionAfterRun);
    ini.writeString(Default, UpdateWebAddress, s.updateWebAddress);
    ini.writeBool(IBases, Check83, s.check83);
    ini.writeString(IBases, v83, s.v83);
    ini.writeBool(IBases, Check82, s.check82);
    ini.writeString(IBases, v82, s.v82);
    ini.writeBool(IBases, Check81, s.check81);
    ini.writeString(IBases, v81, s.v81);
    ini.writeBool(Snegopat, UseSnegopat81, s.useSnegopat81);
    ini.writeBool(Snegopat, UseSnegopat82, s.useSnegopat82);
    ini.writeBool(Snegopat, UseSnegopat83, s.useSnegopat83);
    ini.writeString(Snegopat, SnegopatExe, s.snegopatExe);
    ini.writeBool(HotKeys, UseHotKeys, s.useHotKeys);
}

ProgramSettings loadProgramSettings(const QString& fileName, QString* error) {
    const ini::IniFile file(fileName);
    if (error)
        *error = file.readError();
    // With current left out, the fallbacks come from a default ProgramSettings, so a file without
    // any keys gives style 4 and v8version 1.
    return GetSetting(file);
}

} // namespace velmora::settings
