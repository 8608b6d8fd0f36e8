// The instant filter above the infobase tabs, and the keys of its field that start the match.
#include "gui/mainwindow/TFormMain.h"

#include "gui/trees/FilterField.h"
#include "gui/trees/FilterFieldController.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/HistoryListFilter.h"

#include <QAction>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::gui {

void TFormMain::buildFilter() {
    infobaseFilter_ = new FilterFieldController(this, areaPlaces(), trees_, infobasePage());
    if (auto* layout = qobject_cast<QVBoxLayout*>(infobasePage()->layout()))
        layout->insertWidget(0, infobaseFilter_->EditFilter());
    if (historyList_)
        infobaseFilter_->setHistoryTarget(new HistoryListFilter(historyList_));

    // The keys start what the launch buttons and F2 would, and only while those could: a filter
    // that matches nothing leaves nothing selected, and so nothing to start.
    FilterField* field = infobaseFilter_->EditFilter();
    connect(field, &FilterField::startRequested, this, [this](bool designer) {
        if ((designer ? ActionConfig : ActionEnterprise)->isEnabled())
            Execute1C(designer ? 1 : 0, false, false, false);
    });
    connect(field, &FilterField::parametersRequested, this, [this] {
        if (pageControl1_->currentIndex() != HistoryTab && PopupMenuTree_Param->isEnabled())
            PopupMenuTree_ParamClick();
    });
}

} // namespace velmora::gui
