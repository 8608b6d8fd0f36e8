#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace velmora::gui {

// The object of each entry of the configuration drop-down: the configuration key of the entry.
class TComboData {
public:
    explicit TComboData(const QString& Param)
        : fParam(Param) {}
    QString Param() const { return fParam; }

private:
    QString fParam;
};

// "Параметры конфигурации": edits the stored parameters of one infobase (configuration and
// release, platform, update check, launch keys, data processor, own executable, backup folder and
// prefix, and the credentials of both modes). Created for one opening; Init fills it.
class TFormParams : public QDialog {
    Q_OBJECT
public:
    explicit TFormParams(QWidget* owner = nullptr);
    ~TFormParams() override;

    // ListParams: infobase ID, the caption shown in the tree, the tree's platform code as text.
    // UpdateList: the lines of "configid.ini".
    void Init(const QStringList& ListParams, const QStringList& UpdateList, int v8Version);
    // Loads the record of the dialog's infobase from the generation's file into the controls.
    void UpdateForm(int v8Version);
    // The enabling rules of the authentication page.
    void RefreshForm();

    QString infobaseId() const { return id_; }
    int v8Version() const { return v8Version_; }
    // The configuration key of a drop-down entry; empty for none.
    QString comboParam(int index) const;

    void FormCreate();
    void FormActivate();
    void TabSheet1Enter();
    void TabSheet2Enter();
    void BtnSaveClick();
    void CheckRequireClick();
    void CheckLogin1Click();
    void CheckLogin2Click();
    void CheckUseAppExeClick();
    void ComboConfigIDClick();
    void ComboAppListClick();
    void ButSelectFileClick();
    void BuySelectAppExeClick();
    void ButSelectBackupPathClick();
    void ButSetLastUserClick();
    void SpeedButton1Click();

    QLabel* LblCaption = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLineEdit* EditConfigID = nullptr;
    QComboBox* ComboConfigID = nullptr;
    QLineEdit* EdtVersion = nullptr;
    QComboBox* ComboV8version = nullptr;
    QCheckBox* CheckUpdate = nullptr;
    QLineEdit* EdtCommandKeys = nullptr;
    QLineEdit* EdtObrabotka = nullptr;
    QToolButton* ButSelectFile = nullptr;
    QCheckBox* CheckUseAppExe = nullptr;
    QLineEdit* EdtAppExe = nullptr;
    QComboBox* ComboAppList = nullptr;
    QToolButton* BuySelectAppExe = nullptr;
    QLineEdit* EdtBackupPath = nullptr;
    QToolButton* ButSelectBackupPath = nullptr;
    QLineEdit* EdtBackupPrefix = nullptr;
    QCheckBox* CheckRequire = nullptr;
    QCheckBox* CheckLogin1 = nullptr;
    QLineEdit* EdtUserName = nullptr;
    QToolButton* ButSetLastUser = nullptr;
    QLineEdit* EdtUserPassoword = nullptr;
    QCheckBox* CheckLogin2 = nullptr;
    QLineEdit* EdtConfigUserName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* EdtConfigUserPassoword = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Whether saving the record failed (the dialog is confirmed all the same).
    bool saveFailed() const { return saveFailed_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildAuthenticationPage();

    std::vector<TComboData> comboData_; // one per entry of ComboConfigID
    QString id_;
    int v8Version_ = 0;
    bool saveFailed_ = false;
    // What loading had to say, shown once the dialog is on screen.
    QStringList heldMessages_;
    // The password fields as loaded, and whether the user typed into them since.
    QString loadedUserPassword_;
    QString loadedConfigUserPassword_;
    bool userPasswordEdited_ = false;
    bool configUserPasswordEdited_ = false;
};

} // namespace velmora::gui
