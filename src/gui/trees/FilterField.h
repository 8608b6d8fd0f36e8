#pragma once

#include <QLineEdit>

namespace velmora::gui {

// The instant filter's text field above the infobase trees. Esc empties it (and, when it is
// already empty, hands the keyboard back); Enter and the down arrow hand the keyboard to the
// list of the active tab.
class FilterField : public QLineEdit {
    Q_OBJECT
public:
    explicit FilterField(QWidget* parent = nullptr);

signals:
    // The user wants to go on in the list below.
    void leaveRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace velmora::gui
