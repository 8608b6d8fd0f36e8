#pragma once

#include "core/catalogue/DataTree.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace velmora::favorites {

// True for a last-run date that means "never": its year is 1899 or earlier (the zero value is
// 30 December 1899); an invalid date counts as never too.
bool IsEmptyDate(const QDateTime& date);

// One row of the run history.
struct HistoryRow {
    QString caption; // the infobase's tree caption, version suffix included
    int generation = 0;
    QDateTime lastRun;
    QString connect;
    QString id;
};

// A generation's tree as the history reads it.
struct GenerationTree {
    int generation;
    const catalogue::DataTree* tree;
};

// The history rows of the trees, newest start first; equal starts keep the order of the trees
// given and their tree order. A node gives a row when it has a record, its connection is neither
// blank nor that of the removed-configurations group, it was started at least once and it is no
// favorite (an infobase that is also a favorite is listed once, by its own node). A start made
// from a favorite counts for its infobase: the later of the two dates is shown.
std::vector<HistoryRow> HistoryRows(const std::vector<GenerationTree>& trees);

// The start time as the history shows it: "dd.mm.yyyy hh:nn:ss".
QString FormatHistoryDate(const QDateTime& date);
// The row's image: 1 for an 8.1 infobase, 0 for the others.
int HistoryImage(int generation);
// The newest rows are drawn in bold: those at index 4 or less.
inline constexpr int kBoldHistoryRows = 5;

} // namespace velmora::favorites
