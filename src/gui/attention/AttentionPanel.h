#pragma once

#include "core/attention/AttentionRows.h"

#include <QWidget>

class QLabel;
class QModelIndex;
class QStandardItemModel;
class QTreeView;

namespace velmora::gui {

// The infobases that need care, each with its generation and its reasons, under a line that
// counts them ("Требуют внимания: N", or "Все информационные базы в порядке" when none does).
// Enter or a double click on a row chooses that infobase.
class AttentionPanel : public QWidget {
    Q_OBJECT
public:
    // Where each row keeps its infobase: the generation (int) and the ID (QString), in column 0.
    enum Role { GenerationRole = Qt::UserRole + 1, IdRole };
    enum Column { NameColumn, GenerationColumn, ReasonsColumn };

    explicit AttentionPanel(QWidget* parent = nullptr);

    // Shows the rows that have reasons, in the order given (AttentionRows gives them sorted by
    // generation, then in tree order). The current row stays on the same infobase when it is
    // still listed, else the first row becomes current.
    void setRows(const QVector<attention::ReportRow>& rows);
    // Computes and shows the rows of the trees: reads the backup catalogues (CopiesOfTrees), the
    // infobases' parameters and last update checks on the calling thread. Returns the rows, for
    // the tab captions (attention::AttentionCount); problems gets the catalogues not read.
    QVector<attention::ReportRow> refresh(const QVector<attention::GenerationTree>& trees,
                                          const settings::AttentionSettings& limits,
                                          const QDateTime& now, QStringList* problems = nullptr);

    QLabel* summaryLabel() const { return summary_; }
    QTreeView* view() const { return view_; }
    QStandardItemModel* model() const { return model_; }

signals:
    void infobaseChosen(int generation, const QString& id);

private:
    void choose(const QModelIndex& index);

    QLabel* summary_ = nullptr;
    QTreeView* view_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace velmora::gui
