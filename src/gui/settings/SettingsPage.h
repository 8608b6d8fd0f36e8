#pragma once

#include "core/settings/AttentionSettings.h"
#include "core/settings/ProgramSettings.h"

#include <QLabel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace velmora::gui {

class SettingsPageGroup;

// A label that toggles the check box beside it when clicked.
class ToggleLabel : public QLabel {
    Q_OBJECT
public:
    ToggleLabel(const QString& text, QCheckBox* box, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox* box_;
};

// The settings page of the main window: six collapsible groups with the program's options and
// the buttons that save them and return to the lists. The controls are the live settings: other
// parts of the window read them at the moment they act.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // Puts options into the controls (and enables the list-file fields of checked generations).
    void setSettings(const settings::ProgramSettings& s);
    // The options as the controls hold them.
    settings::ProgramSettings settings() const;
    // The limits of the list of infobases that need care (0: the rule is off).
    void setAttentionSettings(const settings::AttentionSettings& s);
    settings::AttentionSettings attentionSettings() const;

    // Shows the save confirmation beside the save button for a second.
    void showSavedBalloon();
    QLabel* savedNotice() const { return savedNotice_; }
    // The scrolled column of groups.
    QScrollArea* scrollArea() const { return scroll_; }

    QList<SettingsPageGroup*> groups() const { return groups_; }
    // The column of groups, for further groups of other areas.
    QVBoxLayout* columnLayout() const { return columnLayout_; }

    // Group 1
    QComboBox* ComboBoxIBDefault;
    QComboBox* ComboAfterRun;
    QComboBox* ComboDblClick;
    QLineEdit* EditBackupPath;
    QToolButton* ButBackupPath;
    QCheckBox* CheckOnCloseMinimaze;
    QCheckBox* CheckOnMinimaze;
    QCheckBox* CheckWinPos;
    QCheckBox* CheckAutorun;
    ToggleLabel* Label18;
    ToggleLabel* Label23;
    ToggleLabel* Label16;
    ToggleLabel* Label19;
    // Group 2
    QCheckBox* CheckBoxV81;
    QCheckBox* CheckBoxV82;
    QCheckBox* CheckBoxV83;
    QLineEdit* EditV81IBase;
    QLineEdit* EditV82IBase;
    QLineEdit* EditV83IBase;
    QToolButton* ButtV81Folder;
    QToolButton* ButtV82Folder;
    QToolButton* ButtV83Folder;
    // Group 3
    QCheckBox* chkSnegopat81;
    QCheckBox* chkSnegopat82;
    QCheckBox* chkSnegopat83;
    QLineEdit* edtSnegopatExe;
    // Group 4
    QComboBox* ComboBoxStyle;
    QComboBox* ComboSizeFont;
    // Group 5
    QLineEdit* EditUpdateWebAddress;
    QSpinBox* SpinCacheLimit;
    QSpinBox* SpinBackupAge;
    // Group 6
    QCheckBox* CheckSearchDelBases;
    ToggleLabel* Label5;
    QCheckBox* chkHotKeys;
    // Buttons
    QPushButton* BtnSaveSetting;
    QPushButton* BtnResturn;

signals:
    // "Сохранить  по-умолчанию" was pressed.
    void saveRequested();
    // " Вернуться" was pressed.
    void returnRequested();
    // The user chose an entry of the style list.
    void styleChosen(int index);
    // The font-size list was left (or an entry chosen in it).
    void fontSizeLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CheckBoxV8Click(QCheckBox* box, QLineEdit* edit, QToolButton* button);
    void ButtV8FolderClick(QLineEdit* edit);
    void ButBackupPathClick();
    void edtSnegopatExeRightButtonClick();

    // Gives the label column of every group the width of the widest label, so that the fields
    // of all groups line up.
    void alignGroupColumns();

    QList<SettingsPageGroup*> groups_;
    QLabel* savedNotice_ = nullptr;
    QTimer* savedTimer_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    int listViewStyle_ = 1; // kept for the window, which owns the application list
};

} // namespace velmora::gui
