// The applications page of the main window; the page and its handlers are gui/apps'.
#include "gui/mainwindow/TFormMain.h"

#include "gui/apps/AppsPage.h"

#include <QVBoxLayout>

namespace velmora::gui {

void TFormMain::buildApplications() {
    appsPage_ = new AppsPage(applicationsPage());
    applicationsLayout()->addWidget(appsPage_);
}

int TFormMain::listViewStyle() const {
    return appsPage_->AppListView->viewStyle();
}

void TFormMain::applyListViewStyle(int style) {
    appsPage_->applyStoredViewStyle(style);
}

} // namespace velmora::gui
