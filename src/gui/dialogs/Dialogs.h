#pragma once

#include <QString>

class QWidget;

namespace velmora::gui {

// Converts a Windows common-dialog filter ("desc|pat; pat|desc|pat") to Qt's name filters
// ("desc (pat pat);;desc (pat)"). "*.*" becomes "*" so that names without a dot match too;
// a pattern repeated within one entry is kept once.
QString convertWindowsFilter(const QString& windowsFilter);

// The file-open dialog: title, filter (Windows form), initial folder and default extension
// (without the dot). Starts without a preset name. On confirmation fileName receives the chosen
// full path and the result is true; otherwise fileName is unchanged. Failures count as cancel.
bool SelectOpenFile(const QString& title, const QString& filter, const QString& initialFolder,
                    const QString& defaultExt, QString& fileName, QWidget* parent = nullptr);

// The file-save dialog; it starts with the incoming fileName as the preset name. Without
// confirmOverwrite an existing file is chosen without the question whether to replace it (for
// callers that never replace one).
bool SelectSaveFile(const QString& title, const QString& filter, const QString& initialFolder,
                    const QString& defaultExt, QString& fileName, QWidget* parent = nullptr,
                    bool confirmOverwrite = true);

// The folder chooser: the incoming folder preselected, only folders, a button for a new folder.
bool SelectFolder(const QString& caption, QString& folder, QWidget* parent = nullptr);

// Opens the folder in the desktop's file manager, or says "Каталог <folder> не найден!" when it
// does not exist. parameters are accepted for the callers' sake; file managers take none.
void OpenFolder(QWidget* owner, const QString& folder, const QString& parameters = {});
// The same for a folder named by its path as the file system spells it (a folder found on disk
// whose name is not valid UTF-8 opens all the same).
void OpenFolder(QWidget* owner, const QByteArray& nativeFolder);

} // namespace velmora::gui
