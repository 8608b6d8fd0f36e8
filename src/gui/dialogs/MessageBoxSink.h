#pragma once

#include "core/MessageSink.h"

#include <QPointer>
#include <QWidget>

namespace velmora::gui {

// Messages of the core as message boxes over the owner window. Plain messages and error boxes do
// not block: they stay open beside the window while the program goes on (a notice must never stop
// the end of the session). Questions wait for the answer. While a modal dialog is shown, the boxes
// go over that dialog. Every message is also written to stderr,
// where a user who started the program from a terminal sees it.
//
// A question whose "Да" deletes, replaces or gives away something has "Нет" as its default
// button, so that a hasty Enter keeps things as they are.
class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner = nullptr);

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool askQuestion(const QString& text) override;
    // A question in a box with its own title instead of the program's name.
    bool askTitledQuestion(const QString& title, const QString& text);

    // Whether a question's "Да" deletes, replaces or gives away something.
    static bool isDestructiveQuestion(const QString& text);

private:
    QWidget* visibleOwner() const;

    QPointer<QWidget> owner_;
};

} // namespace velmora::gui
