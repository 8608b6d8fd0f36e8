/*
 * Writes infobase trees as JSON by appending to one growing string. Each add() writes one
 * generation, with nodes() and record() calling down through the tree. Cache sizes still unknown
 * are left out and their positions noted; text() later copies the string and fills them in. The
 * records must therefore outlive the last call of text().
 */
#include "TreesJson.h"

#include "JsonText.h"

#include "core/launch/ConnectionMask.h"

namespace velmora::cli {

using catalogue::TreeNode;

TreesJson::TreesJson(bool array)
    : array_(array) {
    if (array_)
        text_ += QLatin1Char('[');
}

void TreesJson::add(const catalogue::FillResult& result, const QString& tabCaption,
                    const QSet<const TreeNode*>& pending) {
    // Lent to record() for this call only and cleared at the end, so the caller's set need not
    // live longer.
    pending_ = &pending;
    // About what a node takes, so that the text is seldom moved while it grows.
    text_.reserve(text_.size() + 400 * static_cast<qsizetype>(result.tree.nodeCount()) + 256);
    if (documents_++ > 0)
        text_ += QLatin1String(", ");
    text_ += QLatin1String("{\"generation\": ");
    text_ += QString::number(result.generation);
    text_ += QLatin1String(", \"listFile\": ");
    appendJsonString(text_, result.listFile);
    text_ += QLatin1String(", \"tabCaption\": ");
    appendJsonString(text_, tabCaption);
    text_ += QLatin1String(", \"nodes\": ");
    nodes(result.tree.topLevel());
    text_ += QLatin1Char('}');
    pending_ = nullptr;
}

// Calls itself for the children, so the nesting of the arrays follows the tree; a leaf gets "[]".
void TreesJson::nodes(const std::vector<std::unique_ptr<TreeNode>>& list) {
    text_ += QLatin1Char('[');
    bool first = true;
    for (const auto& node : list) {
        if (!first)
            text_ += QLatin1String(", ");
        first = false;
        text_ += QLatin1String("{\"caption\": ");
        appendJsonString(text_, node->caption);
        text_ += QLatin1String(", \"picture\": ");
        text_ += QString::number(node->picture);
        text_ += node->bold ? QLatin1String(", \"bold\": true, \"record\": ")
                            : QLatin1String(", \"bold\": false, \"record\": ");
        if (node->record)
            record(*node);
        else
            text_ += QLatin1String("null");
        text_ += QLatin1String(", \"children\": ");
        nodes(node->children);
        text_ += QLatin1Char('}');
    }
    text_ += QLatin1Char(']');
}

void TreesJson::record(const TreeNode& node) {
    const catalogue::TMyRec& rec = *node.record;
    text_ += QLatin1String("{\"DBFolder\": ");
    appendJsonString(text_, rec.DBFolder);
    text_ += QLatin1String(", \"DBID\": ");
    appendJsonString(text_, rec.DBID);
    text_ += QLatin1String(", \"CONNECT\": ");
    appendJsonString(text_, launch::MaskConnectionSecrets(rec.CONNECT));
    text_ += QLatin1String(", \"VERSION\": ");
    appendJsonString(text_, rec.VERSION);
    text_ += QLatin1String(", \"BASESIZE\": ");
    text_ += QString::number(rec.BASESIZE);
    text_ += QLatin1String(", \"CASHESIZE\": ");
    if (pending_->contains(&node)) {
        // Notes the offset where the number belongs. Text is only ever appended, so the offsets in
        // holes_ are in rising order, as text() needs.
        holes_.emplace_back(text_.size(), &rec);
    } else {
        text_ += QString::number(rec.CASHESIZE);
    }
    text_ += QLatin1String(", \"LASTDATE\": ");
    if (catalogue::isZeroOrEarlier(rec.LASTDATE))
        text_ += QLatin1String("null");
    else
        appendJsonString(text_, rec.LASTDATE.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    text_ += QLatin1Char('}');
}

// Copies the stretch before each hole, then the number. With a hole at 100 and a size of 7,
// characters 0 to 99 are copied, then "7", then the rest from 100. The members stay unchanged, so
// a later call picks up newer sizes.
QString TreesJson::text() const {
    QString out;
    out.reserve(text_.size() + 20 * static_cast<qsizetype>(holes_.size()) + 2);
    qsizetype copied = 0;
    for (const auto& [at, rec] : holes_) {
        out += QStringView(text_).mid(copied, at - copied);
        out += QString::number(rec->CASHESIZE);
        copied = at;
    }
    out += QStringView(text_).mid(copied);
    if (array_)
        out += QLatin1Char(']');
    out += QLatin1Char('\n');
    return out;
}

} // namespace velmora::cli
