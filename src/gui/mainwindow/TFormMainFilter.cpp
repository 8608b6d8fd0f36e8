// The instant filter above the infobase tabs.
#include "gui/mainwindow/TFormMain.h"

#include "gui/trees/FilterField.h"
#include "gui/trees/FilterFieldController.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/HistoryListFilter.h"

#include <QVBoxLayout>

namespace velmora::gui {

void TFormMain::buildFilter() {
    infobaseFilter_ = new FilterFieldController(this, areaPlaces(), trees_, infobasePage());
    if (auto* layout = qobject_cast<QVBoxLayout*>(infobasePage()->layout()))
        layout->insertWidget(0, infobaseFilter_->EditFilter());
    if (historyList_)
        infobaseFilter_->setHistoryTarget(new HistoryListFilter(historyList_));
}

} // namespace velmora::gui
