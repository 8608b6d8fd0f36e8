#pragma once

#include "gui/mainwindow/TFormMain.h"
#include "support/FixedRemovableProbe.h"
#include "support/Sandbox.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace velmora::gui {
class InfobaseTreePage;
}

namespace velmora::test {

// The main window over a sandbox, as the user meets it: the test writes the catalogue and the
// settings into `box` in its SetUp, then calls openWindow(), which builds the window, shows it
// and waits until the 8.3 tree is filled. The window is closed for good at the end of the test
// and its event log leaves the sandbox with it. Nothing counts as removable media.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the window, waits for the 8.3 tree and makes its tab the current one.
    // Call it wrapped in ASSERT_NO_FATAL_FAILURE.
    void openWindow();
    // Selects the node of the infobase (or group) with the ID in the 8.3 tree.
    void select(const QString& id);

    Sandbox box;
    FixedRemovableProbe fixed{false};
    std::unique_ptr<gui::TFormMain> form;
    gui::InfobaseTreePage* page = nullptr; // the 8.3 page, once the window is open
};

} // namespace velmora::test
