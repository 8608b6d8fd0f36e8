#pragma once

#include "core/catalogue/TreeFill.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace velmora::cli {

// The trees of `velmora list --json`, written while cache folders are still being measured: the
// cache size of a node named as pending is left open and read from its record only by text(),
// so the writing overlaps the walks. A password in a connection string shows as "******".
class TreesJson {
public:
    // array: the documents go into a JSON array (several generations); otherwise there is one.
    explicit TreesJson(bool array);

    // Adds a generation's tree under its tab caption; pending: the nodes whose CASHESIZE is not
    // known yet.
    void add(const catalogue::FillResult& result, const QString& tabCaption,
             const QSet<const catalogue::TreeNode*>& pending);
    // The whole text with a final line break, every cache size as its record holds it now.
    QString text() const;

private:
    void nodes(const std::vector<std::unique_ptr<catalogue::TreeNode>>& list);
    void record(const catalogue::TreeNode& node);

    const bool array_;
    int documents_ = 0;
    const QSet<const catalogue::TreeNode*>* pending_ = nullptr;
    // The text without the open cache sizes, and where each goes with the record that gives it.
    QString text_;
    std::vector<std::pair<qsizetype, const catalogue::TMyRec*>> holes_;
};

} // namespace velmora::cli
