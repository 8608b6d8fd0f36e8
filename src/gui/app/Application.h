#pragma once

#include <QApplication>

namespace velmora::gui {

// The application object. A failure that escapes an event handler is not allowed to end the
// program: it is appended to the crash file, shown in an error box, and the event loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers an event through the running application; a failure escaping the receiver goes to
    // ApplicationEvents1Exception and the event counts as not handled.
    static bool deliverGuarded(QObject* receiver, QEvent* event);

    // The application-wide handler of an uncaught failure: a line in the crash file, then the
    // standard error box.
    static void ApplicationEvents1Exception(const QString& message);
};

} // namespace velmora::gui
