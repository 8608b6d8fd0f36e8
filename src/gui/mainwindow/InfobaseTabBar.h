#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace velmora::gui {

// The tab bar of the infobase tabs. It never scrolls: when the window is too narrow for every
// caption, the captions are shortened so that all four tabs stay in sight and can be clicked,
// and each tab's tooltip always holds its whole caption.
class InfobaseTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit InfobaseTabBar(QWidget* parent = nullptr);

protected:
    void tabLayoutChange() override;
};

// PageControl1: a tab widget with the infobase tab bar.
class InfobaseTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit InfobaseTabWidget(QWidget* parent = nullptr);
};

} // namespace velmora::gui
