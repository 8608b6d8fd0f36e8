// The end of the session: SIGTERM, SIGINT and the session manager close the window in order.
#include "gui/mainwindow/TFormMain.h"

#include "core/diag/EventLog.h"
#include "platform/TerminationSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace velmora::gui {

void TFormMain::setupEndOfSession() {
    terminationSignals_ = new platform::TerminationSignals(this);
    connect(terminationSignals_, &platform::TerminationSignals::terminationRequested, this,
            &TFormMain::WMQueryEndSession);
    // The session manager asks before logging out; the window closes after the request returns.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        QMetaObject::invokeMethod(this, &TFormMain::WMQueryEndSession, Qt::QueuedConnection);
    });
}

void TFormMain::WMQueryEndSession() {
    setForceClose();
    diag::WriteLog(QStringLiteral("WMQueryEndSession"), QStringLiteral("MainForm"),
                   QStringLiteral("Shutdown Windows"));
    close();
}

} // namespace velmora::gui
