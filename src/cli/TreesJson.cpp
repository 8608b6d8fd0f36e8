#include "TreesJson.h"

#include "JsonText.h"

#include "core/launch/ConnectionMask.h"

namespace velmora::cli {

using catalogue::TreeNode;

TreesJson::TreesJson(bool array)
    : array_(array) {
    if (array_)
        tail_ += QLatin1Char('[');
}

void TreesJson::add(const catalogue::FillResult& result, const QString& tabCaption,
                    const QSet<const TreeNode*>& pending) {
    pending_ = &pending;
    if (documents_++ > 0)
        tail_ += QLatin1String(", ");
    tail_ += QLatin1String("{\"generation\": ") + QString::number(result.generation) +
             QLatin1String(", \"listFile\": ") + jsonString(result.listFile) +
             QLatin1String(", \"tabCaption\": ") + jsonString(tabCaption) +
             QLatin1String(", \"nodes\": ");
    nodes(result.tree.topLevel());
    tail_ += QLatin1Char('}');
    pending_ = nullptr;
}

void TreesJson::nodes(const std::vector<std::unique_ptr<TreeNode>>& list) {
    tail_ += QLatin1Char('[');
    bool first = true;
    for (const auto& node : list) {
        if (!first)
            tail_ += QLatin1String(", ");
        first = false;
        tail_ += QLatin1String("{\"caption\": ") + jsonString(node->caption) +
                 QLatin1String(", \"picture\": ") + QString::number(node->picture) +
                 QLatin1String(", \"bold\": ") +
                 (node->bold ? QLatin1String("true") : QLatin1String("false")) +
                 QLatin1String(", \"record\": ");
        if (node->record)
            record(*node);
        else
            tail_ += QLatin1String("null");
        tail_ += QLatin1String(", \"children\": ");
        nodes(node->children);
        tail_ += QLatin1Char('}');
    }
    tail_ += QLatin1Char(']');
}

void TreesJson::record(const TreeNode& node) {
    const catalogue::TMyRec& rec = *node.record;
    tail_ +=
        QLatin1String("{\"DBFolder\": ") + jsonString(rec.DBFolder) +
        QLatin1String(", \"DBID\": ") + jsonString(rec.DBID) + QLatin1String(", \"CONNECT\": ") +
        jsonString(launch::MaskConnectionSecrets(rec.CONNECT)) + QLatin1String(", \"VERSION\": ") +
        jsonString(rec.VERSION) + QLatin1String(", \"BASESIZE\": ") +
        QString::number(rec.BASESIZE) + QLatin1String(", \"CASHESIZE\": ");
    if (pending_->contains(&node)) {
        pieces_.emplace_back(std::move(tail_), &rec);
        tail_ = QString();
    } else {
        tail_ += QString::number(rec.CASHESIZE);
    }
    tail_ += QLatin1String(", \"LASTDATE\": ");
    if (catalogue::isZeroOrEarlier(rec.LASTDATE))
        tail_ += QLatin1String("null");
    else
        tail_ += jsonString(rec.LASTDATE.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    tail_ += QLatin1Char('}');
}

QString TreesJson::text() const {
    qsizetype size = tail_.size() + 2;
    for (const auto& [before, rec] : pieces_)
        size += before.size() + 20;
    QString out;
    out.reserve(size);
    for (const auto& [before, rec] : pieces_) {
        out += before;
        out += QString::number(rec->CASHESIZE);
    }
    out += tail_;
    if (array_)
        out += QLatin1Char(']');
    out += QLatin1Char('\n');
    return out;
}

} // namespace velmora::cli
