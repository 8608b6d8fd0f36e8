/*
 * Runs the real main window inside a test: setup fixes the removable-media answer, openWindow()
 * fills `form` and `page`, and teardown closes the window and withdraws the probe. select() works
 * through `page`, so openWindow() has to come first.
 */
#include "MainWindowFixture.h"

#include "core/catalogue/DataTree.h"
#include "core/diag/EventLog.h"
#include "core/settings/SettingsLocation.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/WaitFor.h"

#include <QTabWidget>

namespace velmora::test {

void MainWindowFixture::SetUp() {
    settings::setRemovableDeviceProbe(&fixed);
}

void MainWindowFixture::TearDown() {
    if (form) {
        form->setForceClose();
        form->close();
        form.reset();
    }
    // The probe set in SetUp is the member `fixed`, so it is withdrawn before the fixture is
    // destroyed.
    settings::setRemovableDeviceProbe(nullptr);
    diag::InitLog(box.path("unused/"), false); // the window's log goes with the sandbox
}

void MainWindowFixture::openWindow() {
    form = std::make_unique<gui::TFormMain>();
    form->show();
    ASSERT_TRUE(waitFor([&] { return form->treeFilled(83); }));
    form->PageControl1()->setCurrentIndex(gui::TFormMain::Tab83);
    page = form->infobaseTrees()->page(83);
}

void MainWindowFixture::select(const QString& id) {
    catalogue::TreeNode* node = page->GetNodeByDataID(id, true);
    ASSERT_NE(node, nullptr) << id.toStdString();
    page->selectNode(node);
}

} // namespace velmora::test
