#pragma once

#include <QIcon>
#include <QList>
#include <QTabBar>
#include <QTabWidget>

namespace velmora::gui {

// The tab bar of the infobase tabs. It never scrolls: when the room is short for every caption,
// the tabs first do without their pictures, then the captions give way from their start, where
// they all read alike ("1C:v"), so that the generation and the counts stay readable and all four
// tabs stay in sight. Each tab's tooltip always holds its whole caption.
class InfobaseTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit InfobaseTabBar(QWidget* parent = nullptr);

    // Hides the pictures when a caption had to be shortened, and shows them again once the
    // given width (the tab widget's) is wider than where they did not fit.
    void fitInto(int width);
    bool picturesShown() const { return !hidden_; }

protected:
    void tabLayoutChange() override;

private:
    int hintedWidth() const; // what the tabs ask for as they are
    bool squeezed() const;
    void fit(int width);

    QList<QIcon> pictures_; // every tab's picture, also while hidden
    bool hidden_ = false;
    int pictureWidth_ = 0; // what the pictures added to the tabs
    int hiddenAt_ = 0;     // the width at which they were hidden
    int neededAt_ = 0;     // and what the tabs asked for with them then
    bool fitting_ = false;
};

// PageControl1: a tab widget with the infobase tab bar.
class InfobaseTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit InfobaseTabWidget(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    InfobaseTabBar* bar_;
};

} // namespace velmora::gui
