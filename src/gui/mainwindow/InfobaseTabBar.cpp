#include "gui/mainwindow/InfobaseTabBar.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTab>

namespace velmora::gui {

InfobaseTabBar::InfobaseTabBar(QWidget* parent)
    : QTabBar(parent) {
    setObjectName(QStringLiteral("InfobaseTabBar"));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideLeft);
    setExpanding(false);
}

int InfobaseTabBar::hintedWidth() const {
    int width = 0;
    for (int tab = 0; tab < count(); ++tab)
        width += tabSizeHint(tab).width();
    return width;
}

bool InfobaseTabBar::squeezed() const {
    // Whether a caption is drawn shortened: its text room is what the style gives it.
    for (int tab = 0; tab < count(); ++tab) {
        QStyleOptionTab option;
        initStyleOption(&option, tab);
        const QRect text = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
        if (text.width() < option.fontMetrics.horizontalAdvance(tabText(tab)))
            return true;
    }
    return false;
}

void InfobaseTabBar::fitInto(int width) {
    // Only a shown bar has its real width: a bar still being built keeps what it is given.
    if (fitting_ || !isVisible())
        return;
    fitting_ = true;
    fit(width);
    fitting_ = false;
}

void InfobaseTabBar::fit(int width) {
    // The pictures as the window gave them, also those given while they were hidden.
    pictures_.resize(count());
    for (int tab = 0; tab < count(); ++tab)
        if (!tabIcon(tab).isNull())
            pictures_[tab] = tabIcon(tab);
    if (!hidden_) {
        // The bar had to shorten a caption: the pictures make room first.
        if (!squeezed())
            return;
        const int withPictures = hintedWidth();
        for (int tab = 0; tab < count(); ++tab)
            setTabIcon(tab, QIcon());
        hidden_ = true;
        hiddenAt_ = width;
        neededAt_ = withPictures;
        pictureWidth_ = withPictures - hintedWidth();
        return;
    }
    // Back when the bar is wider than where they did not fit, by what the captions grew since.
    if (width <= hiddenAt_ + (hintedWidth() + pictureWidth_ - neededAt_))
        return;
    hidden_ = false;
    for (int tab = 0; tab < count(); ++tab)
        if (tabIcon(tab).isNull() && !pictures_[tab].isNull())
            setTabIcon(tab, pictures_[tab]);
}

void InfobaseTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    // The captions are set by the trees and the filter: whatever they are now, the tip says it.
    for (int tab = 0; tab < count(); ++tab)
        if (tabToolTip(tab) != tabText(tab))
            setTabToolTip(tab, tabText(tab));
    // A caption that grew or shrank (the filter's counts) may change what fits.
    if (parentWidget())
        fitInto(parentWidget()->width());
}

InfobaseTabWidget::InfobaseTabWidget(QWidget* parent)
    : QTabWidget(parent)
    , bar_(new InfobaseTabBar(this)) {
    setTabBar(bar_);
}

void InfobaseTabWidget::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    bar_->fitInto(event->size().width());
}

} // namespace velmora::gui
