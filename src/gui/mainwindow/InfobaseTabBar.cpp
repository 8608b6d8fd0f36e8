#include "gui/mainwindow/InfobaseTabBar.h"

namespace velmora::gui {

InfobaseTabBar::InfobaseTabBar(QWidget* parent)
    : QTabBar(parent) {
    setObjectName(QStringLiteral("InfobaseTabBar"));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setExpanding(false);
}

void InfobaseTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    // The captions are set by the trees and the filter: whatever they are now, the tip says it.
    for (int tab = 0; tab < count(); ++tab)
        if (tabToolTip(tab) != tabText(tab))
            setTabToolTip(tab, tabText(tab));
}

InfobaseTabWidget::InfobaseTabWidget(QWidget* parent)
    : QTabWidget(parent) {
    setTabBar(new InfobaseTabBar(this));
}

} // namespace velmora::gui
