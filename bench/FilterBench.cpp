// The instant filter on 10,000 infobases across the three generations: the time from one more
// typed character to narrowed trees and history. Two figures per keystroke:
//   core:   the three trees' and the history's narrowing (what must be found and changed);
//   window: the same through the window's tree pages and its history list of 10,000 rows, in
//           four tabs as the window has them (offscreen, 1600x900: more rows painted than in
//           the window's usual size), including the views' layout and painting after the
//           keystroke. Every keystroke narrows all four lists, as in the window, but only the
//           current tab is on screen: the texts are typed twice, once on the 8.3 tree's tab and
//           once on the history's (the list with the most columns painted), and the figures
//           cover both.
// Run: build-bench/bin/velmora_bench_filter (a Release tree with -DVELMORA_BENCH=ON).
// Prints the median, the 90th percentile and the worst keystroke; the goal is one frame (16 ms).
#include "CatalogueGenerator.h"

#include "core/catalogue/HistoryFilter.h"
#include "core/catalogue/TreeFill.h"
#include "core/catalogue/TreeFilter.h"
#include "core/favorites/History.h"
#include "gui/trees/HistoryList.h"
#include "gui/trees/HistoryListFilter.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/TreeFilterView.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace velmora;

// Typed one character at a time, each from an empty field: long common prefixes that keep every
// infobase, connection and ID fragments, and texts that match nothing.
const char* const kTyped[] = {
    "информационная база 4217", "srv3", "ib123", "00002a", "ёлка", "база 99", "ref=\"db77",
    "Информационная База 1"};

struct Stats {
    std::vector<QString> texts; // the field's text after each keystroke
    std::vector<double> wall;   // ms by the clock on the wall
    std::vector<double> cpu;    // ms of this thread's processor time: what the work costs on a
                                // machine whose cores other programs share
    void print(const char* name) {
        const auto line = [&](const char* kind, std::vector<double> ms) {
            const auto worst = std::max_element(ms.begin(), ms.end()) - ms.begin();
            const QString text = static_cast<std::size_t>(worst) < texts.size()
                                     ? texts[static_cast<std::size_t>(worst)]
                                     : QString();
            std::sort(ms.begin(), ms.end());
            const auto at = [&](double q) {
                return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
            };
            std::printf(
                "%-8s %-4s keystrokes %zu  median %.3f ms  p90 %.3f ms  max %.3f ms  (\"%s\")\n",
                name, kind, ms.size(), at(0.5), at(0.9), ms.back(), qPrintable(text));
        };
        line("wall", wall);
        line("cpu", cpu);
    }
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void timed(const std::function<void()>& work, Stats& stats, const QString& text = {}) {
    stats.texts.push_back(text);
    QElapsedTimer timer;
    const double cpu = threadCpuMs();
    timer.start();
    work();
    stats.wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    stats.cpu.push_back(threadCpuMs() - cpu);
}

// Every keystroke of every typed text, then the emptying of the field.
// The text being applied, for the parts timed inside apply().
QString current;

// Every keystroke of every typed text, then the emptying of the field.
void typeAll(const std::function<void(const QString&)>& apply, Stats& typing, Stats& clearing) {
    for (const char* text : kTyped) {
        const QString full = QString::fromUtf8(text);
        for (qsizetype n = 1; n <= full.size(); ++n) {
            current = full.left(n);
            timed([&] { apply(current); }, typing, current);
        }
        current = QString();
        timed([&] { apply(QString()); }, clearing, QStringLiteral("(emptied after %1)").arg(full));
    }
}

std::vector<catalogue::HistoryFilterRow>
historyRows(const std::vector<catalogue::FillResult>& fills) {
    std::vector<catalogue::HistoryFilterRow> rows;
    for (const auto& fill : fills)
        fill.tree.forEach([&](const catalogue::TreeNode& node) {
            if (catalogue::IsFilterEntry(node) && node.level() > 0 && node.picture != 7)
                rows.push_back({node.caption, node.record->CONNECT, node.record->DBID});
            return true;
        });
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
    bench::CatalogueShape shape;
    shape.infobases = 10000;
    shape.groups = 100;
    shape.cacheFiles = 0;
    shape.fileInfobaseShare = 3;
    shape.versions = {QStringLiteral("8.1"), QStringLiteral("8.2"), QStringLiteral("8.3")};
    bench::generateCatalogue(dir.path(), shape);
    // The 8.1 platform reads a list of its own.
    QDir().mkpath(dir.path() + "/.1C/1cv81");
    QFile::copy(dir.path() + "/.1C/1cestart/ibases.v8i", dir.path() + "/.1C/1cv81/ibases.v8i");

    std::vector<catalogue::FillResult> fills;
    int infobases = 0;
    for (int v : {81, 82, 83}) {
        auto options = catalogue::MakeFillOptions(v, catalogue::CatalogueSettings{});
        options.measureCacheSizes = false;
        fills.push_back(catalogue::TreeFill(options));
        infobases += fills.back().count;
    }
    const std::vector<catalogue::HistoryFilterRow> rows = historyRows(fills);
    std::printf("infobases %d (8.1 %d, 8.2 %d, 8.3 %d), history rows %zu\n", infobases,
                fills[0].count, fills[1].count, fills[2].count, rows.size());

    // Core: the narrowing alone.
    {
        std::vector<catalogue::TreeFilter> trees(3);
        catalogue::HistoryFilter history;
        Stats indexing;
        timed(
            [&] {
                for (std::size_t i = 0; i < 3; ++i)
                    trees[i].index(fills[i].tree);
                history.index(rows);
            },
            indexing);
        std::printf("core     reading the search texts once per fill: %.3f ms (cpu %.3f ms)\n",
                    indexing.wall[0], indexing.cpu[0]);
        Stats typing, clearing;
        std::size_t changed = 0;
        typeAll(
            [&](const QString& text) {
                for (auto& tree : trees)
                    changed += tree.apply(text).size();
                changed += history.apply(text).size();
            },
            typing, clearing);
        typing.print("core");
        clearing.print("clear");
        std::printf("         (%zu shown-state changes handed to the views)\n", changed);
    }

    // Window: tree views and a history list, laid out and painted after every keystroke.
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* tabs = new QTabWidget(&window);
        layout->addWidget(tabs);
        std::vector<gui::InfobaseTreePage*> pages;
        std::vector<gui::TreeFilterView*> views;
        const catalogue::CatalogueSettings settings{};
        // The window's order of tabs: 8.3, 8.2, 8.1, the history.
        for (int v : {83, 82, 81}) {
            // As in the window: the filter exists before the fill, which has it read the search
            // texts once the fill is done.
            auto* page = new gui::InfobaseTreePage(v, tabs);
            tabs->addTab(page, QStringLiteral("1C:v8.%1").arg(v % 10));
            views.push_back(new gui::TreeFilterView(page));
            page->TreeFill(settings);
            pages.push_back(page);
        }
        // The window's own history list with a row for every infobase (a history of 10,000
        // starts, newest first); its filter reads the rows' search texts at each rebuild.
        auto* list = new gui::HistoryList(nullptr, tabs);
        gui::HistoryListFilter history(list);
        const int historyTab = tabs->addTab(list, QStringLiteral("История"));
        std::vector<favorites::HistoryRow> historyRows;
        const QDateTime newest = QDateTime::currentDateTime();
        for (const auto& row : rows)
            historyRows.push_back({row.caption, 83,
                                   newest.addSecs(-60 * static_cast<qint64>(historyRows.size())),
                                   row.connect, row.id});
        list->model()->setRows(std::move(historyRows));
        list->selectRow(0);
        std::printf("window   history list rows %d\n", list->rowCount());
        window.resize(1600, 900);
        window.show();
        Stats shown;
        timed([] { QApplication::processEvents(); }, shown);
        std::printf("window   first show with the search texts read: %.3f ms (cpu %.3f ms)\n",
                    shown.wall[0], shown.cpu[0]);
        Stats typing, clearing, narrowingTrees, narrowingHistory, drawing;
        for (const int tab : {0, historyTab}) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            typeAll(
                [&](const QString& text) {
                    timed(
                        [&] {
                            for (auto* view : views)
                                view->applyFilter(text);
                        },
                        narrowingTrees, current);
                    timed([&] { history.applyFilter(text); }, narrowingHistory, current);
                    // The layout and painting of the narrowed views.
                    timed([] { QApplication::processEvents(); }, drawing, current);
                },
                typing, clearing);
        }
        typing.print("window");
        clearing.print("clear");
        std::printf("of which, over all keystrokes and clearings:\n");
        narrowingTrees.print("trees");
        narrowingHistory.print("history");
        drawing.print("draw");
    }
    return 0;
}
