#pragma once

#include <QLineEdit>

namespace velmora::gui {

// The instant filter's text field above the infobase trees. Esc empties it (and, when it is
// already empty, hands the keyboard back); the down arrow moves into the matches. While the
// field holds text, Enter starts the selected match in 1C:Enterprise mode, Shift+Enter in
// Designer mode and Alt+Enter opens its parameters; an empty field's Enter hands the keyboard to
// the list of the active tab.
class FilterField : public QLineEdit {
    Q_OBJECT
public:
    explicit FilterField(QWidget* parent = nullptr);

signals:
    // The user wants to go on in the list below.
    void leaveRequested();
    // The down arrow: the keyboard goes to the list with the first match selected.
    void matchesRequested();
    // Enter (designer false) or Shift+Enter (designer true) on a text to look for.
    void startRequested(bool designer);
    // Alt+Enter on a text to look for.
    void parametersRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace velmora::gui
