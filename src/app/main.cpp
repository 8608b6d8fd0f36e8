#include "app/StartupReport.h"
#include "cli/Cli.h"
#include "gui/app/Application.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/styles/Styles.h"
#include "platform/ProgramStart.h"
#include "platform/SingleInstance.h"
#include "platform/desktop/DisplayProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const QStringList arguments = velmora::platform::programArguments(argc, argv);

    if (velmora::cli::isCommandLine(arguments)) {
        velmora::platform::useParentConsole();
        QCoreApplication app(argc, argv);
        return velmora::cli::run(arguments);
    }

    if (!velmora::desktop::displayAvailable()) {
        std::fputs(
            "Velmora: нет графического дисплея (DISPLAY, WAYLAND_DISPLAY), окно открыть нельзя; "
            "работа из командной строки: velmora --help\n",
            stderr);
        return 2;
    }

    velmora::gui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    // The window ends the program itself when it really closes; a window hidden in the tray or a
    // notice left open must not decide that.
    QApplication::setQuitOnLastWindowClosed(false);

    velmora::platform::SingleInstance instance(QStringLiteral("Proj"));
    if (instance.start() == velmora::platform::SingleInstance::Role::Second)
        return 0;

    velmora::gui::applyStyle(QStringLiteral("Silver"));
    velmora::gui::TFormMain form(arguments);
    QObject::connect(&instance, &velmora::platform::SingleInstance::activationRequested, &form,
                     &velmora::gui::TFormMain::bringToFront);
    velmora::gui::reportStartupSteps(
        &form, form.infobaseTrees(), [&form](int v8Version) { return form.treeFilled(v8Version); },
        sinceMain);
    // SIGTERM or the session manager may have closed the window while it was starting, before
    // there was an event loop to quit: then the program ends here.
    if (!form.hasClosed())
        form.show();
    return form.hasClosed() ? 0 : app.exec();
}
