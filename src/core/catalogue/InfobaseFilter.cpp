#include "core/catalogue/InfobaseFilter.h"

#include "core/launch/ConnectionMask.h"

#include <QRegularExpression>

#include <numeric>

namespace velmora::catalogue {

namespace {

// Separates the parts of a search text; it cannot be typed, and a query never holds it.
constexpr QChar kPartSeparator = QChar(0x0001);

// True when the text holds a combining mark that composition could join with a letter before
// it (a decomposed "ё" or "й"); other texts are already composed as far as the filter cares.
bool hasCombiningMark(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F)
            return true;
    return false;
}

} // namespace

QString FoldSearchText(const QString& text) {
    QString folded = (hasCombiningMark(text) ? text.normalized(QString::NormalizationForm_C) : text)
                         .toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435)); // ё -> е (Ё is folded to ё first)
    return folded;
}

QString FilterQuery(const QString& fieldText) {
    if (fieldText.trimmed().isEmpty())
        return {};
    QString query = FoldSearchText(fieldText);
    query.remove(kPartSeparator);
    return query;
}

QString InfobaseSearchText(const QString& caption, const QString& connect, const QString& id) {
    // Folded as one text: the separator folds to itself.
    return FoldSearchText(caption + kPartSeparator + launch::DropConnectionSecrets(connect) +
                          kPartSeparator + id);
}

bool InfobaseMatches(const QString& fieldText, const QString& caption, const QString& connect,
                     const QString& id) {
    const QString query = FilterQuery(fieldText);
    return query.isEmpty() || InfobaseSearchText(caption, connect, id).contains(query);
}

void SearchIndex::reset(std::vector<QString> texts) {
    texts_ = std::move(texts);
    matchAll();
}

void SearchIndex::matchAll() {
    match_.assign(texts_.size(), 1);
    matches_.resize(texts_.size());
    std::iota(matches_.begin(), matches_.end(), 0);
    query_.clear();
    examined_ = 0;
}

void SearchIndex::narrow(const QString& query) {
    if (query == query_)
        return;
    if (query.isEmpty()) {
        matchAll();
        return;
    }
    // A query that contains the previous one matches a subset of its matches.
    const bool within = !query_.isEmpty() && query.contains(query_);
    std::vector<int> next;
    if (within) {
        examined_ = static_cast<int>(matches_.size());
        next.reserve(matches_.size());
        for (int entry : matches_) {
            const auto i = static_cast<std::size_t>(entry);
            if (texts_[i].contains(query))
                next.push_back(entry);
            else
                match_[i] = 0;
        }
    } else {
        examined_ = size();
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            match_[i] = texts_[i].contains(query) ? 1 : 0;
            if (match_[i])
                next.push_back(static_cast<int>(i));
        }
    }
    matches_ = std::move(next);
    query_ = query;
}

QString FilteredTabCaption(const QString& caption, int matches, int total) {
    static const QRegularExpression count(QStringLiteral(" \\(\\d+\\)$"));
    QString name = caption;
    name.remove(count);
    return QStringLiteral("%1 (%2 из %3)").arg(name).arg(matches).arg(total);
}

} // namespace velmora::catalogue
