#pragma once

#include "core/apps/AppList.h"
#include "gui/apps/AppListView.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace velmora::gui {

// The applications page: the list of other programs kept in "apps.ini", its toolbar, the panel
// of shortcuts to take an entry from (the desktop's or the installed applications') and the
// detail panel in which an entry is shown, edited and started.
class AppsPage : public QWidget {
    Q_OBJECT
public:
    // Modes of the detail panel.
    enum EditMode { Viewing = 0, Editing = 1, NewEntry = 2 };

    explicit AppsPage(QWidget* parent = nullptr);

    // Toolbar `ToolBarApp`.
    QToolBar* ToolBarApp = nullptr;
    QToolButton* ToolButAdd = nullptr; // adds from a file; its drop-down is PopupMenuAppAdd
    QToolButton* ToolButEdit = nullptr;
    QToolButton* ToolButDel = nullptr;
    QToolButton* ToolCheckSmallIcon = nullptr;
    QToolButton* ToolCheckIcon = nullptr;
    QToolButton* ToolCheckList = nullptr;
    QToolButton* ToolCheckRep = nullptr;
    QToolButton* ToolButUpdate = nullptr;
    QMenu* PopupMenuAppAdd = nullptr;
    QAction* AddAppFromFile = nullptr;
    QAction* N2AddAppFromDesctop = nullptr;
    QAction* N2AddAppFromProgramm = nullptr;

    gui::AppListView* AppListView = nullptr;

    // Shortcut panel `AppPanel`.
    QFrame* AppPanel = nullptr;
    QToolButton* AppButClose = nullptr;
    QLineEdit* EditSystemPath = nullptr;
    QListWidget* AppListBox = nullptr;

    // Detail panel.
    QLabel* Image1 = nullptr;
    QLineEdit* EditAppName = nullptr;
    QLineEdit* EditCommand = nullptr;
    QLineEdit* EditArguments = nullptr;
    QLineEdit* EditWorkFolder = nullptr;
    QLineEdit* EditAppID = nullptr;
    QPushButton* ButAppRun = nullptr;
    QPushButton* ButAppFind = nullptr;
    QPushButton* ButAppSave = nullptr;
    QPushButton* ButAppCancel = nullptr;

    // "apps.ini" as the page holds it.
    const apps::AppsFile& appsFile() const { return appsFile_; }
    int editMode() const { return editMode_; }
    // The folders "Добавить из установленных" lists (empty: the user's and the system's).
    void setInstalledFolders(const QStringList& folders) { installedFolders_ = folders; }

    void AppUpdateList();
    // Writes the detail panel to "apps.ini" and to the list; false (after saying why) when the
    // file could not be written, so the typed values stay in the fields.
    bool AppSave();
    void AppSetEditMode(int iMode);
    // Presses exactly the given view button (any other counts as "Таблица") and applies its style.
    void RefreshAppViewStyle(QToolButton* sender);
    // The style stored as "ListViewStyle": 0..3 press the matching button, anything else keeps.
    void applyStoredViewStyle(int style);

    void ToolButAddClick();
    void AddAppFromFileClick();
    void ToolButEditClick();
    void ToolButDelClick();
    void ToolButUpdateClick();
    void N2AddAppFromDesctopClick();
    void N2AddAppFromProgrammClick();
    void AppListBoxDblClick();
    void AppButCloseClick();
    void AppListViewChanging(int row);
    void AppListViewDblClick();
    void ButAppRunClick();
    void ButAppFindClick();
    void ButAppSaveClick();
    void ButAppCancelClick();

private:
    void buildToolBar();
    void buildShortcutPanel();
    QWidget* buildDetailPanel();
    QToolButton* viewButton(const QString& name, const QString& text, const QString& hint,
                            gui::AppListView::Style style);
    void showRow(int row);
    void showIcon(const QString& fileName);
    void fillShortcutList(const QString& folder, bool installed);
    void focusList();

    apps::AppsFile appsFile_;
    QStringList installedFolders_;
    int editMode_ = Viewing;
};

} // namespace velmora::gui
