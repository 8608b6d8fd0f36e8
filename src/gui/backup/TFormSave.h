#pragma once

#include "core/backup/RunOutcome.h"
#include "core/backup/ServiceDispatch.h"
#include "core/backup/ServiceRun.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace velmora::gui {

// "Сохранение данных": one service operation of one infobase. Page 1 lets the user confirm the
// target folder and the credentials; page 2 shows the run with its progress, then the outcome
// in green or red with "Открыть папку с архивом" and "Закрыть", and closes itself 15 seconds
// later. The operation never blocks the window; a ZIP save can be cancelled while it runs.
// Closing is refused while an operation runs. The window deletes itself when closed.
class TFormSave : public QDialog {
    Q_OBJECT
public:
    // The outcome colours: those of the style in effect, readable on the window.
    static QColor successColor();
    static QColor failureColor();

    explicit TFormSave(QWidget* owner);
    ~TFormSave() override;

    // Loads a runner list: window-wide values, title, infobase name, folder, credentials.
    void SetParams(const backup::RunnerParams& AParams);
    backup::ServiceMode mode() const { return request_.mode; }
    // Starts the operation with the folder and credentials as they stand.
    void Button2Click();
    void Button1Click();
    // Esc: closes the window, but never while an operation runs.
    void reject() override;
    void ButCloseClick();
    void BtnOpenDestFolderClick();
    void SpeedButton3Click();
    // One tick of the auto-close countdown (Timer1 calls it every second).
    void Timer1Timer();
    // Asks a running ZIP save to stop.
    void ButCancelClick();

    // The remaining auto-close ticks.
    int counter() const { return counter_; }
    bool running() const;
    // The last outcome; empty before the first run ends.
    const backup::RunOutcome& outcome() const { return outcome_; }
    // The folder chooser; tests replace it (folder in and out, false when cancelled).
    void setFolderChooser(std::function<bool(QString&)> chooser) {
        chooseFolder_ = std::move(chooser);
    }
    // What happens when an operation ends (the main window flashes); empty for nothing.
    void setEndNotice(std::function<void()> notice) { endNotice_ = std::move(notice); }

    QWidget* PanelTop;
    QLabel* LabelTitle;
    QLabel* LabelCaption;
    QStackedWidget* PageControl1;
    QLabel* Label5;
    QLineEdit* EditPath;
    QToolButton* SpeedButton3;
    QWidget* PanelUser;
    QLineEdit* EditLogin;
    QLineEdit* EditPassword;
    QPushButton* ButExecute;
    QPushButton* Button1;
    QLabel* LabelWatMessage;
    QProgressBar* ProgressBar1;
    QPushButton* ButCancel;
    QWidget* PanelCommands;
    QPushButton* BtnOpenDestFolder;
    QPushButton* ButClose;
    QTimer* Timer1;

signals:
    // The operation ended and its outcome is shown.
    void operationFinished(const velmora::backup::RunOutcome& outcome);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showOutcome(const backup::RunOutcome& outcome);
    void setMessageColor(const QColor& color);

    backup::RunRequest request_;
    backup::RunOutcome outcome_;
    backup::ServiceRun* run_ = nullptr;
    int counter_ = 15;
    std::function<bool(QString&)> chooseFolder_;
    std::function<void()> endNotice_;
};

} // namespace velmora::gui
