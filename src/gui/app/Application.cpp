/*
 * Wraps Qt's event delivery in a guard, so an exception thrown by a handler is recorded and shown
 * instead of unwinding into the event loop.
 */
#include "gui/app/Application.h"

#include "gui/app/ProgramIcon.h"
#include "gui/app/QtTexts.h"

#include "core/MessageSink.h"
#include "core/diag/CrashFile.h"
#include "core/diag/Failure.h"

namespace velmora::gui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    installQtRussianTexts(*this);
    setWindowIcon(programIcon());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded(receiver, event);
}

bool Application::deliverGuarded(QObject* receiver, QEvent* event) {
    auto* app = static_cast<QApplication*>(QCoreApplication::instance());
    try {
        // The qualified call bypasses the virtual notify, which would lead straight back here and
        // recurse without end.
        return app->QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ApplicationEvents1Exception(diag::messageOf(error));
    } catch (...) {
        ApplicationEvents1Exception(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void Application::ApplicationEvents1Exception(const QString& message) {
    // Written before the box, which may wait for the user.
    diag::AppendCrashLine(message);
    messages().showError(message);
}

} // namespace velmora::gui
