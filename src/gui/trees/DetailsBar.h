#pragma once

#include "core/catalogue/SelectionDetails.h"

#include <QObject>

class QLabel;

namespace velmora::gui {

class InfobaseTreePage;
class InfobaseTrees;
class LinkLabel;
class TFormMain;

// What the main window shows of the infobase selected in the tree of the active tab: the
// connection link and the last-run line of the details bar, the ID and the two sizes in the
// status bar, and the commands that need an infobase (the launch actions, "Действия" and the
// cache folder items), enabled exactly while one is selected.
class DetailsBar : public QObject {
    Q_OBJECT
public:
    DetailsBar(TFormMain* form, InfobaseTrees* trees);

    LinkLabel* LabelFolderIB() const { return labelFolderIB_; }
    QLabel* LabelLastDate() const { return labelLastDate_; }
    // The connection string the link stands for (the link's text has its passwords masked);
    // empty when nothing is selected.
    QString linkConnect() const { return shown_.connect; }

    // Shows the details of a node of a tree (nullptr for none).
    void SelectTreeItem(InfobaseTreePage* sender, catalogue::TreeNode* node);
    // SelectTreeItem for the selected node of a page: with none when it is the first node.
    void showSelectionOf(InfobaseTreePage* page);
    // The link stands for this connection string (a history row's) from now on: it shows it with
    // its passwords masked, and a click opens its folder.
    void showConnection(const QString& connect);

signals:
    void linkClicked();

private:
    TFormMain* form_;
    InfobaseTrees* trees_;
    LinkLabel* labelFolderIB_ = nullptr;
    QLabel* labelLastDate_ = nullptr;
    catalogue::SelectionDetails shown_;
};

} // namespace velmora::gui
