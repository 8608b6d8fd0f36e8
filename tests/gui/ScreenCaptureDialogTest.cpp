/*
 * Drives the screen capture command from a repeating timer, because the command does not return
 * while its modal file dialog is open. The first tick that finds the dialog issues the command
 * again from inside that wait, and a later tick rejects the dialog so that the outer call can
 * return.
 */
#include "gui/mainwindow/TFormMain.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using velmora::gui::TFormMain;

TEST(ScreenCaptureCommand, ASecondRequestWhileTheDialogIsOpenOpensNoSecondDialog) {
    velmora::test::Sandbox sandbox;
    TFormMain form;
    // Ticks may meet the same dialog more than once; a set counts it once, so size() is the number
    // of distinct dialogs.
    QSet<QWidget*> dialogs;
    bool askedAgain = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogs.insert(dialog);
        if (!askedAgain) {
            askedAgain = true;
            // Closes a second dialog, should one open, so that the run cannot hang on it.
            QTimer::singleShot(300, [&, dialog] {
                auto* second = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (second && second != dialog) {
                    dialogs.insert(second);
                    second->reject();
                }
            });
            form.MenuItemScreenCaptureClick(); // the hot key pressed again
            return;
        }
        dialog->reject();
    });
    driver.start(50);
    form.MenuItemScreenCaptureClick();
    EXPECT_TRUE(askedAgain);
    EXPECT_EQ(dialogs.size(), 1);
}
