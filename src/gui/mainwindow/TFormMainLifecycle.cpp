// Start-up, activation and closing of the main window.
#include "gui/mainwindow/TFormMain.h"

#include "core/MessageSink.h"
#include "core/diag/ErrorReport.h"
#include "core/diag/EventLog.h"
#include "core/diag/Failure.h"
#include "core/settings/Blank.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>

namespace velmora::gui {

namespace {

const QString kMainForm = QStringLiteral("MainForm");

} // namespace

void TFormMain::FormCreate(const QStringList& arguments) {
    loggingSwitch_ = true;
    pageControl2_->setCurrentIndex(InfobasePage);
    applySwitches(arguments);
    try {
        InitForm();
    } catch (const std::exception& error) {
        const QString text =
            QStringLiteral("Ошибка инициализации параметров: ") + diag::messageOf(error);
        diag::WriteLog(QStringLiteral("Error"), kMainForm, text);
        // Before the event log is open the line above is lost; the user must still learn that
        // the settings could not be prepared (for example a read-only settings folder).
        messages().showMessage(text);
    }
    registerHotKeysAtStart();
    enterShownPageAndTab();
}

void TFormMain::applySwitches(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (settings::IsBlank(argument))
            continue;
        const QString word = argument.toUpper();
        if (word == QLatin1String("-EDIT"))
            btnEditIB_->setVisible(true);
        else if (word == QLatin1String("-NOEDIT"))
            btnEditIB_->setVisible(false);
        else if (word == QLatin1String("-NOLOG"))
            loggingSwitch_ = false;
    }
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The trees are filled as soon as the window is up, without waiting for its activation: a
    // session without a window manager never activates it, and one with a window manager
    // activates it only after a round trip. An activation that comes first finds every tree
    // filled already.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                fillShownTreeFirst();
        },
        Qt::QueuedConnection);
}

void TFormMain::fillShownTreeFirst() {
    // The tree on the shown tab is filled and painted before the other two are read: their
    // fills wait behind the window's repaint, which Qt posts with low priority.
    const int tab = pageControl1_->currentIndex();
    const int shown = tab == Tab83 ? 83 : tab == Tab82 ? 82 : tab == Tab81 ? 81 : 0;
    if (shown != 0)
        fillUnfilledTree(shown);
    QCoreApplication::postEvent(this, new QEvent(kFillOtherTrees), Qt::LowEventPriority);
}

void TFormMain::customEvent(QEvent* event) {
    if (event->type() == kFillOtherTrees) {
        if (isVisible())
            fillUnfilledTrees();
        // Trees filled later (a window hidden before this) read their lists afresh.
        endTreePrefill();
        return;
    }
    QMainWindow::customEvent(event);
}

void TFormMain::FormActivate() {
    FormSetFocus();
    fillUnfilledTrees();
}

void TFormMain::fillUnfilledTrees() {
    for (int v8Version : {81, 82, 83})
        fillUnfilledTree(v8Version);
}

void TFormMain::fillUnfilledTree(int v8Version) {
    bool& filled = treeFilled_[v8Version - 81];
    if (filled)
        return;
    // Marked before the fill: a fill that failed is not retried at the next activation.
    filled = true;
    try {
        firstFillTree(v8Version);
    } catch (const std::exception& error) {
        diag::LogError(
            error,
            QStringLiteral("Ошибка начального заполнения дерева данных (%1)!").arg(v8Version),
            QStringLiteral("{CE059463-9961-4C51-ABCA-56BEEEBDEC15}"));
    }
}

void TFormMain::FormSetFocus() {
    if (!isVisible() || !pageControl1_->isVisible() ||
        pageControl2_->currentIndex() != InfobasePage)
        return;
    const int index = pageControl1_->currentIndex();
    try {
        QWidget* tab = pageControl1_->currentWidget();
        if (!tab)
            throw diag::Failure(QStringLiteral("нет активной вкладки"));
        QWidget* target = tab;
        for (QWidget* child : tab->findChildren<QWidget*>()) {
            if (child->isVisibleTo(tab) && (child->focusPolicy() & Qt::TabFocus)) {
                target = child;
                break;
            }
        }
        target->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& error) {
        diag::LogError(
            error,
            QStringLiteral("Не удалось установить фокус на объекте (PageIndex=%1) !").arg(index),
            QStringLiteral("{B3F1E450-735F-445F-B49B-74FF09DD48F5}"));
    }
}

bool TFormMain::AskQuestion(const QString& text) {
    return messages().askQuestion(text);
}

void TFormMain::bringToFront() {
    showRestored();
    raise();
    activateWindow();
    FormSetFocus();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    closed_ = true;
    // Closing the main window ends the program, also when a notice is still open beside it.
    QCoreApplication::quit();
}

bool TFormMain::FormCloseQuery() {
    if (forceClose_) {
        try {
            diag::WriteLog(QStringLiteral("FormCloseQuery"), kMainForm,
                           QStringLiteral("Before close form (ForceClose=.t.)"));
        } catch (const std::exception& error) {
            diag::LogError(error, QStringLiteral("Ошибка при FormCloseQuery "),
                           QStringLiteral("{8D4098AC-4D7C-45FA-A5BF-3D987DD795DC}"));
        }
        return true;
    }
    try {
        diag::WriteLog(QStringLiteral("FormCloseQuery"), kMainForm,
                       QStringLiteral("Before close form (ForceClose=.f.)"));
        if (hideToTrayOnClose()) {
            hideToTray();
            return false;
        }
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка при FormCloseQuery "),
                       QStringLiteral("{C03D90F7-9BB3-4CC8-AD04-F10C8D60E8B4}"));
    }
    return true;
}

void TFormMain::FormClose() {
    const QString id = QStringLiteral("{B63A5A7E-54D9-410D-B00B-D015B15A0FCE}");
    try {
        diag::WriteLog(QStringLiteral("FormClose"), kMainForm,
                       QStringLiteral("Closing application"));
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка при FormClose "), id);
        diag::WriteLog(QStringLiteral("FormClose"), kMainForm,
                       QStringLiteral(" Error ") + id + ' ' + diag::messageOf(error));
    }
}

void TFormMain::FormDestroy() {
    try {
        SaveFormPos();
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка при сохранении среды окружения "),
                       QStringLiteral("{218E4C7A-AC26-4E9E-BB13-52D02DDF9206}"));
    }
    try {
        unregisterHotKeys();
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка при Destroy "),
                       QStringLiteral("{141DE6D3-90F8-479A-A32B-0D66BFC2097A}"));
    }
    try {
        releaseTrayIcon();
    } catch (const std::exception&) {
        // the icon goes with the process anyway
    }
}

} // namespace velmora::gui
