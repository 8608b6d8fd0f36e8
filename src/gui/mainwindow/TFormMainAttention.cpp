/*
 * Lists the infobases that need attention in a panel opened and closed by a checkable button. The
 * button, the panel and the three generation trees are wired together once; a refresh then passes
 * the trees, the stored settings and the current time to the panel and turns the returned rows
 * into the button's count. Refreshes come from switching the button on or, while the panel is
 * visible, from tree fills and measured sizes. Choosing a row leads back to that infobase in its
 * own tree.
 */
#include "gui/mainwindow/TFormMain.h"

#include "gui/attention/AttentionPanel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"

#include "core/settings/AttentionSettings.h"

#include <QDateTime>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace velmora::gui {

// The command panel, the infobase page's layout and the trees must exist before this call, since
// it uses them at once.
void TFormMain::buildAttention() {
    butAttention_ = new QToolButton(commandPanel_);
    butAttention_->setObjectName(QStringLiteral("ButAttention"));
    butAttention_->setText(QStringLiteral("Внимание"));
    butAttention_->setToolTip(QStringLiteral("Информационные базы, требующие внимания"));
    butAttention_->setStatusTip(QStringLiteral(
        "Базы без каталога, занятые, с новым релизом, большим кэшем, старой копией или ни разу "
        "не запускавшиеся"));
    butAttention_->setCheckable(true);
    butAttention_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    butAttention_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Goes in before the layout's last item, which stays last: with 5 items the index is 4. An
    // empty layout would give -1, raised to 0.
    commandPanelLayout_->insertWidget(std::max(0, commandPanelLayout_->count() - 1), butAttention_);

    attentionPanel_ = new AttentionPanel(infobasePageLayout_->parentWidget());
    attentionPanel_->setObjectName(QStringLiteral("AttentionPanel"));
    attentionPanel_->hide();
    attentionPanel_->setMaximumHeight(attentionPanel_->fontMetrics().height() * 12);
    infobasePageLayout_->insertWidget(1, attentionPanel_);

    connect(butAttention_, &QToolButton::toggled, this, [this](bool on) {
        // The rows are rebuilt before the panel appears, because fills and sizes that arrived
        // while it was hidden were skipped. Switching off keeps the last count on the button.
        if (on)
            refreshAttention();
        attentionPanel_->setVisible(on);
    });
    connect(attentionPanel_, &AttentionPanel::infobaseChosen, this, &TFormMain::showChosenInfobase);
    // Sizes decide the large-cache reason: the list follows every fill and every size measured.
    for (int v8Version : {83, 82, 81}) {
        InfobaseTreePage* page = trees_->page(v8Version);
        connect(page, &InfobaseTreePage::sizesFinished, this, [this] {
            if (attentionPanel_->isVisible())
                refreshAttention();
        });
        // A fill whose sizes are still coming is looked at once they have all come.
        connect(page, &InfobaseTreePage::treeFilled, this, [this, page] {
            if (attentionPanel_->isVisible() && !page->sizesPending())
                refreshAttention();
        });
    }
}

void TFormMain::refreshAttention() {
    QVector<attention::GenerationTree> trees;
    for (int v8Version : {83, 82, 81})
        trees.push_back({v8Version, &trees_->page(v8Version)->tree()});
    // The settings are read anew each time, so a changed value takes effect at the next refresh.
    const QVector<attention::ReportRow> rows = attentionPanel_->refresh(
        trees, settings::ReadAttentionSettings(settingsIni_), QDateTime::currentDateTime());
    // The count goes on the toggle, by generation in its tool tip; the tab captions stay the
    // ones the lists give them.
    butAttention_->setText(rows.isEmpty() ? QStringLiteral("Внимание")
                                          : QStringLiteral("Внимание (%1)").arg(rows.size()));
    QStringList counts;
    // The code splits into its digits: 83 / 10 is 8 and 83 % 10 is 3, so two rows of that
    // generation give "8.3: 2". Generations with no rows are listed too.
    for (int v8Version : {83, 82, 81})
        counts << QStringLiteral("%1.%2: %3")
                      .arg(v8Version / 10)
                      .arg(v8Version % 10)
                      .arg(attention::AttentionCount(rows, v8Version));
    butAttention_->setToolTip(QStringLiteral("Информационные базы, требующие внимания (") +
                              counts.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void TFormMain::showChosenInfobase(int generation, const QString& id) {
    InfobaseTreePage* page = trees_->page(generation);
    if (!page)
        return;
    // The tab is switched first so that the tree is on show when it takes the focus. If the id is
    // no longer found, the tab stays switched and no node is selected here.
    pageControl1_->setCurrentIndex(tabOf(generation));
    if (catalogue::TreeNode* node = page->GetNodeByDataID(id, true)) {
        page->selectNode(node);
        page->treeView()->setFocus();
    }
}

} // namespace velmora::gui
