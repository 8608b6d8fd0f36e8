#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QPushButton;
class QFrame;

namespace velmora::gui {

// The launch-key chooser shown before a start with parameters: which infobase is about to start,
// the line of launch keys to pass, and a grid of known keys ("cmdkeys.ini") that a double-click,
// Enter or Space adds to the line or takes out again; Enter in the line starts. Every key shows
// whole and every row is visible. The user name and password are never shown.
class TFormExecute : public QDialog {
    Q_OBJECT
public:
    explicit TFormExecute(QWidget* owner = nullptr);

    // Param: 0 caption, 1 connection string, 2 platform code, 3 user name, 4 password, 5 the
    // current launch-key line (only 0, 1 and 5 are used). ListKeys: the lines of "cmdkeys.ini".
    void Init(const QStringList& Param, const QStringList& ListKeys);
    // The launch-key line as edited, not trimmed.
    QString GetResult() const;

    // Empties the line and focuses it.
    void SpeedButton1Click();
    // Adds the key of the current row to the line, or takes it out when it is there.
    void ValueListEditor1DblClick();

    QFrame* Shape1 = nullptr;
    QLabel* LabelCaption = nullptr;
    QLabel* LabelPath = nullptr;
    QLineEdit* EditParams = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QTableWidget* ValueListEditor1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the key column to the longest key and the grid to show all its rows.
    void fitGridToKeys();
};

} // namespace velmora::gui
