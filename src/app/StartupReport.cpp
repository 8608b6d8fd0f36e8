/*
 * Times the steps of the program's start by watching the window and the three infobase trees from
 * outside. An event filter catches the first show and the first paint of each tree that has rows,
 * while page signals tell when fills and cache sizes are done. Queued calls move the follow-up
 * work to the event loop, and flags keep each step to one output line.
 */
#include "app/StartupReport.h"

#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTreeView>
#include <QWidget>

#include <array>
#include <cstdio>

namespace velmora::gui {

namespace {

// Lives as a child of the window, which deletes it. Index i in its arrays stands for generation 81
// + i.
class StartupWatch : public QObject {
public:
    StartupWatch(QWidget* window, InfobaseTrees* trees, std::function<bool(int)> treeFilled,
                 const QElapsedTimer& sinceMain)
        : QObject(window)
        , window_(window)
        , treeFilled_(std::move(treeFilled))
        , sinceMain_(sinceMain) {
        window_->installEventFilter(this);
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            InfobaseTreePage* page = trees->page(81 + static_cast<int>(i));
            pages_[i] = page;
            // A tree view paints on its viewport, so the filter has to sit there and not on the
            // view itself.
            page->treeView()->viewport()->installEventFilter(this);
            connect(page, &InfobaseTreePage::sizesFinished, this,
                    [this, i] { sizesDone(static_cast<int>(i)); });
            // The signal's own argument is ignored, since the captured index already names the
            // page. A fill that comes before the first reported paint needs no check here, because
            // painted() makes the same check later.
            connect(page, &InfobaseTreePage::treeFilled, this, [this, i](int) {
                // A fill without cache folders to measure finishes its sizes at once.
                if (!pages_[i]->sizesPending())
                    sizesDone(static_cast<int>(i));
                // The last fill after the shown tree was painted: the trees are all there.
                if (paintedReported_ > 0)
                    QMetaObject::invokeMethod(
                        this, [this] { filled(); }, Qt::QueuedConnection);
            });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            report("shown");
        }
        // A paint of a tree without rows does not count, so an empty view drawn before its fill
        // leaves painted_ unset and a later paint can still be reported.
        if (event->type() == QEvent::Paint)
            for (std::size_t i = 0; i < pages_.size(); ++i)
                if (watched == pages_[i]->treeView()->viewport() &&
                    pages_[i]->model()->rowCount() > 0 && !painted_[i]) {
                    painted_[i] = true;
                    // Reported once the paint (and the flush to the screen that ends it) is done.
                    QMetaObject::invokeMethod(
                        this, [this] { painted(); }, Qt::QueuedConnection);
                }
        // False passes the event on, so watching changes nothing in how the window and the trees
        // behave.
        return false;
    }

private:
    // Runs once for each tree that gets painted, but only the first run writes the line. The
    // counter must be raised before filled() is called, as later fills rely on it being above
    // zero.
    void painted() {
        if (++paintedReported_ == 1)
            report("tree-painted");
        filled();
    }

    // The trees of the hidden tabs are not painted: filled is enough for them.
    void filled() {
        bool all = true;
        for (int v : {81, 82, 83})
            all = all && treeFilled_(v);
        if (all && !filledReported_) {
            filledReported_ = true;
            QByteArray nodes;
            for (InfobaseTreePage* page : pages_)
                nodes += ' ' + QByteArray::number(page->tree().nodeCount());
            report("trees-filled", nodes);
        }
    }

    // May run more than once for the same page, from a fill with nothing pending and from
    // sizesFinished; setting the flag again does no harm.
    void sizesDone(int i) {
        sizes_[static_cast<std::size_t>(i)] = true;
        if (sizes_[0] && sizes_[1] && sizes_[2] && !sizesReported_) {
            sizesReported_ = true;
            report("sizes-finished");
        }
    }

    void report(const char* step, const QByteArray& more = {}) {
        // 123456789 ns is printed as 123.5. The text in more brings its own leading blank.
        std::printf("startup %s %.1f%s\n", step,
                    static_cast<double>(sinceMain_.nsecsElapsed()) / 1e6, more.constData());
        // Output to a pipe is buffered in blocks, so without the flush a reader would get the
        // lines late.
        std::fflush(stdout);
    }

    QWidget* window_;
    std::function<bool(int)> treeFilled_;
    QElapsedTimer sinceMain_;
    std::array<InfobaseTreePage*, 3> pages_{};
    std::array<bool, 3> painted_{};
    std::array<bool, 3> sizes_{};
    int paintedReported_ = 0;
    bool shown_ = false;
    bool filledReported_ = false;
    bool sizesReported_ = false;
};

} // namespace

void reportStartupSteps(QWidget* window, InfobaseTrees* trees, std::function<bool(int)> treeFilled,
                        const QElapsedTimer& sinceMain) {
    // A variable that is set but empty also counts as off.
    if (qEnvironmentVariableIsEmpty("VELMORA_STARTUP_REPORT"))
        return;
    new StartupWatch(window, trees, std::move(treeFilled), sinceMain);
}

} // namespace velmora::gui
