#pragma once

#include <QColor>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velmora::platform {
class FileDownloader;
}

namespace velmora::gui {

// "Информация об обновлении" of one infobase: its installed version, the newest release the
// repository names with its date and the releases it installs over, a second check and the
// release description. Created once, owned by the main window and reused. The downloads never
// block it: the result is filled in when it arrives, and closing drops a check still running.
class TFormUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpdate(QWidget* owner);
    ~TFormUpdate() override;

    // AID the infobase ID, AIBName the node's caption, AHostName the update host, AVersion the
    // platform code (81, 82, 83). Reads the configuration ID and version and starts the check.
    void Init(const QString& AID, const QString& AIBName, const QString& AHostName, int AVersion);
    // Checks with the dialog's state; the result is shown when it arrives.
    void CheckUpdate();
    bool checking() const { return checking_; }
    platform::FileDownloader& downloader() { return *downloader_; }

    void ButUpdateClick();
    void ButNewsClick();
    void BtnCloseClick();
    void FormActivate();

    QLabel* LabelIBName;
    QLabel* LabelInfo;
    QLineEdit* EditCurrVer;
    QLabel* LabelWarning;
    QLineEdit* EditLastVer;
    QLabel* LabelLastVer;
    QToolButton* ButUpdate;
    QToolButton* ButNews;
    QPushButton* BtnClose;

signals:
    // A check has shown its result (after its message, if any).
    void checkFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void startCheck(bool thenConfirm);
    void setInfo(const QString& text, const QColor& color);

    platform::FileDownloader* downloader_;
    QString host_;
    QString id_;
    QString configId_;
    int v8Version_ = 0;
    bool checking_ = false;
};

} // namespace velmora::gui
