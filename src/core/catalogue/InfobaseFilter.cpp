#include "core/catalogue/InfobaseFilter.h"

#include "core/launch/ConnectionMask.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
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

// The first place at or after from where a search text holds a folded query; -1 when there is
// none. The query's character at anchor is looked for with the vector search for one character,
// and the whole query is compared only where it occurs. (Qt's general search rolls a hash over
// every character of the text instead; thousands of texts are searched on every keystroke, and
// most hold the rarest character of a query once or not at all.)
qsizetype findQuery(QStringView text, QStringView query, qsizetype anchor, qsizetype from) {
    const QChar c = query[anchor];
    const qsizetype lastStart = text.size() - query.size();
    for (qsizetype at = from + anchor;; ++at) {
        at = text.indexOf(c, at);
        if (at < 0 || at - anchor > lastStart)
            return -1;
        if (text.sliced(at - anchor, query.size()) == query)
            return at - anchor;
    }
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
    // One buffer for all texts: a keystroke reads them in the order they lie in memory.
    qsizetype length = 0;
    for (const QString& text : texts)
        length += text.size();
    text_.clear();
    text_.reserve(length);
    offsets_.assign(1, 0);
    offsets_.reserve(texts.size() + 1);
    // How often each character occurs in all the texts: the rarest character of a query is the
    // one looked for first.
    std::vector<quint32> tally(0x10000, 0);
    for (const QString& text : texts) {
        text_ += text;
        offsets_.push_back(text_.size());
        for (const QChar c : text)
            ++tally[c.unicode()];
    }
    characterCounts_.clear();
    for (std::size_t c = 0; c < tally.size(); ++c)
        if (tally[c] != 0)
            characterCounts_.insert(static_cast<char16_t>(c), tally[c]);
    matchAll();
}

QStringView SearchIndex::entryText(std::size_t entry) const {
    return QStringView(text_).sliced(offsets_[entry], offsets_[entry + 1] - offsets_[entry]);
}

qsizetype SearchIndex::rarestCharacter(const QString& query) const {
    qsizetype rarest = 0;
    quint32 fewest = std::numeric_limits<quint32>::max();
    for (qsizetype i = 0; i < query.size(); ++i) {
        const quint32 count = characterCounts_.value(query[i].unicode(), 0);
        if (count < fewest) {
            fewest = count;
            rarest = i;
        }
    }
    return rarest;
}

void SearchIndex::matchAll() {
    match_.assign(static_cast<std::size_t>(size()), 1);
    matches_.resize(static_cast<std::size_t>(size()));
    std::iota(matches_.begin(), matches_.end(), 0);
    firstAt_.assign(static_cast<std::size_t>(size()), 0);
    query_.clear();
    examined_ = 0;
}

void SearchIndex::markContaining(const QString& query, qsizetype anchor, std::vector<char>& found) {
    // One search through the whole buffer for the query's rarest character; where it lies at
    // the right distance from the start of its entry's text, the query is compared there.
    const QStringView all(text_);
    const QChar c = query[anchor];
    const qsizetype length = query.size();
    std::size_t entry = 0;
    qsizetype at = anchor;
    while ((at = all.indexOf(c, at)) >= 0) {
        while (offsets_[entry + 1] <= at)
            ++entry;
        const qsizetype start = at - anchor;
        const qsizetype end = offsets_[entry + 1];
        if (start >= offsets_[entry] && start + length <= end &&
            all.sliced(start, length) == query) {
            found[entry] = 1;
            firstAt_[entry] = start - offsets_[entry];
            at = end + anchor; // the next entry's first place for the character
        } else {
            ++at;
        }
    }
}

void SearchIndex::narrow(const QString& query) {
    if (query == query_)
        return;
    if (query.isEmpty()) {
        matchAll();
        return;
    }
    // A query that contains the previous one matches a subset of its matches, and in each of
    // them no earlier than the previous query was first found, less the previous query's place in
    // the new one: typing on, mostly one comparison per entry.
    const qsizetype within = query_.isEmpty() ? -1 : query.indexOf(query_);
    const qsizetype anchor = rarestCharacter(query);
    examined_ = within >= 0 ? static_cast<int>(matches_.size()) : size();
    std::vector<int> next;
    if (within >= 0) {
        for (int entry : matches_) {
            const auto i = static_cast<std::size_t>(entry);
            const qsizetype at = findQuery(entryText(i), query, anchor,
                                           std::max<qsizetype>(0, firstAt_[i] - within));
            if (at >= 0) {
                firstAt_[i] = at;
                next.push_back(entry);
            } else {
                match_[i] = 0;
            }
        }
    } else {
        std::vector<char> found(match_.size(), 0);
        markContaining(query, anchor, found);
        for (std::size_t i = 0; i < found.size(); ++i) {
            match_[i] = found[i];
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
