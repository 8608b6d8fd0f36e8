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

    // The application-wide handler of an uncaught failure.
    void ApplicationEvents1Exception(const QString& message);
};

} // namespace velmora::gui
